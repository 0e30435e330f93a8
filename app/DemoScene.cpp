/*
 * Builds a small showcase scene out of engine objects and answers pointer presses on its one
 * button. Build makes the camera, the board of sprites and a canvas of elements laid out in 720 x
 * 1280 design pixels; tweens and the Update methods then keep it moving. DemoState holds the
 * button, its label and the click count, and links Build to the pointer functions. Pointer
 * positions must be in the same design pixels, and a click takes a PointerDown followed by a
 * PointerUp.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Resources.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "engine/Time.h"

namespace game::demo {
namespace {

using namespace engine;

// Design pixels to world units: the camera shows 12.8 units over the 1280 design pixels.
constexpr float kUnitsPerPixel = 0.01f;

std::shared_ptr<const Sprite> LoadSprite(const std::string& path) { return Resources::Load<Sprite>(path); }

// A canvas element: a box in design pixels around its object's position.
class DemoElement : public Renderer {
 public:
  Vector2 size{100, 100};  // design pixels
  Color color = Color::white();
  std::shared_ptr<const Sprite> sprite;
  bool filled = false;
  float fillAmount = 1;
  std::string text;
  int fontSize = 32;
  void Submit(std::vector<DrawCommand>& out) override {
    DrawCommand c;
    // Text wins over a sprite, and an element with neither is drawn as a plain rectangle.
    c.kind = !text.empty() ? DrawCommand::Kind::Text : sprite ? DrawCommand::Kind::Sprite : DrawCommand::Kind::Rect;
    c.sprite = sprite;
    c.position = transform->position();
    c.size = size;
    Vector3 s = transform->lossyScale();
    // The size stays in design pixels and the scale carries the conversion: 240 pixels at scale 1
    // come out 2.4 units wide. Using the lossy scale makes a child follow its parent's pulse.
    c.scale = {s.x * kUnitsPerPixel, s.y * kUnitsPerPixel};
    c.color = color;
    c.text = text;
    c.fontSize = fontSize;
    c.filled = filled;
    c.fillMethod = FillMethod::Radial360;
    c.fillOrigin = 2;
    c.fillAmount = fillAmount;
    c.sortingLayer = SortingLayers::IndexOf("UI");
    c.sortingOrder = sortingOrder;
    out.push_back(std::move(c));
  }
};

// A spark rising from below the board and fading.
class Sparkle : public Component {
 public:
  Vector3 origin;
  float phase = 0;
  void Update() override {
    // One rise takes 2.5 seconds (1 / 0.4), and the phase sets where in it a spark starts. The
    // jump back to the origin goes unseen because alpha nears 0 as t nears 1.
    float t = std::fmod(Time::time * 0.4f + phase, 1.0f);
    transform->SetPosition(origin + Vector3{0.3f * std::sin(phase * 7 + t * 6), t * 2.2f, 0});
    if (auto* r = GetComponent<SpriteRenderer>()) r->color.a = 1 - t;
  }
};
// Sweeps the fill of the element on the same object from empty to full every 4 seconds, then
// starts again from empty.
class Ring : public Component {
 public:
  void Update() override {
    if (auto* e = GetComponent<DemoElement>()) e->fillAmount = std::fmod(Time::time * 0.25f, 1.0f);
  }
};

// What the pointer functions need to know of the built scene. The references can come back null,
// so each use checks them first.
struct DemoState {
  int clicks = 0;
  Ref<GameObject> button;
  Ref<GameObject> label;
  bool pressed = false;
};
DemoState& State() {
  static DemoState s;
  return s;
}

// Makes a canvas element centred on a design position, with (360, 640) at the world origin: (360,
// 1160) lands at (0, 5.2). The position is a world one, so a child takes full design coordinates
// too, not an offset from its parent.
GameObject* Element(const std::string& name, Transform* parent, Vector2 designPos, Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform->SetPosition({(designPos.x - 360) * kUnitsPerPixel, (designPos.y - 640) * kUnitsPerPixel, 0});
  auto* e = go->AddComponent<DemoElement>();
  e->size = size;
  return go;
}

// Undoes the mapping in Element and tests half the button's 240 x 80 size, edges included. For the
// button at (360, 150) that is x 240 to 480 and y 110 to 190. The pulse is ignored, so the hit
// area keeps its size; a change to the button's size must be repeated here.
bool OverButton(float x, float y) {
  GameObject* b = State().button.get();
  if (!b) return false;
  Vector3 p = b->transform->position();
  float cx = p.x / kUnitsPerPixel + 360, cy = p.y / kUnitsPerPixel + 640;
  return std::fabs(x - cx) <= 120 && std::fabs(y - cy) <= 40;
}

void Build() {
  // Every build starts with no clicks and no references to the previous scene's objects.
  State() = DemoState{};
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->transform->SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<Camera>();
  cam->isMain = true;
  cam->orthographicSize = 6.4f;
  cam->backgroundColor = {0.12f, 0.14f, 0.26f, 1};

  // A 6 x 5 board: plain pieces, row, column and bomb breakers, then rainbows.
  GameObject* board = GameObject::Create("Board");
  board->transform->SetPosition({0, 0.6f, 0});
  auto light = LoadSprite("Textures/tile/LightTile"), dark = LoadSprite("Textures/tile/DarkTile");
  const char* kinds[4] = {"f", "row", "col", "bomb"};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 6; ++c) {
      // Centres the grid on the board object, row 0 on top: x runs from -2 to 2 and y from 1.6
      // down to -1.6.
      Vector3 at{(c - 2.5f) * 0.8f, (2 - r) * 0.8f, 0};
      GameObject* tile = GameObject::Create("Tile", board->transform);
      tile->transform->SetLocalPosition(at);
      auto* tr = tile->AddComponent<SpriteRenderer>();
      tr->sprite = (r + c) % 2 ? light : dark;
      GameObject* piece = GameObject::Create("Piece", board->transform);
      piece->transform->SetLocalPosition(at);
      auto* pr = piece->AddComponent<SpriteRenderer>();
      pr->sortingOrder = 3;
      if (r < 4) {
        pr->sprite = LoadSprite(std::string("Textures/symbol/") + kinds[r] + std::to_string(c));
        // The delay grows by 0.1 seconds a piece, so the pulse runs over the board as a wave: row
        // 1, column 2 starts after 0.8 seconds.
        DOScale(piece->transform, 1.08f, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetDelay(0.1f * (r * 6 + c));
      } else if (c == 1 || c == 4) {
        pr->sprite = LoadSprite("Textures/symbol/same");
        // The two rainbows turn opposite ways, and linear easing keeps the speed even where one
        // loop meets the next.
        DORotate(piece->transform, {0, 0, c == 1 ? 360.0f : -360.0f}, 6, RotateMode::FastBeyond360)
            .SetEase(Ease::Linear)
            .SetLoops(-1);
      } else {
        // The rest of the last row takes plain pieces shifted by three: columns 0, 2, 3 and 5 show
        // f3, f5, f0 and f2.
        pr->sprite = LoadSprite("Textures/symbol/f" + std::to_string((c + 3) % 6));
      }
    }
  auto particle = LoadSprite("Textures/fx/particle");
  for (int i = 0; i < 12; ++i) {
    GameObject* p = GameObject::Create("Sparkle", board->transform);
    auto* sr = p->AddComponent<SpriteRenderer>();
    sr->sprite = particle;
    sr->sortingOrder = 10;
    sr->color = {1, 0.95f, 0.6f, 1};
    auto* sp = p->AddComponent<Sparkle>();
    // Sparkle sets world positions, so this origin is not relative to the board. Two sparks share
    // each column, and their different phases keep them apart.
    sp->origin = {(i % 6 - 2.5f) * 0.8f, -2.4f, 0};
    sp->phase = i * 0.37f;
  }

  // The canvas: title, a filled ring, a button with its label.
  GameObject* canvas = GameObject::Create("Canvas");
  auto* title = Element("Title", canvas->transform, {360, 1160}, {680, 100})->GetComponent<DemoElement>();
  title->text = "Match-3";
  title->fontSize = 72;
  title->color = {1, 0.9f, 0.4f, 1};
  auto* sub = Element("Subtitle", canvas->transform, {360, 1080}, {680, 50})->GetComponent<DemoElement>();
  sub->text = "Engine demo: every piece picture";
  sub->fontSize = 30;
  GameObject* ringGo = Element("Ring", canvas->transform, {600, 250}, {120, 120});
  auto* ring = ringGo->GetComponent<DemoElement>();
  ring->sprite = LoadSprite("Textures/ui/ring");
  ring->filled = true;
  ring->color = {0.4f, 0.9f, 1, 1};
  ringGo->AddComponent<Ring>();
  GameObject* button = Element("Button", canvas->transform, {360, 150}, {240, 80});
  auto* be = button->GetComponent<DemoElement>();
  be->sprite = LoadSprite("Textures/ui/button");
  be->color = {0.35f, 0.8f, 0.4f, 1};
  DOScale(button->transform, 1.04f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  // Same design position as the button, which centres the caption on it; as its child, the caption
  // pulses along.
  GameObject* label = Element("Label", button->transform, {360, 150}, {240, 80});
  auto* le = label->GetComponent<DemoElement>();
  le->text = "Play";
  le->fontSize = 40;
  le->sortingOrder = 1;
  State().button = button;
  State().label = label;
}

}  // namespace

void BuildDemoScene() {
  // The builder is registered once per process, however often the scene is built.
  static bool registered = false;
  if (!registered) {
    SceneManager::RegisterScene(kSceneName, Build);
    registered = true;
  }
  Build();
}

int ButtonClicks() { return State().clicks; }

void PointerDown(float x, float y) { State().pressed = OverButton(x, y); }

// Counts a click only when both press and release were over the button. The press is forgotten
// either way, so a release elsewhere cannot complete a later click.
void PointerUp(float x, float y) {
  auto& s = State();
  if (s.pressed && OverButton(x, y)) {
    ++s.clicks;
    if (GameObject* l = s.label.get())
      if (auto* e = l->GetComponent<DemoElement>()) e->text = "Clicked " + std::to_string(s.clicks);
  }
  s.pressed = false;
}

}  // namespace game::demo
