/*
 * Builds a small match-3 showcase in code: a camera, a board of animated pieces, a particle
 * source, and a canvas with texts, a turning ring and a button. Place makes a canvas rectangle and
 * Label puts a text on one; Build uses both for the canvas part. RegisterDemoScene hands Build to
 * the scene manager, while BuildDemoScene also runs it at once. The click count is shared by the
 * whole file: Build sets it to zero, the button's listener raises it and ButtonClicks reads it.
 */
#include "sdl/DemoScene.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Render.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/UI.h"

namespace game::demo {
namespace {

using namespace engine;

int g_clicks = 0;

std::shared_ptr<const Sprite> LoadSprite(const std::string& path) { return Resources::Load<Sprite>(path); }

// A filled ring going round once every four seconds.
class Ring : public Component {
 public:
  void Update() override {
    // A quarter turn a second, wrapped at 1: at 5 seconds 1.25 becomes 0.25. On an object without
    // an Image it does nothing.
    if (auto* i = GetComponent<Image>()) i->SetFillAmount(std::fmod(Time::time * 0.25f, 1.0f));
  }
};

// A rectangle of the canvas, placed by design pixels from its parent's lower-left corner.
RectTransform* Place(const std::string& name, Transform* parent, Vector2 designPos, Vector2 size) {
  GameObject* go = CreateUIObject(name, parent);
  // The cast relies on CreateUIObject giving its object a RectTransform.
  auto* rt = static_cast<RectTransform*>(go->transform);
  // With both anchors in the same corner the size delta is the real size, and the centred pivot
  // makes designPos the middle of the rectangle, not its corner.
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(designPos);
  return rt;
}

Text* Label(const std::string& name, Transform* parent, Vector2 designPos, Vector2 size, const std::string& text,
            int fontSize) {
  auto* t = Place(name, parent, designPos, size)->gameObject->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = TextAnchor::MiddleCenter;
  // Texts stay out of hit testing, so the label lying over the button does not take its clicks.
  t->raycastTarget = false;
  return t;
}

void Build() {
  g_clicks = 0;
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->transform->SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<Camera>();
  cam->isMain = true;
  cam->orthographicSize = 6.4f;
  cam->backgroundColor = {0.12f, 0.14f, 0.26f, 1};

  // A 6 x 5 board: plain pieces, row, column and bomb breakers, then rainbows. Cells are 2
  // units across, as on the play board; the board is scaled down to fit this camera.
  GameObject* board = GameObject::Create("Board");
  board->transform->SetPosition({0, 0.6f, 0});
  // Shrinks a 2 unit cell to 0.8, which makes the six columns 4.8 units wide.
  board->transform->SetLocalScale({0.4f, 0.4f, 1});
  auto light = LoadSprite("Textures/cell/light_tile"), dark = LoadSprite("Textures/cell/dark_tile");
  const char* kinds[4] = {"f", "row", "col", "bomb"};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 6; ++c) {
      // Centres the grid on the board: columns run from x = -5 to 5, and rows from y = 4 at the
      // top down to -4.
      Vector3 at{(c - 2.5f) * 2, (2 - r) * 2.0f, 0};
      GameObject* tile = GameObject::Create("Tile", board->transform);
      tile->transform->SetLocalPosition(at);
      tile->AddComponent<SpriteRenderer>()->sprite = (r + c) % 2 ? light : dark;
      GameObject* piece = GameObject::Create("Piece", board->transform);
      piece->transform->SetLocalPosition(at);
      auto* pr = piece->AddComponent<SpriteRenderer>();
      // Draws the piece over its tile, whose order is left at the default.
      pr->sortingOrder = 3;
      // The row picks the kind and the column the number, so r = 1, c = 2 loads "row2". The test
      // also keeps r inside the four entries of kinds.
      if (r < 4) {
        pr->sprite = LoadSprite(std::string("Textures/symbol/") + kinds[r] + std::to_string(c));
        // Each piece starts 0.1 seconds after the one before it, from 0 for the first to 2.3 for
        // the last, so the pulse runs over the board as a wave.
        DOScale(piece->transform, 1.08f, 0.6f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo)
            .SetDelay(0.1f * float(r * 6 + c));
      } else if (c == 1 || c == 4) {
        pr->sprite = LoadSprite("Textures/symbol/same");
        // The two rainbows turn in opposite directions. A full turn ends at the angle it began
        // with, so it needs the mode that does not take the shortest way round.
        DORotate(piece->transform, {0, 0, c == 1 ? 360.0f : -360.0f}, 6, RotateMode::FastBeyond360)
            .SetEase(Ease::Linear)
            .SetLoops(-1);
      } else if (c == 0) {
        // A skeletal symbol: its skin's picture, moved by the animation's curves.
        DestroyImmediate(piece);
        // The plain piece is already gone, so if the template does not load this cell shows just
        // its tile.
        if (auto t = Resources::Load<Template>("Prefabs/SpineAnim/SpineSymbol")) {
          GameObject* symbol = Instantiate(t, board->transform);
          symbol->transform->SetLocalPosition(at);
          if (auto* anim = symbol->GetComponent<SkeletonAnimation>()) {
            anim->SetSkin("bomb2");
            // The "create" animation plays once; "normal" is queued behind it and loops.
            anim->SetAnimation(0, "create", false);
            anim->AddAnimation(0, "normal", true, 0);
          }
        }
      } else {
        // Reached for columns 2, 3 and 5, which load f5, f0 and f2.
        pr->sprite = LoadSprite("Textures/symbol/f" + std::to_string((c + 3) % 6));
      }
    }
  // Sparks rising from below the board.
  GameObject* fx = GameObject::Create("Sparks");
  fx->transform->SetPosition({0, -2.0f, 0});
  auto* sparks = fx->AddComponent<ParticleSystem>();
  sparks->spritePath = "Textures/fx/particle";
  // 16 sparks a second living 2 seconds each keep about 32 in the air.
  sparks->rate = 16;
  sparks->lifetime = 2;
  sparks->speed = 1.2f;
  sparks->spread = 70;
  sparks->size = 0.3f;
  sparks->endSize = 0.1f;
  sparks->endAlpha = 0;
  sparks->color = {1, 0.95f, 0.6f, 1};
  sparks->sortingOrder = 10;

