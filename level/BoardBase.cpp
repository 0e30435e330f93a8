/*
 * Keeps the board's counters and answers questions about its grid, pieces and portals. Cells sit
 * in one row-major list, while the grid's size is asked of the LevelLoader singleton at each call,
 * so both must describe the same level. Row, column and neighbourhood queries go through GetNode,
 * which turns off-grid positions into null so that callers can skip them. Portal queries scan one
 * of two tables, chosen by a flag. Changing a counter can set off a UI broadcast or a match pass.
 */
#include "level/BoardBase.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Messenger.h"
#include "level/LevelLoader.h"
#include "level/Node.h"

namespace game {

void BoardBase::SetMoveLeft(int v) {
  moveLeft = v;
  engine::Messenger::Broadcast("UI_Refresh");
}

// The lower count is stored and broadcast before the timebombs are updated, so UI_Refresh
// listeners run while the bombs and both flags are still as they were.
void BoardBase::SpendMove() {
  SetMoveLeft(MoveLeft() - 1);
  UpdateTimebomb();
  canRoadMove = true;
  canMoveMonster = true;
}

// The count is stored first, so FindMatches sees the new value. Setting 0 again when it is already
// 0 starts another pass.
void BoardBase::SetFlyingItem(int v) {
  flyingItem = v;
  if (flyingItem <= 0) FindMatches();
}

namespace {
// Counting shrinks the list itself, so don't call this while iterating over it.
int PruneAndCount(std::vector<BoardBase::ItemRef>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const BoardBase::ItemRef& r) { return !r; }), list.end());
  return static_cast<int>(list.size());
}
}  // namespace

bool BoardBase::InEffectTable(const ItemBase* item) const {
  return item && std::any_of(dictEffectItem.begin(), dictEffectItem.end(), [item](const auto& e) { return e.first.get() == item; });
}

int BoardBase::DestroyingItem() { return PruneAndCount(listDestroyingItem); }
int BoardBase::DroppingItem() { return PruneAndCount(DroppingItemList); }

int BoardBase::Row() const { return LevelLoader::Instance().row; }
int BoardBase::Column() const { return LevelLoader::Instance().column; }

Node* BoardBase::GetNode(int row, int column) const {
  const int rows = Row(), cols = Column();
  // The column needs its own check: with 9 columns, row 0 column 9 would otherwise give index 9,
  // the first cell of row 1.
  if (row < 0 || column < 0 || row >= rows || column >= cols) return nullptr;
  const size_t index = static_cast<size_t>(column + row * cols);
  return index < nodes.size() ? nodes[index] : nullptr;
}

// Centres the grid on the origin: with 9 columns of size 2, x runs from -8 to 8. Rows go
// downwards, so y falls as i grows.
engine::Vector3 BoardBase::NodeLocalPosition(int i, int j) const {
  const float size = nodeSize;
  const float x = size * (1 - Column()) / 2 + static_cast<float>(j) * size;
  const float y = size * (Row() - 1) / 2 - static_cast<float>(i) * size;
  return {x, y, 0};
}

std::vector<ItemBase*> BoardBase::GetListItem() const {
  std::vector<ItemBase*> out;
  out.reserve(nodes.size());
  // Empty cells stay in as null, so an index here matches the one in nodes.
  for (Node* n : nodes) out.push_back(n ? n->item.get() : nullptr);
  return out;
}

std::vector<Node*> BoardBase::GetColumnNodes(int column) const {
  std::vector<Node*> out;
  for (int r = 0; r < Row(); ++r)
    if (Node* n = GetNode(r, column)) out.push_back(n);
  return out;
}

std::vector<Node*> BoardBase::GetRowNodes(int row) const {
  std::vector<Node*> out;
  for (int c = 0; c < Column(); ++c)
    if (Node* n = GetNode(row, c)) out.push_back(n);
  return out;
}

// The result includes the node itself: up to 9 cells, or 4 in a corner of a larger grid.
std::vector<Node*> BoardBase::GetAroundNodes(const Node* node) const {
  std::vector<Node*> out;
  if (!node) return out;
  for (int r = node->i - 1; r <= node->i + 1; ++r)
    for (int c = node->j - 1; c <= node->j + 1; ++c)
      if (Node* n = GetNode(r, c)) out.push_back(n);
  return out;
}

std::vector<Node*> BoardBase::GetDiamondNodes(const Node* node, int radius) const {
  std::vector<Node*> out;
  if (!node || radius < 0) return out;
  for (int di = -radius; di <= radius; ++di) {
    // The row's half-width shrinks with distance from the centre: radius 2 gives rows of 1, 3, 5,
    // 3 and 1 cells.
    const int w = radius - std::abs(di);
    for (int dj = -w; dj <= w; ++dj)
      if (Node* n = GetNode(node->i + di, node->j + dj)) out.push_back(n);
  }
  return out;
}

std::vector<ItemBase*> BoardBase::GetItems(ItemType t) const {
  std::vector<ItemBase*> out;
  for (Node* n : nodes)
    if (n)
      if (ItemBase* p = n->item.get(); p && p->type == t) out.push_back(p);
  return out;
}

int BoardBase::GetItemCountInBoard(const std::vector<ItemType>& types) const {
  int count = 0;
  for (Node* n : nodes)
    if (n)
      if (ItemBase* p = n->item.get(); p && std::find(types.begin(), types.end(), p->type) != types.end()) ++count;
  return count;
}

int BoardBase::GetItemCountInBoard(ItemType t) const { return GetItemCountInBoard(std::vector<ItemType>{t}); }

// A bar on either side of the shared edge blocks the swap. Adjacency is not tested, so the answer
// only makes sense for neighbouring cells.
bool BoardBase::CanSwap(const ItemBase* item1, const ItemBase* item2) const {
  if (!item1 || !item2) return false;
  const Node* a = item1->node.get();
  const Node* b = item2->node.get();
  if (!a || !b) return false;
  if (a->i == b->i) {
    if (a->j >= b->j) return !a->leftBar && !b->rightBar;  // item2 on the left
    return !a->rightBar && !b->leftBar;
  }
  if (a->i >= b->i) return !a->topBar && !b->bottomBar;  // item2 above
  return !a->bottomBar && !b->topBar;
}

Node* BoardBase::PortalExitOf(const Node* entrance) const {
  for (const auto& [from, to] : fromToNodeDict)
    if (from == entrance) return to;
  return nullptr;
}

std::vector<Node*> BoardBase::PortalExitsOf(const Node* entrance) const {
  std::vector<Node*> out;
  if (multiFromTo) {
    for (const auto& [from, to] : dictMultipleNodeFromTo)
      if (from == entrance) return to;
    return out;
  }
  if (Node* e = PortalExitOf(entrance)) out.push_back(e);
  return out;
}

bool BoardBase::IsPortalEntrance(const Node* n) const {
  if (!n) return false;
  if (multiFromTo) {
    for (const auto& e : dictMultipleNodeFromTo)
      if (e.first == n) return true;
    return false;
  }
  for (const auto& e : fromToNodeDict)
    if (e.first == n) return true;
  return false;
}

bool BoardBase::IsPortalExit(const Node* n) const { return n && PortalEntranceOf(n) != nullptr; }

Node* BoardBase::PortalEntranceOf(const Node* exit) const {
  if (!exit) return nullptr;
  if (multiFromTo) {
    for (const auto& [from, to] : dictMultipleNodeFromTo)
      if (std::find(to.begin(), to.end(), exit) != to.end()) return from;
    return nullptr;
  }
  for (const auto& [from, to] : fromToNodeDict)
    if (to == exit) return from;
  return nullptr;
}

}  // namespace game
