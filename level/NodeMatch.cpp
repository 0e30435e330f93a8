// Per-cell match finding: the flood used by the swap check, the strict runs of the cascade's
// special groups, the loose runs of its plain groups, and the special piece a swap leaves.
#include <algorithm>

#include "level/BoardBase.h"
#include "level/Node.h"

namespace game {

namespace {

using ItemList = Node::ItemList;

// Cell index -> piece, in insertion order.
using Counted = std::vector<std::pair<int, ItemBase*>>;

bool IsCounted(const Counted& t, int index) {
  return std::any_of(t.begin(), t.end(), [index](const auto& e) { return e.first == index; });
}

// The flood looks at colour, the holding cell, Matchable and dropping only: it runs over
// destroying and marked pieces that the strict runs stop at.
void Flood(Node* c, int color, Counted& table, bool horizontal) {
  if (!c) return;
  ItemBase* p = c->item.get();
  if (!p || p->color != color || IsCounted(table, c->OrderOnBoard()) || !p->node || !p->Matchable() || p->dropping)
    return;
  table.emplace_back(c->OrderOnBoard(), p);
  Flood(horizontal ? c->leftNeighbor() : c->TopNeighbor(), color, table, horizontal);
  Flood(horizontal ? c->RightNeighbor() : c->BottomNeighbor(), color, table, horizontal);
}

enum class Dir { Left, Right, Up, Down };

Node* Step(const Node* c, Dir d) {
  switch (d) {
    case Dir::Left: return c->leftNeighbor();
    case Dir::Right: return c->RightNeighbor();
    case Dir::Up: return c->TopNeighbor();
    case Dir::Down: return c->BottomNeighbor();
  }
  return nullptr;
}

// One direction of a run. `strict` adds the combine mark to what stops the walk; a neighbour
// marked toBeDestroy never stops it.
ItemList Walk(const Node* from, Dir d, bool strict) {
  ItemList out;
  ItemBase* p = from->item.get();
  if (!p || !p->Matchable() || p->destroying || p->dropping || p->destroyingRainbow || p->toBeDestroy) return out;
  if (strict && p->toBeCombine) return out;
  for (Node* c = Step(from, d); c; c = Step(c, d)) {
    if (!c->CanStoreItem()) break;
    ItemBase* q = c->item.get();
    if (!q || !q->Matchable() || q->color != p->color || q->dropping || q->destroying || q->destroyingRainbow) break;
    if (strict && q->toBeCombine) break;
    out.push_back(q);
  }
  return out;
}

void Append(ItemList& to, const ItemList& from) { to.insert(to.end(), from.begin(), from.end()); }

// A union that keeps the order of first insertion and drops repeats.
void Union(ItemList& to, const ItemList& from) {
  for (ItemBase* p : from)
    if (std::find(to.begin(), to.end(), p) == to.end()) to.push_back(p);
}

}  // namespace

Node::ItemList Node::FindMatches(FindDirection direction, int n) {
  ItemBase* p = item.get();
  if (!p || !p->Matchable() || p->dropping || p->toBeCombine) return {};
  Counted table;
  const size_t need = n < 0 ? 0 : static_cast<size_t>(n);
  if (direction != FindDirection::Colum) {
    Flood(this, p->color, table, true);
    if (table.size() < need) table.clear();
  }
  // After a row line the own piece is already counted, so the column adds nothing: the
  // result is one line, never both.
  if (direction != FindDirection::Row) {
    Flood(this, p->color, table, false);
    if (table.size() < need) table.clear();
  }
  ItemList out;
  out.reserve(table.size());
  for (auto& e : table) out.push_back(e.second);
  return out;
}

Node::ItemList Node::FindMatchesRow(bool) {
  ItemBase* p = item.get();
  if (!p || !p->Matchable() || p->toBeCombine || p->toBeDestroy) return {};
  ItemList out{p};
  Append(out, FindMatchesLeft());
  Append(out, FindMatchesRight());
  return out;
}

Node::ItemList Node::FindMatchesColumn() {
  ItemBase* p = item.get();
  if (!p || !p->Matchable() || p->toBeCombine || p->toBeDestroy) return {};
  ItemList out{p};
  Append(out, FindMatchesUp());
  Append(out, FindMatchesDown());
  return out;
}

Node::ItemList Node::FindMatchesLeft() { return Walk(this, Dir::Left, true); }
Node::ItemList Node::FindMatchesRight() { return Walk(this, Dir::Right, true); }
Node::ItemList Node::FindMatchesUp() { return Walk(this, Dir::Up, true); }
Node::ItemList Node::FindMatchesDown() { return Walk(this, Dir::Down, true); }

Node::ItemList Node::FindMatchesRowNormal() {
  ItemBase* p = item.get();
  if (!p || !p->Matchable() || p->toBeDestroy) return {};
  ItemList out{p};
  Append(out, FindMatchesLeftNormal());
  Append(out, FindMatchesRightNormal());
  return out;
}

Node::ItemList Node::FindMatchesColumnNormal() {
  ItemBase* p = item.get();
  if (!p || !p->Matchable() || p->toBeDestroy) return {};
  ItemList out{p};
  Append(out, FindMatchesUpNormal());
  Append(out, FindMatchesDownNormal());
  return out;
}

Node::ItemList Node::FindMatchesLeftNormal() { return Walk(this, Dir::Left, false); }
Node::ItemList Node::FindMatchesRightNormal() { return Walk(this, Dir::Right, false); }
Node::ItemList Node::FindMatchesUpNormal() { return Walk(this, Dir::Up, false); }
Node::ItemList Node::FindMatchesDownNormal() { return Walk(this, Dir::Down, false); }

Node::ItemList Node::GetMatchesSame() {
  const ItemList r = FindMatchesRow();
  const ItemList c = FindMatchesColumn();
  ItemList out;
  if (r.size() > 4 || c.size() >= 5) {
    if (r.size() > 4) Union(out, r);
    if (c.size() > 4) Union(out, c);
  }
  return out;
}

Node::ItemList Node::GetMatchesColRow() {
  const ItemList r = FindMatchesRow();
  const ItemList c = FindMatchesColumn();
  ItemList out;
  if (r.size() > 3 || c.size() >= 4) {
    if (r.size() > 3) Union(out, r);
    if (c.size() > 3) Union(out, c);
  }
  return out;
}

Node::ItemList Node::GetMatchesBomb() {
  const ItemList r = FindMatchesRow();
  const ItemList c = FindMatchesColumn();
  ItemList out;
  if (r.size() > 2) {
    for (ItemBase* p : r) {
      Node* at = p->node.get();
      if (!at) continue;
      const ItemList cross = at->FindMatchesColumn();
      if (cross.size() > 2) {
        Union(out, r);
        Union(out, cross);
        return out;
      }
    }
  }
  if (c.size() >= 3) {
    for (ItemBase* p : c) {
      Node* at = p->node.get();
      if (!at) continue;
      const ItemList cross = at->FindMatchesRow();
      if (cross.size() > 2) {
        Union(out, cross);
        Union(out, c);
        return out;
      }
    }
  }
  return out;
}

Node::ItemList Node::GetMatchesNormal() {
  ItemBase* p = item.get();
  if (!p || p->toBeCombine || p->toBeDestroy) return {};
  ItemList r = FindMatchesRowNormal();
  if (r.size() > 2) return r;
  ItemList c = FindMatchesColumnNormal();
  if (c.size() > 2) return c;
  return {};
}

bool Node::ColorEquals(const Node* other) const {
  ItemBase* p = item.get();
  if (!other || !p || !other->CanStoreItem()) return false;
  ItemBase* q = other->item.get();
  return q && q->Matchable() && q->color == p->color;
}

bool Node::CanGoToMatching() const {
  if (!CanStoreItem()) return false;
  ItemBase* p = item.get();
  if (!p || !p->Matchable()) return false;
  Node* r = RightNeighbor();
  if (r && ColorEquals(r) && ColorEquals(r->RightNeighbor())) return true;
  Node* b = BottomNeighbor();
  return b && ColorEquals(b) && ColorEquals(b->BottomNeighbor());
}

void Node::SetCombineType(engine::Vector3) {
  ItemBase* p = item.get();
  if (!p) return;
  // The first piece of the group that already has a kind to leave (set by the other swapped
  // cell) keeps it, and the charge comes from there. `next` is written without the sound.
  auto apply = [&](const ItemList& group, ItemType kind) {
    ItemBase* holder = nullptr;
    for (ItemBase* q : group)
      if (q->next != ItemType::None) {
        holder = q;
        break;
      }
    engine::Vector3 at;
    if (holder) {
      at = holder->transform->position();
    } else {
      p->next = kind;
      at = p->transform->position();
    }
    const int n = static_cast<int>(group.size());
    if (board) board->AddChargePoint(n * n, at);
  };
  ItemList g = GetMatchesSame();
  if (!g.empty()) return apply(g, ItemType::CookieRainbow);
  g = GetMatchesBomb();
  if (!g.empty()) return apply(g, p->GetBombBreaker(p->type));
  g = GetMatchesColRow();
  if (!g.empty()) {
    // A horizontal four leaves a column breaker, a vertical one a row breaker.
    const bool sameRow = g.size() >= 2 && g[0]->node && g[1]->node && g[0]->node->i == g[1]->node->i;
    const engine::Vector3 across = sameRow ? engine::Vector3{0, 1, 0} : engine::Vector3{1, 0, 0};
    return apply(g, p->GetColRowBreaker(p->type, across));
  }
}

}  // namespace game
