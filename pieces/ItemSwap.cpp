// Drag, swap and click.
#include <algorithm>
#include <set>

#include "engine/Animator.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "level/BoardBase.h"
#include "level/LevelLoader.h"
#include "level/Node.h"
#include "level/Overlays.h"
#include "pieces/Item.h"
#include "core/AudioManager.h"
#include "core/ParticleManager.h"
#include "core/SpineManager.h"
#include "pieces/PieceHelpers.h"

namespace game {

// Whatever part of the piece a program uses brings the registration of "Item" with it.

using engine::Vector3;

namespace {

void CopyMatches(const Node::ItemList& found, std::vector<engine::Ref<ItemBase>>& out) {
  out.clear();
  for (ItemBase* it : found) out.emplace_back(it);
}

// Keeps x and y but takes the depth from the caller, so a piece moving back to its cell does not
// slide to the cell's own z.
Vector3 AtDepth(Vector3 p, float z) { return {p.x, p.y, z}; }

}  // namespace

// Turns a drag into one neighbouring cell and starts the swap if both pieces allow it. A drag of
// 0.1 or less only records the delta. The longer axis wins: a delta of (0.8, -0.3) gives direction
// (1, 0, 0), so the left neighbour is chosen. Equal axes leave swapDirection as it was, which
// after Reset is zero and yields no candidate.
void Item::SwapDirection(Vector3 delta) {
  deltaPosition = delta;
  if (delta.magnitude() <= 0.1f) return;

  // delta is where the drag began minus where the pointer is: positive x means it went left.
  const float ax = std::fabs(delta.x), ay = std::fabs(delta.y);
  if (ax > ay) swapDirection = {delta.x > 0 ? 1.0f : -1.0f, 0, 0};
  else if (ax < ay) swapDirection = {0, delta.y > 0 ? 1.0f : -1.0f, 0};

  Node* own = node.get();
  Node* candidate = nullptr;
  if (own) {
    if (swapDirection.x > 0) candidate = own->leftBar ? nullptr : own->leftNeighbor();
    else if (swapDirection.x < 0) candidate = own->rightBar ? nullptr : own->RightNeighbor();
    else if (swapDirection.y > 0) candidate = own->bottomBar ? nullptr : own->BottomNeighbor();
    else if (swapDirection.y < 0) candidate = own->topBar ? nullptr : own->TopNeighbor();
  }
  // Cleared first, so a candidate that is missing, empty or not movable cannot leave the neighbour
  // of an earlier drag in place.
  neighborNode.reset();
  if (candidate && candidate->item && candidate->item->Movable()) neighborNode = candidate;

  Item* partner = neighborNode ? ToItem(neighborNode->item.get()) : nullptr;
  // The held piece is checked again too: a cascade may have taken it since the drag began.
  if (partner && !partner->dropping && !partner->destroying && !partner->swapping && partner->CanSwap() &&
      CanSwap()) {
    // Swap and the tween callbacks find the partner through swapItem, so it has to be set before
    // Swap is called.
    swapItem = partner;
    BoardBase* b = Board();
    // While the newbie help is open, a swap goes through only if the cell dragged towards is one
    // of the help points. The first such swap also closes the help.
    if (b && b->inNewbieHelp) {
      bool helpPoint = false;
      for (const GridPos& p : LevelLoader::Instance().helpPointsList)
        if (p.row == candidate->i && p.column == candidate->j) helpPoint = true;
      if (helpPoint) {
        b->inNewbieHelp = false;
        b->CloseNewbieHelp();
        Swap();
      } else {
        Reset();
      }
      return;
    }
    if (IsMonster() && partner->IsMonster()) {
      Reset();
      return;
    }
    Swap();
    return;
  }
  Reset();
}

// Besides the piece's own flags, this walks down the column from its own cell. A piece there that
// is being destroyed, or that still has a cell to fall into, forbids the swap. An immovable piece
// ends the walk with true, since nothing above it depends on what lies further down. Empty cells
// are passed through.
bool Item::CanSwap() const {
  if (dropping || destroying || swapping || prepareToMove || isSecondBomb || IsMoveStaticStone()) return false;
  BoardBase* b = Board();
  if (b && Contains(b->roadMoveItemList, this)) return false;

  // A piece whose column below is still settling cannot be swapped. Portals may loop, so the
  // walk never visits a cell twice.
  std::set<const Node*> seen;
  Node* cell = node.get();
  while (cell && seen.insert(cell).second) {
    if (ItemBase* it = cell->item.get()) {
      if (!it->Movable()) return true;
      if (it->destroying || ToItem(it)->GetNextNodeContainer()) return false;
    }
    // With several exits per portal there is no single next cell to follow, so only the piece's
    // own cell is examined.
    if (!b || b->multiFromTo) break;
    Node* next = b->IsPortalEntrance(cell) ? b->PortalExitOf(cell) : cell->BottomNeighbor();
    if (!next || !next->CanStoreItem()) break;
    cell = next;
  }
  return true;
}

// Moves only the transforms; the cells keep their old pieces until OnCompleteSwap. The callbacks
// hang on this piece's tween alone, so the bookkeeping for the pair runs once.
void Item::Swap() {
  Item* partner = ToItem(swapItem.get());
  if (!partner) return;
  if (BoardBase* b = Board()) b->StopHintAnim();
  if (m_Animator) m_Animator->CrossFade("Idle", 0);
  if (partner->m_Animator) partner->m_Animator->CrossFade("Idle", 0);

  const Vector3 mine = transform->position();
  const Vector3 theirs = partner->transform->position();
  engine::DOMove(transform, theirs, swapTime)
      .SetEase(engine::Ease::InOutSine)
      .OnStart([this] { OnStartSwap(); })
      .OnComplete([this] { OnCompleteSwap(); });
  engine::DOMove(partner->transform, mine, swapTime).SetEase(engine::Ease::InOutSine);
}

// The swapping flag makes FillDown and UpdateDrop ignore both pieces, so neither starts to fall
// while the tween is moving it.
void Item::OnStartSwap() {
  if (BoardBase* b = Board()) b->swapLock = true;
  swapping = true;
  if (swapItem) swapItem->swapping = true;
}

// Exchanges the links in both directions, cell to piece and piece to cell, along with the parents.
// Everything is checked before the first write, so the exchange is never left half done.
void Item::SwapItem() {
  Item* partner = ToItem(swapItem.get());
  Node* target = neighborNode.get();
  Node* old = node.get();
  if (!partner || !target || !old) return;
  old->item = partner;
  target->item = this;
  node = target;
  partner->node = old;
  transform->SetParent(target->transform);
  partner->transform->SetParent(old->transform);
}

// Relies on SwapItem having run: the partner now sits in this piece's old cell, so partner->node
// is the way back.
void Item::SwapItemBack() {
  Item* partner = ToItem(swapItem.get());
  Node* here = node.get();        // the cell the swap took this piece to
  Node* back = partner ? partner->node.get() : nullptr;  // this piece's old cell
  if (!partner || !here || !back) return;
  back->item = this;
  here->item = partner;
  node = back;
  partner->node = here;
  transform->SetParent(back->transform);
  partner->transform->SetParent(here->transform);
}

// Decides whether the swap stands. The cells are exchanged first because the match search starts
// from them. A match at either cell or a special pairing spends the move; otherwise both pieces
// travel back.
void Item::OnCompleteSwap() {
  Item* partner = ToItem(swapItem.get());
  // This path never reaches OnCompleteSwapBack, so the lock taken in OnStartSwap is released here.
  if (!partner) {
    Reset();
    if (BoardBase* b = Board()) b->swapLock = false;
    return;
  }
  SwapItem();

  listOnCompleteSwapMatchesHere.clear();
  listOnCompleteSwapMatchesNeighbor.clear();
  if (node) CopyMatches(node->FindMatches(FindDirection::None, 3), listOnCompleteSwapMatchesHere);
  if (partner->node) CopyMatches(partner->node->FindMatches(FindDirection::None, 3), listOnCompleteSwapMatchesNeighbor);

  auto special = [](const Item* a) { return a->IsCookieRainbow() || a->IsColOrRowBreaker() || a->IsBombBreaker(); };
  const bool rainbowWithCoconut = (IsCookieRainbow() && partner->IsCoconut()) || (partner->IsCookieRainbow() && IsCoconut());
  const bool rainbowWithCat =
      (IsCookieRainbow() && partner->IsCollectable()) || (partner->IsCookieRainbow() && IsCollectable());
  // A special piece makes the swap count even without a line, for instance a row breaker against a
  // plain piece. A rainbow with a coconut or a collectable does not, and then needs a match like
  // any other swap.
  const bool isSpecial = (special(this) || special(partner)) && !partner->movableOil && !IsMonster() &&
                         !partner->IsMonster() && !rainbowWithCoconut && !rainbowWithCat;

  BoardBase* b = Board();
  if (!listOnCompleteSwapMatchesHere.empty() || !listOnCompleteSwapMatchesNeighbor.empty() || isSpecial) {
    if (b) {
      b->findMatchesCauseBySwap = true;
      b->SpendMove();
    }
    // Needs the exchanged cells and swapItem, so it has to run after SwapItem and before Reset.
    FootclothSpreadBySwitch();
    // Points from the partner to this piece in their new places: after a swap to the right, x is
    // positive. Both cells receive the same vector.
    const Vector3 direction = transform->position() - partner->transform->position();
    if (node) node->SetCombineType(direction);
    if (partner->node) partner->node->SetCombineType(direction);
    if (isSpecial) {
      if (b) b->FindMatchesAfterSwitch();
      RainbowDestroy(this, partner);
      ColRomBreakerDestroy(this, partner);
      BombBreakerDestroy(this, partner);
      RainbowAndBombCombineDestroy(this, partner);
      RainbowAndColOrRowCombinedestroy(this, partner);
      TwoColRowCombineDestroy(this, partner);
      TwoBombCombineDestroy(this, partner);
      BombAndColRowBreakerCombineDestroy(this, partner);
      Reset();
    } else {
      // Clears the swapping flags before the search, because FillDown skips a piece that still
      // carries one.
      Reset();
      if (b) {
        b->checkMissionResultTimer = 0;
        b->FindMatches();
      }
    }
    return;
  }

  // No line and nothing special: both go back and the move is not spent.
  AudioMgr::GetInstance()->PlaySoundNoSwap();
  if (m_Animator) m_Animator->StopPlayback();
  if (partner->m_Animator) partner->m_Animator->StopPlayback();
  // The cells stay exchanged until the return tween ends, so each piece heads for the cell the
  // other one currently holds.
  Node* backTo = partner->node.get();  // this piece's old cell
  Node* partnerBack = node.get();
  if (backTo)
    engine::DOMove(transform, AtDepth(backTo->transform->position(), transform->position().z), swapTime)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([this] { OnCompleteSwapBack(); });
  if (partnerBack)
    engine::DOMove(partner->transform, AtDepth(partnerBack->transform->position(), partner->transform->position().z),
                   swapTime)
        .SetEase(engine::Ease::InOutSine);
}

// SwapItemBack reads swapItem, so Reset must follow it. The local position is set after the
// reparenting because it is relative to the restored cell.
void Item::OnCompleteSwapBack() {
  SwapItemBack();
  transform->SetLocalPosition({0, 0, 9});
  Reset();
  if (BoardBase* b = Board()) b->swapLock = false;
}

// The partner's flag is cleared through swapItem, so that has to happen before the reference is
// dropped.
void Item::Reset() {
  swapping = false;
  if (swapItem) swapItem->swapping = false;
  drag = false;
  swapDirection = Vector3::zero();
  neighborNode.reset();
  swapItem.reset();
}

// Spreads the footcloth when exactly one of the two swapped cells has it; with both or neither,
// nothing changes.
void Item::FootclothSpreadBySwitch() {
  Node* a = node.get();
  Node* c = swapItem ? swapItem->node.get() : nullptr;
  if (!a || !c) return;
  const bool fa = static_cast<bool>(a->footcloth), fc = static_cast<bool>(c->footcloth);
  if (fa == fc) return;
  Node* bare = fa ? c : a;
  auto t = engine::Resources::Load<engine::Template>("Prefabs/Items/footcloth");
  engine::GameObject* go = t ? engine::Instantiate(t, bare->transform) : engine::GameObject::Create("footcloth", bare->transform);
  go->transform->SetLocalPosition({0, 0, 0});
  if (auto* r = go->GetComponent<engine::SpriteRenderer>()) r->sortingOrder = 1;
  Footcloth* f = go->GetComponent<Footcloth>();
  // An object created without the template, or from one lacking the component, gets its Footcloth
  // here.
  if (!f) f = go->AddComponent<Footcloth>();
  bare->footcloth = f;
  if (BoardBase* b = Board()) {
    for (GameTarget& g : b->GameTargets())
      if (g.type == GameTargetType::Footcloth) {
        // Only the first footcloth target is counted down, and never below zero: 5 becomes 4, 0
        // stays 0.
        if (g.amount > 0) --g.amount;
        break;
      }
    b->UpdateTargetAmount();
  }
}

// True when none of the four direct neighbours holds a movable piece. Bars between the cells are
// not considered, and a piece without a cell also gives true.
bool Item::CanSingleClick() const {
  Node* n = node.get();
  if (!n) return true;
  for (Node* c : {n->BottomNeighbor(), n->leftNeighbor(), n->TopNeighbor(), n->RightNeighbor()})
    if (c && c->item && c->item->Movable()) return false;
  return true;
}

void Item::OnClick() {
  if (!IsColOrRowBreaker() && !IsBombBreaker()) return;
  // A piece already on its way out (or mid-swap) is not paid for again.
  if (destroying || swapping) return;
  BoardBase* b = Board();
  if (b) {
    b->SetNextHintTime();
    b->StopHintAnim();
    b->SpendMove();
  }
  // The bomb goes off now, hitting its neighbours, and leaves its second blast behind.
  Destroy(false, true);
  if (IsBombBreaker()) SetToSecondBomb();
  if (b) b->FindMatches();
}

// Marks a bomb for its second blast at most once, and not while its cell is locked or oil is
// involved. From then on CanSwap refuses the piece.
void Item::SetToSecondBomb() {
  if (!IsBombBreaker() || isSecondBomb || !Destroyable()) return;
  if (!node || CellHasLock() || CellHasOil() || movableOil) return;
  next = type;  // no sound
  isSecondBomb = true;
}

}  // namespace game
