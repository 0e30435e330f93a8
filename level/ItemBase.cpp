/*
 * Decides what a piece may do and what it turns into: whether it can move, match or be destroyed,
 * which breaker its kind and colour lead to, and which colour it gets beside its neighbours. The
 * answers combine the ItemType, partly as number ranges, with the overlays reached through node;
 * without a cell, locks, oil, neighbours and board simply drop out. AttachTo keeps the links
 * between piece and cell in step, and ResetDestroying clears the destruction marks, at once or
 * later by name.
 */
#include "level/ItemBase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/AudioManager.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "level/BoardBase.h"
#include "level/LevelLoader.h"
#include "level/Node.h"
#include "level/Overlays.h"

namespace game {

namespace {
std::function<engine::Vector3()>& PointerSource() {
  static std::function<engine::Vector3()> f;
  return f;
}
}  // namespace

engine::Vector3 GetMousePosition() {
  if (PointerSource()) return PointerSource()();
  engine::Vector3 screen = engine::Input::mousePosition();
  engine::Camera* cam = engine::Camera::main();
  // Without a main camera the raw screen position is returned, z included, so the value is not in
  // world units.
  if (!cam) return screen;
  engine::Vector3 w = cam->ScreenToWorldPoint(screen);
  w.z = 0;
  return w;
}

void SetPointerWorldSource(std::function<engine::Vector3()> source) { PointerSource() = std::move(source); }

ItemBase::ItemBase() {
  // The name must match the string in ResetDestroyingDelay, which finds the method by it.
  RegisterMethod("ResetDestroying", [this] { ResetDestroying(); });
}

void ItemBase::SetNext(ItemType value) {
  AudioMgr::GetInstance()->PlaySoundCreate();
  next = value;
}

BoardBase* ItemBase::Board() const {
  Node* n = node.get();
  return n ? n->board : nullptr;
}

bool ItemBase::IsCollectable() const { return IsCollectableType(type) && !movableOil; }

bool ItemBase::HasUpperLayer() const {
  Node* n = node.get();
  if (!n) return false;
  // Any attached lock or oil counts here, whatever its type, whereas Movable ignores one whose
  // type is None.
  return n->lockScript || n->oil || movableOil;
}

bool ItemBase::CanDestroyNeighborItems() const {
  // The bounds here and in Movable and Matchable are ItemType values, so renumbering that enum
  // shifts these rules.
  const int t = ToInt(type);
  if (t >= 29 && t <= 34) return false;
  if (t >= 41 && t <= 52) return false;
  return !IsMoveStaticStone();
}

bool ItemBase::Movable() const {
  const int t = ToInt(type);
  if (t >= 29 && t <= 35) return false;
  if (IsChocolateType(type)) return false;
  if (t >= 68 && t <= 70) return false;
  // A piece without a cell has no lock and no oil over it.
  if (Node* n = node.get()) {
    if (Lock* l = n->lockScript.get(); l && l->type != LockType::None) return false;
    if (Oil* o = n->oil.get(); o && o->type != OilType::None) return false;
  }
  return true;
}

bool ItemBase::Matchable() const {
  const int t = ToInt(type);
  if (t >= 26 && t <= 53) return false;
  if (t >= 68 && t <= 70) return false;
  if (IsBombBreaker() && isSecondBomb) return false;
  return true;
}

bool ItemBase::Destroyable() const {
  Node* n = node.get();
  const bool lock = n && n->lockScript;
  const bool oilOn = n && n->oil;
  switch (type) {
    case ItemType::Cat1:
    case ItemType::Cat2:
      // Cats leave the board only by being collected: a hit only peels the overlay.
      return lock || movableOil;
    case ItemType::CookieRainbow:
      // A rainbow goes off through its own sequences.
      return lock || oilOn || movableOil;
    case ItemType::Monster:
    case ItemType::Factory:
    case ItemType::FireflyBox:
      return false;
    case ItemType::Cake:
      // The last layer goes with the whole cake.
      return layerNumber != 1;
    default:
      break;
  }
  if (IsBombBreaker() && isSecondBomb) return false;
  return true;
}

ItemType ItemBase::GetColumnBreaker(ItemType check) const {
  if (IsCookieType(check)) return ColumnBreakerOf(ColorOfFruit(check));
  // An egg's colour is its kind's number less 60, so 63 gives colour 3; butterflies use 53 in the
  // same way.
  if (IsEggType(check)) return ColumnBreakerOf(ToInt(check) - 60);
  return ItemType::None;
}

ItemType ItemBase::GetRowBreaker(ItemType check) const {
  if (IsCookieType(check)) return RowBreakerOf(ColorOfFruit(check));
  return ItemType::None;
}

ItemType ItemBase::GetBombBreaker(ItemType check) const {
  if (IsFruitType(check)) return BombBreakerOf(ColorOfFruit(check));
  if (IsButterflyType(check)) return BombBreakerOf(ToInt(check) - 53);
  // Any other argument: the piece's own kind decides.
  if (IsEggType(type)) return BombBreakerOf(ToInt(type) - 60);
  // A time bomb's kind does not carry its colour, so the colour field is used, and only within 1
  // to 6.
  if (type == ItemType::Timebomb && color >= 1 && color <= 6) return BombBreakerOf(color);
  return ItemType::None;
}

ItemType ItemBase::GetColRowBreaker(ItemType t, engine::Vector3 direction) const {
  // Only the larger axis counts, not its sign: (-0.5, 0.2) gives a row breaker. Equal axes,
  // including a zero direction, give a column breaker.
  const bool row = std::fabs(direction.x) > std::fabs(direction.y);
  int c = 0;
  if (IsFruitType(t))
    c = ColorOfFruit(t);  // plain pieces, and breakers re-aimed
  else if (IsButterflyType(t))
    c = ToInt(t) - 53;
  else if (IsEggType(t))
    c = ToInt(t) - 60;
  else if (t == ItemType::Timebomb)
    c = color;
  if (c < 1 || c > 6) return ItemType::None;
  return row ? RowBreakerOf(c) : ColumnBreakerOf(c);
}

void ItemBase::SetRandomCookieBreakerNextType() {
  // Drawn before the colour test, so a piece without a usable colour still uses up one random
  // number.
  const int r = engine::Random::Range(0, 3);
  if (color < 1 || color > 6) return;
  if (r == 0)
    SetNext(ColumnBreakerOf(color));
  else if (r == 1)
    SetNext(RowBreakerOf(color));
  else
    SetNext(BombBreakerOf(color));
}

void ItemBase::GenerateColor() {
  // Four neighbours can strike out at most four of the five colours, so at least one candidate is
  // left and the draw below has a valid index. Neighbours coloured 1, 2, 2 and 5 leave 3 and 4.
  std::vector<int> candidates{1, 2, 3, 4, 5};  // colour 6 is never dealt here
  if (Node* n = node.get()) {
    for (Node* nb : {n->TopNeighbor(), n->leftNeighbor(), n->RightNeighbor(), n->BottomNeighbor()}) {
      if (!nb) continue;
      if (ItemBase* p = nb->item.get())
        candidates.erase(std::remove(candidates.begin(), candidates.end(), p->color), candidates.end());
    }
  }
  const int c = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
  color = c;
  ChangeSprite(c);
  // The look follows the colour for an egg, so must its kind: the breakers it leaves and its
  // hatchling read the colour from the kind.
  if (IsEgg()) type = EggOf(c);
}

bool ItemBase::IsOriginRandom() const {
  Node* n = node.get();
  if (!n) return false;
  const auto& data = LevelLoader::Instance().itemDetailedInfomation;
  const int order = n->OrderOnBoard();
  // The order is checked against the table because a cell may have no entry there; such a piece
  // counts as not random.
  if (order < 0 || static_cast<size_t>(order) >= data.size()) return false;
  return data[static_cast<size_t>(order)].isOriginalRandom;
}

void ItemBase::AttachTo(Node* n) {
  if (!n) return;
  transform->SetParent(n->transform, true);
  // Must run before node is overwritten, as node is the only way back to the old cell. A piece
  // already held by n is not told: its own node still points there.
  if (Node* old = node.get(); old && old != n && old->item == this) old->item = nullptr;
  node = n;
  n->item = this;
}

void ItemBase::ResetDestroying() {
  destroyingRainbow = false;
  destroying = false;
  toBeCombine = false;
  toBeDestroy = false;
  dontDestroyNeighbor = false;
  if (BoardBase* b = Board()) {
    // Drops each entry keyed by this very object; a piece without a cell has no board to search
    // and only its marks are cleared.
    auto& d = b->dictEffectItem;
    d.erase(std::remove_if(d.begin(), d.end(), [this](const auto& e) { return e.first.raw() == this; }), d.end());
  }
}

void ItemBase::ResetDestroyingDelay(float delay) { Invoke("ResetDestroying", delay); }

}  // namespace game
