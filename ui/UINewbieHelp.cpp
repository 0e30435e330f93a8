/*
 * Runs the tutorial overlay: Show fades in the dim image, loads the picture and picks the swap or
 * the booster lesson by whether the level names a help booster. Both lessons raise things above
 * the dim layer and record each raise in raised_ or raisedCanvases_, which LowerAll reads to undo
 * them. In the booster lesson the booster calls back into NextHelpStep, which lowers the button
 * and lifts the target cell. Close fades everything out, then deactivates the overlay and asks the
 * board for a hint.
 */
#include "ui/UINewbieHelp.h"

#include <algorithm>

#include "board/Board.h"
#include "core/Configure.h"
#include "core/GameDataManager.h"
#include "core/ResMgr.h"
#include "engine/Messenger.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/SpriteRenderer.h"
#include "level/ItemBase.h"
#include "level/LevelLoader.h"
#include "level/Node.h"
#include "level/Tile.h"
#include "pieces/Booster.h"
#include "ui/UIHelpers.h"

namespace game {

using namespace ui_detail;

namespace {

// A tile's own pictures and its border stay under the dim layer.
bool OfTile(const engine::Renderer* r) {
  // Only the renderer's own object and its direct parent are checked, so a picture nested deeper
  // below a tile is not counted as the tile's.
  const engine::GameObject* go = r->gameObject;
  if (go->GetComponent<Tile>()) return true;
  const engine::Transform* p = go->transform->parent();
  return p && p->gameObject->GetComponent<Tile>();
}

void SetLayerRecursively(engine::GameObject* go, const std::string& layer) {
  go->layer = layer;
  for (engine::Transform* ch : go->transform->children()) SetLayerRecursively(ch->gameObject, layer);
}

std::vector<engine::SpriteRenderer*> Sprites(engine::GameObject* go) {
  return go ? go->GetComponentsInChildren<engine::SpriteRenderer>(true) : std::vector<engine::SpriteRenderer*>{};
}

}  // namespace

// A name without a dot is kept whole, since substr then runs to the end; "a.b.png" gives
// "Textures/help/a".
std::string UINewbieHelp::HelpPicturePath(const std::string& name) { return "Textures/help/" + name.substr(0, name.find('.')); }

const char* UINewbieHelp::BoosterButtonOf(const std::string& helpMagic) {
  if (helpMagic == "hammer") return "BoosterSingle";
  if (helpMagic == "bomb") return "BoosterBomb";
  if (helpMagic == "same") return "BoosterSame";
  return "";
}

engine::Image* UINewbieHelp::Dim() const { return GetComponent<engine::Image>(); }

void UINewbieHelp::Awake() {
  helpHand = Child(transform, "help_hand");
  // The dim image starts fully clear, so nothing darkens before Show fades it in.
  if (engine::Image* dim = Dim()) dim->color = engine::Color{0, 0, 0, 0};
}

void UINewbieHelp::Start() {
  board = FindBoard();
  if (engine::GameObject* go = engine::GameObject::Find("Booster")) booster = go->GetComponent<Booster>();
  if (!booster) booster = engine::GameObject::FindObjectOfType<Booster>(true);
  // The overlay hides itself only after its lookups; Show switches it on again.
  SetActive(gameObject, false);
}

engine::GameObject* UINewbieHelp::CellAt(int row, int column) const {
  Node* n = board ? board->GetNode(row, column) : nullptr;
  return n ? n->gameObject : nullptr;
}

void UINewbieHelp::Show() {
  SetActive(gameObject, true);
  if (engine::Image* dim = Dim()) {
    // Reset to clear first, so a repeated Show fades from 0 and not from whatever alpha was left.
    dim->color = engine::Color{0, 0, 0, 0};
    engine::DOFade(dim, kDimAlpha, 0.5f);
  }
  LevelLoader& level = LevelLoader::Instance();
  if (level.helpImage && !level.helpImage->empty()) {
    const std::string path = HelpPicturePath(*level.helpImage);
    if (auto t = ResMgr::GetInstance()->LoadAssetSync<engine::Template>(path)) {
      engine::GameObject* pic = engine::Instantiate(t);
      pic->transform->SetLocalScale({2.5f, 2.5f, 2.5f});
      SetLayerRecursively(pic, "UI2");
      helpImage = pic;
    }
  }
  if (level.helpMagic.empty()) SwapLesson();
  else BoosterLesson();
}

void UINewbieHelp::FadePicture(float alpha, float duration) {
  engine::GameObject* pic = helpImage.get();
  if (!pic) return;
  for (engine::SpriteRenderer* s : Sprites(pic)) {
    // A fade in must start from clear, so the alpha is zeroed first; a fade out (alpha 0) starts
    // from the current colour. Text below follows the same rule.
    if (alpha > 0) s->color = engine::Color{1, 1, 1, 0};
    engine::DOFade(s, alpha, duration);
  }
  for (engine::Text* t : pic->GetComponentsInChildren<engine::Text>(true)) {
    if (alpha > 0) t->SetAlpha(0);
    engine::DOFade(t, alpha, duration);
  }
}

// Moves a cell and all below it to the "UI" layer, then raises its skinned renderers and those
// sprites that are not the tile's own. The old sorting layer and the amount added are recorded
// before the change, so LowerAll can reverse it. A null cell is ignored.
void UINewbieHelp::LiftCell(engine::GameObject* cell, bool particlesToFx) {
  if (!cell) return;
  hightlightGoList.emplace_back(cell);
  SetLayerRecursively(cell, "UI");
  for (engine::Renderer* r : cell->GetComponentsInChildren<engine::Renderer>(true)) {
    if (dynamic_cast<engine::Graphic*>(r)) continue;
    if (dynamic_cast<engine::ParticleSystem*>(r)) {
      // Must come after the recursive layer change above, which would otherwise put the particles
      // back on "UI".
      if (particlesToFx) r->gameObject->layer = "FX";
      continue;
    }
    const bool sprite = dynamic_cast<engine::SpriteRenderer*>(r) != nullptr;
    const bool skinned = dynamic_cast<engine::SkinnedSpriteRenderer*>(r) != nullptr;
    if (!skinned && (!sprite || OfTile(r))) continue;
    raised_.push_back({r, r->sortingLayerName, kLift});
    r->sortingLayerName = "UI";
    // Added to the present order, so the cell's renderers keep their order among themselves: 2 and
    // 5 become 32 and 35.
    r->sortingOrder += kLift;
  }
}

void UINewbieHelp::SwapLesson() {
  LevelLoader& level = LevelLoader::Instance();
  const int cols = level.column;
  // Holds the highest y of the lit cells; the very low start lets the first cell always win.
  float top = -1e30f;
  bool any = false;
  if (level.helpScreen && cols > 0)
    for (size_t i = 0; i < level.helpScreen->size(); ++i) {
      if ((*level.helpScreen)[i] <= 0) continue;
      // helpScreen is a flat list, row by row: with 9 columns, index 21 is row 2, column 3. The
      // cols > 0 test above also guards this division.
      Node* n = board ? board->GetNode(static_cast<int>(i) / cols, static_cast<int>(i) % cols) : nullptr;
      if (!n) continue;
      LiftCell(n->gameObject, true);
      top = std::max(top, n->WorldPosition().y);
      any = true;
    }
  // Without a lit cell the picture stands over the middle of the board.
  if (!any) top = board ? board->transform->position().y : 0;
  if (engine::GameObject* pic = helpImage.get()) {
    // The picture starts 7 above the top lit cell and slides down to 5 above it: for a top of 2,
    // from y 9 to y 7.
    pic->transform->SetPosition({0, top + 7, 0});
    FadePicture(1, 0.5f);
    engine::DOMove(pic->transform, {0, top + 5, 0}, 0.5f);
  }
  if (helpHand && level.helpPointsList.size() >= 2) {
    // The hand travels from the second help point to the first, then jumps back and repeats until
    // HideAnim kills the tween.
    engine::GameObject* from = CellAt(level.helpPointsList[1].row, level.helpPointsList[1].column);
    engine::GameObject* to = CellAt(level.helpPointsList[0].row, level.helpPointsList[0].column);
    if (from && to) {
      helpHand->transform->SetPosition(from->GetComponent<Node>()->WorldPosition());
      handTween_ = engine::DOMove(helpHand->transform, to->GetComponent<Node>()->WorldPosition(), 1)
                       .SetLoops(-1, engine::LoopType::Restart);
    }
  }
}

void UINewbieHelp::BoosterLesson() {
  LevelLoader& level = LevelLoader::Instance();
  if (helpHand)
    if (auto* s = helpHand->GetComponent<engine::SpriteRenderer>())
      handTween_ = engine::DOFade(s, 0, 0.75f).SetEase(engine::Ease::InOutBack).SetLoops(-1, engine::LoopType::Yoyo);
  if (booster) {
    booster->inHelp = true;
    // The callback holds a reference and not a bare this, because the booster may call it after
    // the overlay is gone.
    engine::Ref<UINewbieHelp> self(this);
    booster->nextHelpStep = [self] {
      if (UINewbieHelp* h = self.get()) h->NextHelpStep();
    };
  }
  const std::string name = BoosterButtonOf(level.helpMagic);
  // An unknown booster name gives no button, so the stock gift and the lifting below are both
  // skipped, even though kind falls back to Same.
  engine::GameObject* button = booster && !name.empty() ? Child(booster->transform, name) : nullptr;
  // The lesson's booster is given when the player has none to learn with.
  const VideoRewardType kind = level.helpMagic == "hammer" ? VideoRewardType::Hammer
                               : level.helpMagic == "bomb" ? VideoRewardType::Bomb
                                                           : VideoRewardType::Same;
  if (button && Stock(kind) < 1) AddStock(kind, 1);
  // Sent after the gift, so listeners that refresh read the new stock.
  engine::Messenger::Broadcast(MessageEvents::UI_Refresh);
  if (button) {
    hightlightGoList.emplace_back(button);
    if (auto* rt = dynamic_cast<engine::RectTransform*>(button->transform); rt && helpHand) {
      auto c = rt->GetWorldCorners();
      // The two half steps add up to the midpoint of opposite corners 0 and 2: x values 2, 2 and 6
      // give 2 + 0 + 2 = 4.
      const engine::Vector3 centre{c[0].x + (c[1].x - c[0].x) / 2 + (c[2].x - c[1].x) / 2,
                                   c[0].y + (c[1].y - c[0].y) / 2 + (c[2].y - c[1].y) / 2, 0};
      helpHand->transform->SetPosition(centre);
    }
    engine::Canvas* own = button->GetComponent<engine::Canvas>();
    const int e = own ? own->sortingOrder : 0;
    // The same amount is added to every canvas in the button, so their order among themselves
    // holds: with the button at 5 the amount is 26, putting it at 31 and a child at 7 at 33. A
    // button without its own canvas counts as 0.
    magicSortOrderAdd = kButtonOrder - e;
    for (engine::Canvas* c : button->GetComponentsInChildren<engine::Canvas>(true)) {
      c->overrideSorting = true;
      raisedCanvases_.push_back({c, magicSortOrderAdd});
      c->sortingOrder += magicSortOrderAdd;
    }
    // The armed glow's particles draw with the button.
    for (engine::ParticleSystem* p : button->GetComponentsInChildren<engine::ParticleSystem>(true)) {
      // The sorting layer is recorded but not changed, so LowerAll can treat these entries like
      // the lifted cell renderers.
      raised_.push_back({p, p->sortingLayerName, magicSortOrderAdd});
      p->sortingOrder += magicSortOrderAdd;
    }
  }
  if (engine::GameObject* pic = helpImage.get()) {
    // The position set by the template is where the slide ends; the picture starts 2 above it.
    const engine::Vector3 at = pic->transform->position();
    pic->transform->SetPosition({at.x, at.y + 2, at.z});
    FadePicture(1, 0.5f);
    engine::DOMove(pic->transform, at, 0.5f);
  }
}

void UINewbieHelp::NextHelpStep() {
  clickedMagic = true;
  if (engine::GameObject* pic = helpImage.get()) {
    FadePicture(0, 0.3f);
    // The delay outlasts the 0.3 second fade, so the picture is clear before it goes.
    engine::Destroy(pic, 0.5f);
  }
  // Lowering has to precede LiftCell, which adds new records to raised_ that LowerAll would undo
  // at once.
  LowerAll();
  hightlightGoList.clear();
  LevelLoader& level = LevelLoader::Instance();
  engine::GameObject* cell = CellAt(level.helpMagicPoint.row, level.helpMagicPoint.column);
  LiftCell(cell, false);
  if (cell && helpHand) helpHand->transform->SetPosition(cell->GetComponent<Node>()->WorldPosition());
}

void UINewbieHelp::Close() { HideAnim(); }

void UINewbieHelp::LowerAll() {
  // Exactly what was raised goes back, wherever the swap has taken it meanwhile.
  for (Raised& r : raised_)
    if (engine::Renderer* x = r.renderer.get()) {
      x->sortingLayerName = r.sortingLayer;
      // The amount is subtracted instead of writing back an old order, so a change made to the
      // order while lifted survives. Clearing the lists afterwards makes a second call do nothing.
      x->sortingOrder -= r.by;
    }
  raised_.clear();
  for (RaisedCanvas& c : raisedCanvases_)
    if (engine::Canvas* x = c.canvas.get()) x->sortingOrder -= c.by;
  raisedCanvases_.clear();
}

void UINewbieHelp::HideAnim() {
  if (engine::GameObject* pic = helpImage.get()) {
    const engine::Vector3 at = pic->transform->position();
    engine::DOMove(pic->transform, {at.x, at.y + 2, at.z}, 0.5f);
    FadePicture(0, 0.5f);
  }
  for (auto& go : hightlightGoList)
    if (go && !go->GetComponent<engine::Canvas>()) SetLayerRecursively(go.get(), "Default");
  LowerAll();
  hightlightGoList.clear();
  // The hand's tween loops without end, so it has to be stopped here.
  handTween_.Kill();
  engine::Ref<UINewbieHelp> self(this);
  engine::Image* dim = Dim();
  auto done = [self] {
    UINewbieHelp* h = self.get();
    if (!h) return;
    // The dim fade lasts 0.55 seconds against the picture's 0.5, so the picture has faded by the
    // time it is destroyed. Without a dim image this runs at once.
    if (h->helpImage) engine::Destroy(h->helpImage.get());
    SetActive(h->gameObject, false);
    if (h->board) h->board->Hint();
  };
  if (dim) engine::DOFade(dim, 0, 0.55f).OnComplete(done);
  else done();
}

void RegisterNewbieHelpComponents() { engine::ComponentRegistry::Register<UINewbieHelp>("UINewbieHelp"); }

}  // namespace game
