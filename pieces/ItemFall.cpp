// Falling: which cell a piece falls into next, the fall under gravity, portal hops, the
// drop-in of a spawned piece and the landing.
#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "level/BoardBase.h"
#include "level/Node.h"
#include "pieces/Item.h"
#include "pieces/PieceHelpers.h"

namespace game {

// Whatever part of the piece a program uses brings the registration of "Item" with it.

using engine::Vector3;

namespace {

Node* SingleExitOf(const BoardBase* b, const Node* entrance) {
  for (auto& [from, to] : b->fromToNodeDict)
    if (from == entrance) return to;
  return nullptr;
}

const std::vector<Node*>* MultipleExitsOf(const BoardBase* b, const Node* entrance) {
  for (auto& [from, to] : b->dictMultipleNodeFromTo)
    if (from == entrance) return &to;
  return nullptr;
}

bool FreeExit(const Node* exit) { return exit && !exit->item && exit->CanStoreItem(); }

Vector3 CellPosition(const Node* n) { return n->transform->position(); }

Node* FallTarget(Node* own);

// Whether a piece going from the entrance out of this exit would fall, straight or down the
// diagonals, back onto the entrance it left: it would then go round through the portal for
// ever and the board never come to rest. The fall is followed with the entrance free, and
// with a piece straight below that falls itself out of the way: two pieces would otherwise
// take turns, each finding the way back barred by the other.
bool FallsBackInto(Node* entrance, Node* exit) {
  std::vector<std::pair<Node*, engine::Ref<ItemBase>>> lifted;
  auto lift = [&](Node* n) {
    lifted.emplace_back(n, n->item);
    n->item = nullptr;
  };
  lift(entrance);
  bool back = false;
  Node* c = exit;
  for (int steps = 0; c && steps < 100 && !back; ++steps) {
    Node* next = FallTarget(c);
    if (!next)
      if (Node* below = c->BottomNeighbor(); below && !c->bottomBar && !below->topBar)
        if (const ItemBase* p = below->item.get(); p && p->Movable() && !p->IsStone() && !p->IsFireflyBox()) {
          lift(below);
          next = FallTarget(c);
        }
    c = next;
    back = c == entrance;
  }
  for (auto it = lifted.rbegin(); it != lifted.rend(); ++it) it->first->item = it->second;
  return back;
}

bool UsableExit(Node* entrance, Node* exit) { return FreeExit(exit) && !FallsBackInto(entrance, exit); }

// The cell below (or down a diagonal) that a piece on `own` falls into next, portals aside.
Node* FallTarget(Node* own) {
  if (Node* bottom = own->BottomNeighbor(); bottom && bottom->CanFillDown(own) && !bottom->topBar) return bottom;

  if (Node* d = own->BottomLeftNeighbor()) {
    const bool open = (!own->bottomBar && (!own->leftBar || !d->rightBar)) ||
                      (own->bottomBar && !own->leftBar && !d->topBar);
    if (open && d->CanFillDown(own) && (!d->topBar || !d->rightBar)) return d;
  }
  if (Node* r = own->BottomRightNeighbor()) {
    const bool open = (!own->bottomBar && (!own->rightBar || !r->leftBar)) ||
                      (own->bottomBar && !own->rightBar && !r->topBar);
    if (open && r->CanFillDown(own) && (!r->topBar || !r->leftBar)) return r;
  }
  return nullptr;
}

}  // namespace

Node* Item::GetNextNodeContainer() const {
  Node* own = node.get();
  if (!own) return nullptr;
  if (const BoardBase* b = Board()) {
    if (!b->multiFromTo) {
      if (Node* exit = SingleExitOf(b, own); UsableExit(own, exit)) return exit;
    } else if (auto* exits = MultipleExitsOf(b, own)) {
      for (Node* exit : *exits)
        if (UsableExit(own, exit)) return exit;
    }
  }
  return FallTarget(own);
}

// A fall from a portal entrance into its own exit: the piece first drops one cell below the
// entrance, then reappears above the exit.
bool Item::IsPortalHop(const Node* from, const Node* to) const {
  const BoardBase* b = Board();
  if (!b || !from || !to) return false;
  if (!b->multiFromTo) return SingleExitOf(b, from) == to;
  auto* exits = MultipleExitsOf(b, from);
  return exits && std::find(exits->begin(), exits->end(), to) != exits->end();
}

void Item::HeadFor(Node* next) {
  BoardBase* b = Board();
  if (b && IsPortalHop(node.get(), next)) {
    SetTargetPosition(CellPosition(node.get()) - Vector3{0, b->nodeSize, 0});
    exitTheFromNode = true;
  } else {
    SetTargetPosition(CellPosition(next));
  }
  AttachTo(next);
}

void Item::FillDown() {
  if (m_Animator) m_Animator->CrossFade("Idle", 0);
  // A piece mid-swap or on its way out stays where it is: re-attaching it would leave the swap
  // (or the successor) with the wrong cell.
  if (dropping || swapping || destroying) return;
  Node* next = GetNextNodeContainer();
  if (!next) return;
  HeadFor(next);
  dropping = true;
  if (BoardBase* b = Board()) AddOnce(b->DroppingItemList, this);
}

void Item::Generating() {
  BoardBase* b = Board();
  const float size = b ? b->nodeSize : 2;
  transform->SetPosition(transform->position() + Vector3{0, size, 0});
  dropping = true;
  if (b) AddOnce(b->DroppingItemList, this);
  if (node) SetTargetPosition(CellPosition(node.get()));
}

void Item::SetTargetPosition(Vector3 target) { targetPosition = {target.x, target.y, transform->position().z}; }

void Item::UpdateDrop(float delta) {
  if (!dropping || swapping || destroying) return;
  BoardBase* b = Board();
  if (!b) return;

  Vector3 pos = transform->position();
  targetPosition.z = pos.z;
  Vector3 v = targetPosition - pos;
  v.y = -std::fabs(v.y);  // the fall never moves upward
  speed += b->gravity * delta;
  const Vector3 step = v.normalized() * (speed * delta);
  const float d = Vector3::Distance(pos, targetPosition);
  bool arrived = false;
  if (d > step.magnitude()) {
    transform->SetPosition(pos + step);
    v = targetPosition - transform->position();
  } else {
    arrived = true;
  }
  if (!arrived && d > b->itemArriveDistance && v.y < 0) return;

  // Out of a portal: back up above the exit and fall into it.
  if (exitTheFromNode) {
    Node* own = node.get();
    bool isExit = false;
    if (!b->multiFromTo) {
      for (auto& [from, to] : b->fromToNodeDict)
        if (to == own) isExit = true;
    } else {
      for (auto& [from, exits] : b->dictMultipleNodeFromTo)
        if (std::find(exits.begin(), exits.end(), own) != exits.end()) isExit = true;
    }
    if (own && isExit) {
      exitTheFromNode = false;
      const Vector3 exitPos = CellPosition(own);
      transform->SetPosition({exitPos.x, exitPos.y + b->nodeSize, transform->position().z});
      SetTargetPosition(exitPos);
      if (Node* next = GetNextNodeContainer()) {
        SetTargetPosition(CellPosition(next));
        AttachTo(next);
      }
      return;
    }
  }

  // Through the cell without stopping when a further one is free.
  if (Node* next = GetNextNodeContainer()) {
    HeadFor(next);
    transform->SetPosition(transform->position() + step);
    return;
  }
  Land();
}

void Item::Land() {
  BoardBase* b = Board();
  dropping = false;
  if (b) RemoveFrom(b->DroppingItemList, this);

  // The faster the landing, the bigger the bounce.
  if (transform->childCount() > 0 && b) {
    engine::Transform* child = transform->GetChild(0);
    const auto& pp = b->itemDropPunchPosition;
    const auto& ps = b->itemDropPunchScale;
    engine::DOPunchPosition(child, {0, -0.016f * speed, 0}, pp.duration, pp.vibrato, 1, false)
        .OnComplete([child] { child->SetLocalPosition({0, 0, 0}); });
    engine::DOPunchScale(child, {0, 0.016f * speed, 0}, ps.duration, ps.vibrato, 1)
        .OnComplete([child] { child->SetLocalScale({1, 1, 1}); });
  }
  FindDestroyAfterDropdown();
  transform->SetPosition(targetPosition);
  if (b) speed = b->speed;
  lastDropOverTime = engine::Time::realtimeSinceStartup;
}

void Item::FindDestroyAfterDropdown() {
  if (BoardBase* b = Board()) b->FindMatchesAfterDrop();
}

void Item::OnCompleteDrop() {
  if (!dropping) return;
  dropping = false;
  if (BoardBase* b = Board()) RemoveFrom(b->DroppingItemList, this);
}

}  // namespace game
