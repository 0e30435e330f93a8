// The move search (a rainbow and its partner, then a breaker to click, then the colour
// patterns), the idle hint that shakes the move's pieces, the no-move check and the reshuffle
// of a board without a move.
#include <algorithm>

#include "board/Board.h"
#include "board/BoardHelpers.h"
#include "core/AudioManager.h"
#include "core/ParticleManager.h"
#include "core/ResMgr.h"
#include "core/SpineManager.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "level/Node.h"
#include "level/Overlays.h"
#include "pieces/Item.h"

namespace game {

using engine::Ref;

// ---- the move search

void Board::TakeMovePicture() {
  // The picture, firstBreaker_ and anyRainbow_ are rebuilt on every call, so each search has to
  // call this first; old values would describe pieces that have since moved or gone.
  const int rows = Row(), columns = Column();
  moveSearch_.Begin(rows, columns);
  firstBreaker_ = -1;
  anyRainbow_ = false;
  const int cells = std::min(static_cast<int>(nodes.size()), rows * columns);
  for (int index = 0; index < cells; ++index) {
    const Node* n = nodes[static_cast<size_t>(index)];
    const ItemBase* p = n->item.get();
    if (!p) continue;  // bars only matter beside a piece
    MoveSearch::Cell c;
    c.movable = p->Movable();
    // A move-static stone moves but is never swapped: a "move" through it could not be made.
    c.swappable = !p->IsMoveStaticStone();
    c.movingOil = static_cast<bool>(p->movableOil);
    // A piece that cannot match is entered with colour 0, whatever colour it carries.
    c.color = p->Matchable() ? p->color : 0;
    c.topBar = n->topBar;
    c.bottomBar = n->bottomBar;
    c.leftBar = n->leftBar;
    c.rightBar = n->rightBar;
    moveSearch_.Set(n->i, n->j, c);
    if (c.movable && p->IsCookieRainbow()) anyRainbow_ = true;
    // The first breaker in node order wins, and only one that can be used where it stands:
    // movable, with no oil, moving oil or lock on its cell.
    if (firstBreaker_ < 0 && c.movable && !c.movingOil && (p->IsBombBreaker() || p->IsColOrRowBreaker()) && !n->oil &&
        !n->lockScript)
      firstBreaker_ = index;
  }
}

// Appends the rainbow and then its partner to hintItems, stopping at the first pair that CanSwap
// accepts. It does not clear the list; the callers do that beforehand.
bool Board::RainbowMove() {
  for (Node* n : nodes) {
    ItemBase* r = n->item.get();
    if (!r || !r->IsCookieRainbow() || !r->Movable()) continue;
    for (Node* o : {n->leftNeighbor(), n->TopNeighbor(), n->RightNeighbor(), n->BottomNeighbor()}) {
      ItemBase* p = o ? o->item.get() : nullptr;
      if (!p || !p->Movable() || !(p->Matchable() || p->IsCookieRainbow()) || !CanSwap(r, p)) continue;
      hintItems.emplace_back(r);
      hintItems.emplace_back(p);
      return true;
    }
  }
  return false;
}

void Board::AddHintCell(int row, int column) {
  if (Node* n = GetNode(row, column))
    if (ItemBase* p = n->item.get()) hintItems.emplace_back(p);
}

bool Board::GetHintByRainbow() {
  // The shake has to stop before the list is cleared: StopHintAnim finds the shaking pieces
  // through hintItems, and with the list emptied first they would go on shaking.
  StopHintAnim();
  hintItems.clear();
  TakeMovePicture();
  return anyRainbow_ && RainbowMove();
}

bool Board::GetHintByColRowBomb() {
  StopHintAnim();
  hintItems.clear();
  TakeMovePicture();
  if (firstBreaker_ < 0) return false;
  // The item is there: TakeMovePicture, run just above, records only cells that hold a piece.
  hintItems.emplace_back(nodes[static_cast<size_t>(firstBreaker_)]->item.get());
  return true;
}

bool Board::GetHintByColor() {
  StopHintAnim();
  hintItems.clear();
  TakeMovePicture();
  MoveSearch::Hint found;
  if (!moveSearch_.FindColorMove(found)) return false;
  for (int k = 0; k < found.count; ++k) AddHintCell(found.cells[k].first, found.cells[k].second);
  return true;
}

// Besides answering, this stops a running shake and leaves the move's pieces in hintItems for
// PlayHintAnim; on false the list is empty. The first kind found wins, so a board with both a
// rainbow pair and a breaker hints the pair.
bool Board::HasPossibleMove() {
  StopHintAnim();
  hintItems.clear();
  TakeMovePicture();
  if (anyRainbow_ && RainbowMove()) return true;
  if (firstBreaker_ >= 0) {
    hintItems.emplace_back(nodes[static_cast<size_t>(firstBreaker_)]->item.get());
    return true;
  }
  MoveSearch::Hint found;
  if (!moveSearch_.FindColorMove(found)) return false;
  for (int k = 0; k < found.count; ++k) AddHintCell(found.cells[k].first, found.cells[k].second);
  return true;
}

void Board::CheckHintNode(Node* node, int color, bool needMove) {
  ItemBase* p = node ? node->item.get() : nullptr;
  if (!p || p->color != color || (needMove && !p->Movable()) || !p->Matchable()) return;
  hintItems.emplace_back(p);
}

// ---- the idle hint

void Board::PlayHintAnim() {
  if (!playingHintAnim) {
    // Found in this frame, shaken from the next; without a move the search runs again then.
    if (HasPossibleMove()) playingHintAnim = true;
    return;
  }
  for (const ItemRef& ref : hintItems) {
    Item* p = ToItem(ref.get());
    if (!p) continue;
    // The animator is looked up once and cached on the piece; a piece without one gets it here, at
    // its first hint.
    if (!p->m_Animator) {
      engine::Animator* a = p->GetComponent<engine::Animator>();
      if (!a) {
        a = p->gameObject->AddComponent<engine::Animator>();
        a->SetController(ResMgr::GetInstance()->LoadAssetSync<engine::AnimatorController>("Animations/col0"));
      }
      p->m_Animator = a;
    }
    p->m_Animator->StopPlayback();
    p->m_Animator->CrossFade("HintShake", 0);
  }
}

void Board::StopHintAnim() {
  for (const ItemRef& ref : hintItems) {
    ItemBase* p = ref.get();
    // Only a piece still in the shake is reset, so another animation that has started since is not
    // cut short.
    if (!p || !p->m_Animator || p->m_Animator->currentStateName() != "HintShake") continue;
    // Back to rest, scale and all.
    p->m_Animator->CrossFade("Idle", 0);
    p->m_Animator->RestorePose();
  }
}

void Board::SetNextHintTime() {
  // Clearing the flag makes the next PlayHintAnim search again instead of shaking pieces found on
  // an earlier board.
  playingHintAnim = false;
  nextHintTime = engine::Time::time + hintInterval;
}

// ---- the no-move check

void Board::Hint() { StartCoroutine(CheckHint()); }

engine::Routine Board::CheckHint() {
  // At most one check runs.
  if (hintCall) co_return;
  // Set before the first wait, so that a call arriving during the waits returns at once; it is
  // released only at the very end.
  hintCall = true;
  co_await Wait(hintDelay);
  while (swapLock) co_await Wait(hintDelay);
  co_await Wait(0.2f);
  while (state == GameState::NoMatchesRegenerate) co_await Wait(1.0f);
  // The board is searched only after the swap lock and any running reshuffle have ended. The
  // search comes first in the test, so hintItems is refreshed even when the state forbids a
  // reshuffle.
  if (!HasPossibleMove() && state == GameState::WaitUserSwap) NoMatchesRegenerateGuard();
  hintCall = false;
}

// ---- the reshuffle

bool Board::Reshufflable(const ItemBase* p) const {
  // Pieces that fail this test keep their cells through the reshuffle. A null piece fails too, so
  // callers may pass an empty cell's item.
  return p && p->Movable() && !p->IsCoconut() && !p->IsCollectable() && !p->IsTimebomb() && !p->IsCookieRainbow() &&
         !p->IsBreaker() && !p->IsMonster() && !p->IsEgg() && !p->IsMoveStaticStone();
}

bool Board::CanPlantBomb(const Node* n) const {
  if (!n || !n->CanStoreItem()) return false;
  const ItemBase* p = n->item.get();
  // A blocker turned into a bomb would be lost to its goal; a covered bomb could not be set off.
  return !p || (p->IsCookie() && !n->lockScript && !n->oil && !p->movableOil);
}

// A refused call is dropped, not queued: another reshuffle needs a new call, such as the one from
// CheckHint or from the turn end.
void Board::NoMatchesRegenerateGuard() {
  if (!noMoveReshuffle || FlyingItem() > 0 || inRainbowDestroy || inMagicCharging) return;
  bool moving = false, anyToShuffle = false, anyToPlant = false;
  for (Node* n : nodes) {
    ItemBase* p = n->item.get();
    if (p && (p->dropping || p->destroying || p->swapping)) moving = true;
    anyToShuffle = anyToShuffle || Reshufflable(p);
    anyToPlant = anyToPlant || CanPlantBomb(n);
  }
  if (moving) {
    engine::Log::Info("Can't Regenerate Because There some item dropping");
    return;
  }
  if (state != GameState::WaitUserSwap) return;
  if (!anyToShuffle && !anyToPlant) {
    // Reshuffling would change nothing, and the check after it would start it again.
    engine::Log::Warning("No move and nothing to reshuffle: the board stays as it is");
    return;
  }
  // Changed before the coroutine starts: further calls then fail the WaitUserSwap test above, and
  // CheckHint holds back until the state changes again.
  state = GameState::NoMatchesRegenerate;
  for (auto& marker : map_exit_symbols)
    if (marker) marker->SetActive(false);
  AudioMgr::GetInstance()->PlaySound("Sound/word_shuffling");
  if (tipWordUI) tipWordUI->Show("Textures/word/word_shuffing", 0);
  StartCoroutine(NoMatchesRegenerate([this] {
    // The state goes back before the new pass is asked for, because TurnEnd does its checks only
    // in WaitUserSwap.
    OnRegenerateBoardAnimComplete();
    FindMatches();
  }));
}

void Board::RemovePiece(Item* piece) {
  // The cell is emptied only if it still holds this piece, so a newer occupant is not lost.
  if (Node* n = piece->node.get(); n && n->item.get() == piece) n->item.reset();
  RemoveFrom(listDestroyingItem, piece);
  RemoveFrom(DroppingItemList, piece);
  if (piece->goSpineSprite)
    if (auto* pooled = piece->goSpineSprite->GetComponent<SpinePoolObject>()) pooled->Recircle();
  // The game object is destroyed directly, without Item::Destroy, after the piece has left both
  // lists that the board's polls count.
  engine::Destroy(piece->gameObject);
}

engine::Routine Board::NoMatchesRegenerate(std::function<void()> action) {
  const float now = engine::Time::time;
  // With the last reshuffle at 100 s, one at 107 s plants a bomb (7 < 10), while one at 112 s only
  // reshuffles.
  if (now - lastNoMatchTime < 10) {
    // A second reshuffle so soon: a bomb, which is always a move.
    std::vector<Node*> cells;
    for (Node* n : nodes)
      if (CanPlantBomb(n)) cells.push_back(n);
    if (!cells.empty()) {
      Node* n = cells[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(cells.size())))];
      // The old piece leaves first, so the bomb is generated into an empty cell.
      if (Item* p = ToItem(n->item.get())) RemovePiece(p);
      n->GenerateItem(ItemType::Cookie1BombBreaker);
    }
  }
  lastNoMatchTime = now;

  std::vector<Ref<Node>> cells;
  for (Node* n : nodes) {
    Item* p = ToItem(n->item.get());
    if (!Reshufflable(p)) continue;
    cells.emplace_back(n);
    // The piece may be destroyed by something else before the tween ends; the reference then turns
    // empty and the callback does nothing.
    Ref<Item> ref(p);
    engine::DOScale(p->transform, 0.0f, 0.8f).SetEase(engine::Ease::InBack).OnComplete([this, ref] {
      if (ref) RemovePiece(ref.get());
    });
  }
  co_await Wait(0.3f);
  // The bursts come 0.3 s into the 0.8 s shrink, while the pieces still exist to give colour and
  // place; colour 3 uses effect f2.
  for (auto& n : cells) {
    ItemBase* p = n ? n->item.get() : nullptr;
    if (p && p->IsCookie())
      ParticleManager::Instance()->SpawnParticle("Effects/hd/effect_destroy_f" + std::to_string(p->color - 1),
                                                 p->transform->position(), nullptr, -2);
  }
  // The two waits make 0.85 s, just past the 0.8 s shrink that empties the cells. With a shorter
  // wait the refill would skip cells still holding a shrinking piece, and they would then stay
  // empty.
  co_await Wait(0.55f);
  for (auto& n : cells)
    if (n && !n->item)
      if (ItemBase* p = n->GenerateItem()) p->showSpawnAnim = true;
  co_await Wait(0.35f);
  // Runs about 1.2 s after the start (0.3 + 0.55 + 0.35), giving the new pieces time to appear
  // before matching resumes.
  if (action) action();
}

void Board::OnRegenerateBoardAnimComplete() {
  // A level that ended meanwhile stays ended.
  if (state == GameState::NoMatchesRegenerate) state = GameState::WaitUserSwap;
  // The new board is checked as well: if it has no move either, a reshuffle within 10 s of the
  // last one plants a bomb.
  StartCoroutine(CheckHint());
  for (auto& marker : map_exit_symbols)
    if (marker) marker->SetActive(true);
}

}  // namespace game
