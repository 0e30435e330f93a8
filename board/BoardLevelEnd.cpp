// The level end: the completion word, the bonus phase that turns the moves (or seconds) left
// into breakers and fires every special piece for coins, the win panel, the failure path, the
// stars written to the player record and the debug pass.
#include <algorithm>

#include "board/Board.h"
#include "board/BoardHelpers.h"
#include "core/AudioManager.h"
#include "core/GameDataManager.h"
#include "engine/Random.h"
#include "level/LevelLoader.h"
#include "level/Node.h"
#include "level/Overlays.h"
#include "pieces/Item.h"

namespace game {

using engine::Ref;
using engine::Routine;
using engine::Vector3;

namespace {

bool IsSpecial(const ItemBase* p) { return p->IsColOrRowBreaker() || p->IsBombBreaker() || p->IsCookieRainbow(); }

}  // namespace

void Board::OnLevelComplete() {
  // Once only: the win pays once, and a later check, cascade or reshuffle never starts it again.
  if (winStarted_ || (state != GameState::WaitUserSwap && state != GameState::NoMatchesRegenerate)) return;
  winStarted_ = true;
  StartCoroutine(LevelComplete());
}

void Board::OnLevelFailed() {
  if (winStarted_ || (state != GameState::WaitUserSwap && state != GameState::NoMatchesRegenerate)) return;
  StartCoroutine(LevelFailed());
}

Routine Board::LevelComplete() {
  Pending pending(this);
  bool specials = false;
  for (Node* n : nodes)
    if (n && n->CanStoreItem())
      if (ItemBase* p = n->item.get(); p && IsSpecial(p)) specials = true;
  // Moves below 0 (never merely 0) and nothing left to fire: straight to the win panel.
  if (MoveLeft() < 0 && !specials) {
    state = GameState::GameWin;
    co_await Wait(1.5f);
    if (winUI) winUI->Show();
    co_return;
  }
  stopTimer = true;
  state = GameState::BonusTime;
  LevelLoader::Instance().ColorCount = 6;
  if (tipWordUI) tipWordUI->Show("Textures/word/word_complete", 0);
  AudioMgr::GetInstance()->PlaySound("Sound/word_missioncompleted");
  co_await Wait(2.5f);
  co_await BonusTime();
}

Routine Board::BonusTime() {
  if (targetUI) targetUI->Hide();
  co_await Wait(0.5f);
  if (topUI) topUI->ShowCoin();
  const int left = timeMode ? TimeLeft() : MoveLeft();
  if (left >= 1) {
    // Every move (or second) left leaves a breaker where a plain piece goes.
    std::vector<Ref<Item>> chosen;
    for (Item* p : GetRandomCookies(left)) chosen.emplace_back(p);
    for (auto& ref : chosen) {
      Item* p = ref.get();
      if (!p) continue;
      p->SetRandomCookieBreakerNextType();
      if (timeMode) {
        SetTimeLeft(TimeLeft() - 1);
        if (topUI) topUI->UpdateTime(timeLeft);
      } else {
        SetMoveLeft(MoveLeft() - 1);
      }
      p->Destroy(false, true);
      co_await Wait(0.1f);
    }
  }
  co_await Wait(0.35f);

  std::vector<ItemRef> specials;
  for (Item* p : GetAllDestroyableSpecialItems()) specials.emplace_back(p);
  while (!specials.empty()) {
    while (!specials.empty()) {
      const int k = engine::Random::Range(0, static_cast<int>(specials.size()));
      Item* p = ToItem(specials[static_cast<size_t>(k)].get());
      if (!p) {
        specials.erase(specials.begin() + k);
        continue;
      }
      const Vector3 at = p->transform->position();
      Node* cell = p->node.get();
      const bool free = cell && !cell->oil && !cell->lockScript && !p->movableOil;
      specials.erase(specials.begin() + k);
      if (p->IsCookieRainbow() && free) {
        Ref<Item> rainbow(p);
        co_await Wait(0.25f);
        // A rainbow fired alone lowers the flag when it closes; one that cannot start again
        // never raised it.
        if (Item* r = rainbow.get(); r && !r->rainbowDestroying) {
          inRainbowDestroy = true;
          RainbowWithNothing(r);
        }
        for (PollLimit limit("bonus phase: rainbow"); inRainbowDestroy && limit.Holds();) co_await Wait(0.6f);
      } else {
        p->Destroy(false, true);
        co_await Wait(0.05f);
      }
      StartCoroutine(CoinFlight(at));
    }
    // What the fired pieces left falls and refills with the bonus phase's plain pieces.
    GenerateNewItem();
    co_await Wait(0.02f);
    Fill();
    co_await Wait(0.02f);
    for (PollLimit limit("bonus phase: refill"); DroppingItem() > 0 && limit.Holds();) {
      GenerateNewItem();
      co_await Wait(0.02f);
      Fill();
      co_await Wait(0.02f);
    }
    co_await Wait(0.02f);
    swapLock = true;
    co_await DestroyMatches();
    for (Item* p : GetAllDestroyableSpecialItems()) specials.emplace_back(p);
  }

  for (PollLimit limit("bonus phase: pieces being destroyed"); DestroyingItem() > 0 && limit.Holds();) co_await Wait(0.1f);
  co_await engine::EndOfFrame();
  for (PollLimit limit("bonus phase: pieces falling"); DroppingItem() > 0 && limit.Holds();) co_await Wait(0.1f);
  co_await engine::EndOfFrame();
  // Every coin lands before the win panel adds them up.
  for (PollLimit limit("bonus phase: coins in flight"); coinFlights > 0 && limit.Holds();) co_await Wait(0.1f);
  co_await Wait(0.5f);
  state = GameState::GameWin;
  co_await Wait(0.5f);
  if (winUI) winUI->Show();
}

std::vector<Item*> Board::GetRandomCookies(int n) {
  // A piece whose hit an overlay would take, or that is already going or bound to become a
  // special piece, would spend the move and leave no breaker now.
  std::vector<Item*> candidates;
  for (Node* c : nodes) {
    Item* p = c ? ToItem(c->item.get()) : nullptr;
    if (p && p->IsCookie() && !p->HasUpperLayer() && !p->destroying && p->next == ItemType::None) candidates.push_back(p);
  }
  std::vector<Item*> out;
  while (static_cast<int>(out.size()) < n && !candidates.empty()) {
    const int k = engine::Random::Range(0, static_cast<int>(candidates.size()));
    out.push_back(candidates[static_cast<size_t>(k)]);
    candidates.erase(candidates.begin() + k);
  }
  return out;
}

std::vector<Item*> Board::GetAllDestroyableSpecialItems() {
  std::vector<Item*> out;
  for (Node* c : nodes) {
    Item* p = c ? ToItem(c->item.get()) : nullptr;
    if (p && !c->lockScript && IsSpecial(p)) out.push_back(p);
  }
  return out;
}

bool Board::HasItemCanFill() {
  for (Node* n : nodes) {
    ItemBase* base = n ? n->item.get() : nullptr;
    if (!base || !base->Movable()) continue;
    Node* next = ToItem(base)->GetNextNodeContainer();
    if (next && next->CanStoreItem()) return true;
  }
  return false;
}

Routine Board::LevelFailed() {
  state = GameState::GameFailed;
  co_await Wait(0.5f);
  swapLock = false;
  if (outofmoveUI) outofmoveUI->Show();
}

void Board::WriteLevelStarToData() {
  GameDataManager* record = GameDataManager::Instance();
  if (!record) return;
  const int level = LevelLoader::Instance().level;
  if (level < 1) return;
  if (!record->LevelStarList() || record->LevelStarList()->empty())
    record->SetLevelStarList(std::vector<int>(static_cast<size_t>(std::max(record->totalLevelNum, 0)), 0));
  std::vector<int>& stars = *record->gameData.levelStarList;
  if (static_cast<int>(stars.size()) < level) stars.resize(static_cast<size_t>(level), 0);
  int& stored = stars[static_cast<size_t>(level - 1)];
  if (stored >= star) return;
  auto& task = record->PlayerStarTaskData();
  if (!task) task = PlayerStarTaskData{};
  task->currentStar += star - stored;
  stored = star;
}

void Board::OneKeyPassGame() {
  stopTimer = true;
  state = GameState::GameWin;
  winStarted_ = true;
  star = 3;
  if (winUI) winUI->Show();
}

}  // namespace game