  // The canvas: title, a filled ring, a button with its label.
  GameObject* canvasGo = CreateUIObject("Canvas");
  canvasGo->layer = "UI";
  auto* canvas = canvasGo->AddComponent<Canvas>();
  canvas->worldCamera = cam;
  canvas->sortingLayerName = "UI";
  canvas->Refresh();
  Label("Title", canvasGo->transform, {360, 1160}, {680, 100}, "Match-3", 72)->color = {1, 0.9f, 0.4f, 1};
  Label("Subtitle", canvasGo->transform, {360, 1080}, {680, 50},
        "Engine demo: <color=#FDFF56FF>every</color> piece picture", 30);
  auto* ring = Place("Ring", canvasGo->transform, {600, 250}, {120, 120})->gameObject->AddComponent<Image>();
  ring->SetSprite("Textures/ui/ring");
  ring->type = Image::Type::Filled;
  ring->fillMethod = FillMethod::Radial360;
  ring->fillOrigin = static_cast<int>(Image::Origin360::Top);
  ring->color = {0.4f, 0.9f, 1, 1};
  ring->raycastTarget = false;
  ring->gameObject->AddComponent<Ring>();
  RectTransform* buttonRt = Place("Button", canvasGo->transform, {360, 150}, {240, 80});
  auto* image = buttonRt->gameObject->AddComponent<Image>();
  image->SetSprite("Textures/ui/button");
  image->color = {0.35f, 0.8f, 0.4f, 1};
  auto* button = buttonRt->gameObject->AddComponent<Button>();
  DOScale(buttonRt, 1.04f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  // {120, 40} is half the button's size, and so its centre, because Place counts from the parent's
  // lower-left corner. As a child of the button, the label pulses with it.
  Ref<Text> label = Label("Label", buttonRt, {120, 40}, {240, 80}, "Play", 40);
  button->onClick.AddListener(
      [label] {
        ++g_clicks;
        // The text is reached through a Ref and checked at every click, so a click still counts
        // when the label is gone.
        if (Text* t = label.get()) t->text = "Clicked " + std::to_string(g_clicks);
      },
      button);
}

}  // namespace

void RegisterDemoScene() {
  // Kept across calls, so the scene is registered once however often this or BuildDemoScene is
  // called.
  static bool registered = false;
  if (!registered) {
    SceneManager::RegisterScene(kSceneName, Build);
    registered = true;
  }
}

void BuildDemoScene() {
  RegisterDemoScene();
  Build();
}

// Counts from the last Build, which starts again at zero.
int ButtonClicks() { return g_clicks; }

}  // namespace game::demo
