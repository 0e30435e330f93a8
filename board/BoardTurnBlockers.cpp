// The blockers that act once a turn: timebombs count down with every counted move and end the
// level at zero, conveyor roads shift their pieces one cell along the road, monsters climb one
// cell and end the level at the top, chocolate takes over a neighbouring piece.
#include <algorithm>

#include "board/Board.h"
#include "board/BoardHelpers.h"
#include "core/AudioManager.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "level/LevelLoader.h"
#include "level/Node.h"
#include "pieces/Item.h"

namespace game {

using engine::Ref;
using engine::Vector3;

namespace {

// Keeps x and y and replaces the depth, so a piece can move to a cell's place without changing its
// own z.
Vector3 AtDepth(Vector3 p, float z) { return {p.x, p.y, z}; }

}  // namespace

// ---- timebombs

void Board::UpdateTimebomb() {
  // A bomb at 1 drops to 0 here and is then found by CheckTimebombTimeOver. One already at 0 is
  // passed over, so the number never goes negative.
  for (Node* n : nodes) {
    ItemBase* p = n->item.get();
    if (!p || !p->IsTimebomb() || p->timebombNumber <= 0) continue;
    --p->timebombNumber;
    const std::string path = "Textures/symbol/num" + std::to_string(p->timebombNumber);
    // The count has already dropped by now: a number without a sprite just leaves the old digit
    // showing.
    if (!engine::Resources::Exists(typeid(engine::Sprite), path)) continue;
    if (engine::Transform* slot = p->transform->Find("timer_bomb/bomb_timer_frame/num"))
      if (auto* r = slot->gameObject->GetComponent<engine::SpriteRenderer>())
        r->sprite = engine::Resources::Load<engine::Sprite>(path);
  }
}

std::vector<Item*> Board::CheckTimebombTimeOver() {
  std::vector<Item*> out;
  for (Node* n : nodes)
    if (ItemBase* p = n->item.get(); p && p->IsTimebomb() && p->timebombNumber <= 0) out.push_back(ToItem(p));
  return out;
}

// ---- conveyor roads

bool Board::CanRoadMove() {
  // One permission gives one answer. The flag is used up even when CheckRoadMove then refuses, so
  // later calls return false until it is set again.
  if (roads.empty() || !canRoadMove) return false;
  canRoadMove = false;
  return CheckRoadMove();
}

// All roads move together or not at all: a single empty cell or immovable piece on one of them
// holds back the rest.
bool Board::CheckRoadMove() {
  if (roads.empty()) return false;
  for (const auto& road : roads)
    for (Node* n : road) {
      ItemBase* p = n ? n->item.get() : nullptr;
      if (!p || !p->Movable()) return false;
    }
  return true;
}

// True while a piece on a road is still being swapped or destroyed; shifting it then would
// interfere with that motion.
bool Board::WaitForRoadMove() {
  for (const auto& road : roads)
    for (Node* n : road)
      if (ItemBase* p = n ? n->item.get() : nullptr; p && (p->swapping || p->destroying)) return true;
  return false;
}

void Board::LockItemsInRoad() {
  for (const auto& road : roads)
    for (Node* n : road)
      if (ItemBase* p = n ? n->item.get() : nullptr) roadMoveItemList.emplace_back(p);
}

// The piece belongs to its new cell at once, while its picture slides there for 0.5 s. The count
// rises here and falls as the slide ends, so roadMoveItemCount above zero means pieces are still
// sliding.
void Board::MoveAlongRoad(Item* piece, Node* to) {
  ++roadMoveItemCount;
  Ref<Board> board(this);
  engine::DOMove(piece->transform, AtDepth(to->transform->position(), piece->transform->position().z), 0.5f)
      .SetEase(engine::Ease::OutBack)
      .OnComplete([board] {
        if (board) --board->roadMoveItemCount;
      });
  piece->AttachTo(to);
}

// Pieces step towards the front of the road list and the first one goes to its end: cells A, B, C
// holding 1, 2, 3 end up holding 2, 3, 1. The routine finishes after 0.02 s, long before the
// slides do.
engine::Routine Board::RoadMove() {
  for (const auto& road : roads) {
    // A road written back to its first cell closes there.
    const bool closed = road.size() >= 2 && road.front() == road.back();
    // A closed road written A, B, C, A has 4 entries but 3 cells. Counting the repeated cell would
    // move its piece twice.
    const size_t n = road.size() - (closed ? 1 : 0);
    if (road.empty()) continue;
    Node* first = road.front();
    Node* last = road[n - 1];
    Item* carried = ToItem(first->item.get());
    if (!carried) continue;
    // A loop's ends touch (a diagonal counts), so its first piece steps straight to the last
    // cell; on an open road it slides in from one cell beyond the far end.
    const bool loop = closed || (std::abs(first->i - last->i) <= 1 && std::abs(first->j - last->j) <= 1);
    if (!loop && n >= 2) {
      Node* before = road[n - 2];
      Vector3 offset;
      // The offset continues the road's last step. If the last cell lies right of the one before
      // it, the piece starts one cell further right; if it lies above, having a smaller row, one
      // cell further up.
      if (last->i == before->i) offset = {last->j >= before->j ? nodeSize : -nodeSize, 0, 0};
      else offset = {0, last->i < before->i ? nodeSize : -nodeSize, 0};
      ItemBase* atEnd = last->item.get();
      const Vector3 end = atEnd ? atEnd->transform->position() : AtDepth(last->transform->position(), carried->transform->position().z);
      carried->transform->SetPosition(end + offset);
    }
    // Frees the first cell, then fills the cells in ascending order, so each piece enters one that
    // has just been left. Going the other way would put pieces onto cells still occupied. The
    // carried piece takes the far end last.
    if (first->item.get() == carried) first->item.reset();
    for (size_t k = 0; k + 1 < n; ++k)
      if (Item* p = ToItem(road[k + 1]->item.get())) MoveAlongRoad(p, road[k]);
    MoveAlongRoad(carried, last);
  }
  co_await Wait(0.02f);
}

// ---- monsters

bool Board::CanMoveMonster() {
  // Monsters stay put until the player has used a move. After that the flag is spent on the first
  // call, whether or not a monster is on the board.
  if (moveLeft == LevelLoader::Instance().moves || !canMoveMonster) return false;
  canMoveMonster = false;
  return std::any_of(nodes.begin(), nodes.end(), [](Node* n) { return n->item && n->item->IsMonster(); });
}

// Finds the piece a monster can trade places with on its way up, or null if it is blocked by a
// bar, the board's edge, another monster or a piece that cannot move.
Item* Board::GetCanSwapUpperItem(Item* monster) {
  Node* cell = monster ? monster->node.get() : nullptr;
  // A pass-through cell may hold a piece on its way: the search goes on above it. No walk
  // is longer than a column.
  for (int step = 0; cell && step < Row(); ++step) {
    Node* above = cell->TopNeighbor();
    // A bar closes the way up as it closes a swap.
    if (!above || cell->topBar || above->bottomBar) return nullptr;
    ItemBase* p = above->item.get();
    if (p && p->Movable() && !p->IsMonster()) return ToItem(p);
    // The search goes on only through a cell that cannot store a piece yet holds one; an ordinary
    // cell with an unsuitable piece ends it.
    if (above->CanStoreItem() || !p) return nullptr;
    cell = p->node.get();
  }
  return nullptr;
}

engine::Routine Board::MoveMonster() {
  std::vector<Ref<Item>> monsters;
  for (Node* n : nodes)
    if (ItemBase* p = n->item.get(); p && p->IsMonster()) monsters.emplace_back(ToItem(p));
  if (monsters.empty()) co_return;
  // The lowest first, so that a monster above it sees where it went.
  std::stable_sort(monsters.begin(), monsters.end(),
                   [](const Ref<Item>& a, const Ref<Item>& b) { return a->node->i > b->node->i; });
  // The monsters are all marked before the first wait, so the mark already stands on those whose
  // turn comes later. It is taken off when no partner is found or when the swap's motion ends.
  for (auto& m : monsters) {
    m->prepareToMove = true;
    engine::Log::Info(std::to_string(m->node->i));
  }
  // With monsters at rows 5 and 4 of one column, the one at 5 finds a monster above it and stays;
  // the one at 4 then climbs if it can.
  for (auto& ref : monsters) {
    Item* m = ref.get();
    if (!m || !m->node) continue;
    m->prepareToMove = true;
    engine::Log::Info(std::to_string(m->node->i));
    Ref<Item> partner = GetCanSwapUpperItem(m);
    // The board can change during the wait, so the partner is looked up afresh and the monster
    // itself may be gone. This also holds a monster back until an earlier swap that shares its
    // partner has finished.
    while (ref && partner && (ref->swapping || partner->swapping)) {
      co_await Wait(0.1f);
      partner = ref ? GetCanSwapUpperItem(ref.get()) : nullptr;
    }
    m = ref.get();
    if (!m) continue;
    if (!partner) {
      m->prepareToMove = false;
      continue;
    }
    Item* p = partner.get();
    if (m->goSprite)
      if (auto* a = m->goSprite->GetComponent<engine::Animator>()) a->SetTrigger("Jump");
    m->swapping = true;
    p->swapping = true;
    // Both positions are read before either motion starts, so each piece heads for the place the
    // other one left.
    const Vector3 mine = m->transform->position(), theirs = p->transform->position();
    for (auto [piece, to] : {std::pair{ref, theirs}, std::pair{partner, mine}})
      engine::DOMove(piece->transform, to, 0.35f).SetEase(engine::Ease::InBack).OnComplete([piece] {
        if (Item* it = piece.get()) it->swapping = it->prepareToMove = false;
      });
    // SwapItem takes no arguments, so the partner and its cell are set on the monster beforehand.
    // The loop then goes on to the next monster without waiting for the 0.35 s motion.
    m->swapItem = p;
    m->neighborNode = p->node;
    m->SwapItem();
  }
}

// The monster grows for 1 s and fades within 0.9 s, so it is already invisible when it is
// destroyed. Without a child to animate it is destroyed at once.
void Board::SendMonsterOff(Item* monster) {
  engine::Transform* look = monster->transform->childCount() > 0 ? monster->transform->GetChild(0) : nullptr;
  Ref<Item> ref(monster);
  if (!look) {
    monster->Destroy(true, true);
    return;
  }
  look->gameObject->layer = "FX";
  engine::DOScale(look, 5.0f, 1).SetEase(engine::Ease::OutExpo).OnComplete([ref] {
    if (ref) ref->Destroy(true, true);
  });
  if (auto* r = look->gameObject->GetComponentInChildren<engine::SpriteRenderer>()) engine::DOFade(r, 0, 0.9f);
}

// Searches downwards from the given row for a cell that can store a piece: if rows 0 and 1 cannot,
// the column's top is row 2. A column without such a cell gives -1, which matches no monster's
// row.
int Board::GetTopRowNum(int column, int row) {
  for (int r = row; r < Row(); ++r)
    if (Node* n = GetNode(r, column); n && n->CanStoreItem()) return r;
  return -1;
}

std::vector<Item*> Board::GetMonstersArriveTop() {
  std::vector<Item*> out;
  for (Node* n : nodes)
    if (ItemBase* p = n->item.get(); p && p->IsMonster() && n->i == GetTopRowNum(n->j, 0)) out.push_back(ToItem(p));
  return out;
}

// ---- chocolate

bool Board::ChocolateCanSpreadTo(Node* node) {
  ItemBase* p = node ? node->item.get() : nullptr;
  return p && p->Movable() && !p->IsCoconut() && !p->IsButterfly() && !p->IsCookieRainbow() && !p->IsTimebomb() &&
         !p->IsColOrRowBreaker() && !p->IsCollectable();
}

// Existing chocolate takes over one neighbour per call. With none left, a new one is seeded from a
// random plain piece, but only in a level with a chocolate goal.
void Board::ChocolateSpread() {
  std::vector<ItemBase*> chocolates = GetItems(ItemType::Chocolate);
  if (chocolates.empty()) {
    const bool goal = std::any_of(GameTargets().begin(), GameTargets().end(),
                                  [](const GameTarget& g) { return g.type == GameTargetType::Chocolate; });
    if (!goal) return;
    std::vector<ItemBase*> seeds;
    for (ItemBase* p : GetListItem())
      if (p && p->Movable() && p->Destroyable() && !p->IsBombBreaker() && !p->IsButterfly() && !p->IsColOrRowBreaker() &&
          !p->IsCookieRainbow() && !p->IsTimebomb() && !p->IsCollectable())
        seeds.push_back(p);
    if (seeds.empty()) return;
    TurnIntoChocolate(ToItem(seeds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(seeds.size())))]));
    return;
  }
  std::vector<Node*> candidates;
  for (ItemBase* c : chocolates) {
    Node* n = c->node.get();
    if (!n) continue;
    // A cell beside two chocolates is listed twice: twice as likely. Bars hold it back.
    const std::pair<Node*, bool> sides[4] = {{n->TopNeighbor(), n->topBar},
                                             {n->BottomNeighbor(), n->bottomBar},
                                             {n->leftNeighbor(), n->leftBar},
                                             {n->RightNeighbor(), n->rightBar}};
    for (auto [side, bar] : sides)
      if (!bar && ChocolateCanSpreadTo(side)) candidates.push_back(side);
  }
  if (candidates.empty()) return;
  // Drawn over entries, not cells: if one cell is listed twice and two others once, it is chosen
  // in 2 of 4 cases.
  Node* chosen = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
  auto& hidden = LevelLoader::Instance().hideConfigItemLayerData;
  const size_t order = static_cast<size_t>(chosen->OrderOnBoard());
  // Destroying the chocolate later brings the covered piece back.
  if (order < hidden.size()) hidden[order] = chosen->item->type;
  TurnIntoChocolate(ToItem(chosen->item.get()));
}

// The layer count is set after the change and only if the piece now reports itself as chocolate.
void Board::TurnIntoChocolate(Item* piece) {
  piece->ChangeType(ItemType::Chocolate);
  if (piece->IsChocolate()) piece->layerNumber = 1;
}

}  // namespace game
