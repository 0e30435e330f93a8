// Refill routing: whether a falling piece may enter this cell, and the older fill helpers
// that play no longer runs.
#include <cstdlib>

#include "level/BoardBase.h"
#include "level/Node.h"
#include "level/Overlays.h"
#include "level/Tile.h"

namespace game {

namespace {
// Portal jumps (and passes) a diagonal scan may make; a portal cycle ends as allowed.
constexpr int kMaxScanPasses = 100;
}  // namespace

bool Node::CanFillDown(const Node* source) const {
  if (item || !CanStoreItem()) return false;
  if (!source) return true;
  const bool diagonal = i == source->i + 1 && std::abs(j - source->j) == 1;
  if (!diagonal) return true;
  // A piece slides sideways only into a cell its own column cannot fill: scan the column
  // upwards from the target for a movable piece on its way down.
  const Node* c = this;
  int passes = 0;
  while (c) {
    if (c->bottomBar || c->lockScript || c->oil) return true;
    const bool portal = board && (board->IsPortalEntrance(c) || board->IsPortalExit(c));
    if (!c->CanStoreItem() && !portal) return true;
    if (ItemBase* p = c->item.get()) return !(p->Movable() && !p->IsStone() && !p->IsFireflyBox());
    if (board && board->IsPortalExit(c)) {
      if (++passes >= kMaxScanPasses) return true;
      if (Node* entrance = board->PortalEntranceOf(c)) {
        c = entrance;
        continue;
      }
    }
    c = c->TopNeighbor();
  }
  return true;
}

bool Node::CanGoThrough() const { return tile && type != TileType::None; }

Node* Node::GetSourceNode() {
  // Each step goes one row up, so the recursion ends at the top row.
  Node* up = TopNeighbor();
  if (up && !up->item && up->CanGoThrough())
    if (Node* s = up->GetSourceNode()) return s;
  for (Node* d : {TopLeftNeighbor(), TopRightNeighbor()}) {
    if (!d) continue;
    if (!d->item && d->CanGoThrough()) {
      if (Node* s = d->GetSourceNode()) return s;
    } else if (ItemBase* p = d->item.get(); p && p->Movable()) {
      return d;
    }
  }
  return nullptr;
}

std::vector<engine::Vector3> Node::GetMovePath() {
  std::vector<engine::Vector3> path{WorldPosition()};
  for (Node* c : {TopNeighbor(), TopLeftNeighbor(), TopRightNeighbor()}) {
    if (c && !c->item && c->CanGoThrough() && c->GetSourceNode()) {
      auto rest = c->GetMovePath();
      path.insert(path.end(), rest.begin(), rest.end());
      break;
    }
  }
  return path;
}

bool Node::CanMove() const {
  Node* b = BottomNeighbor();
  return b && b->CanStoreItem() && !b->item;
}

// Dropping is the piece's own business; the cell has nothing to add.
void Node::DropDown() {}

bool Node::CanGenerateNewItem() const {
  if (!CanStoreItem()) return false;
  for (Node* c = TopNeighbor(); c; c = c->TopNeighbor()) {
    if (!c->CanGoThrough()) return false;
    if (ItemBase* p = c->item.get(); p && !p->Movable()) return false;
  }
  return true;
}

Node* Node::GetSpawnerNode() {
  auto isSpawner = [](const Node* n) { return n->tile && n->tile->IsSpawner; };
  if (isSpawner(this)) return this;
  if (Node* up = TopNeighbor(); up && up->CanGoThrough()) return up->GetSpawnerNode();
  for (Node* d : {TopLeftNeighbor(), TopRightNeighbor()}) {
    if (!d) continue;
    if (!isSpawner(d) && d->item) return d;
    if (Node* s = d->GetSpawnerNode()) return s;
  }
  return nullptr;
}

}  // namespace game
