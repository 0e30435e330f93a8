// The match cascade: group collection in the fixed order of kinds (five in a line, L/T, four
// in a line, plain), the clearing with its special pieces, the refill loop and the turn end;
// and the two short passes after a special swap and after a landing.
#include <algorithm>

#include "board/Board.h"
#include "core/AudioManager.h"
#include "core/ParticleManager.h"
#include "core/ResourceManager.h"
#include "platform/AndroidSDKManager.h"
#include "board/BoardHelpers.h"
#include "core/Yielders.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "level/LevelLoader.h"
#include "level/Node.h"
#include "pieces/Item.h"

namespace game {

using engine::Ref;
using engine::Routine;
using engine::Vector3;

namespace {

// The cell's finders hand back a list (or a pointer to one that may be missing).
const Node::ItemList* AsList(const Node::ItemList& l) { return &l; }
template <class T>
const Node::ItemList* AsList(const std::optional<T>& l) {
  return l ? &*l : nullptr;
}

std::vector<Item*> ToItems(const Node::ItemList* l) {
  std::vector<Item*> out;
  if (!l) return out;
  out.reserve(l->size());
  for (ItemBase* b : *l) out.push_back(ToItem(b));
  return out;
}

enum GroupKind { kSame = 0, kBomb = 1, kColRow = 2 };

// The crossing of an L or T: the first row (in the group's order) that holds two or more of
// its pieces, and the first such column.
Item* BombCombineCenter(const std::vector<Item*>& group) {
  int row = -1, column = -1;
  for (Item* p : group) {
    if (!p->node) continue;
    const int r = p->node->i, c = p->node->j;
    if (row < 0 && std::count_if(group.begin(), group.end(), [r](Item* q) { return q->node && q->node->i == r; }) >= 2)
      row = r;
    if (column < 0 && std::count_if(group.begin(), group.end(), [c](Item* q) { return q->node && q->node->j == c; }) >= 2)
      column = c;
  }
  for (Item* p : group)
    if (p->node && p->node->i == row && p->node->j == column) return p;
  return group.front();
}

}  // namespace

std::vector<std::vector<Item*>> Board::GetMatches(FindDirection direction, int matches) {
  std::vector<std::vector<Item*>> out;
  for (Node* n : nodes) {
    if (!n) continue;
    auto found = n->FindMatches(direction, matches);
    const Node::ItemList* l = AsList(found);
    if (l && static_cast<int>(l->size()) >= matches) out.push_back(ToItems(l));
  }
  return out;
}

void Board::SetItemsToBeCombine(const std::vector<Item*>& items) {
  for (Item* p : items) p->toBeCombine = true;
}

Board::MatchGroups Board::CollectGroups(bool skipFreshFives) {
  MatchGroups g;
  const float now = engine::Time::realtimeSinceStartup;
  for (Node* n : nodes) {
    if (!n->CanGoToMatching()) continue;
    auto found = n->GetMatchesSame();
    std::vector<Item*> group = ToItems(AsList(found));
    if (group.empty()) continue;
    // A five that holds a piece landed a moment ago is left to the later sweeps of this pass.
    if (skipFreshFives &&
        std::any_of(group.begin(), group.end(), [now](Item* p) { return now - p->lastDropOverTime < 0.1f; }))
      continue;
    SetItemsToBeCombine(group);
    g.same.push_back(std::move(group));
    g.special = true;
  }
  for (Node* n : nodes) {
    if (!n->CanGoToMatching()) continue;
    auto found = n->GetMatchesBomb();
    std::vector<Item*> group = ToItems(AsList(found));
    if (group.empty()) continue;
    SetItemsToBeCombine(group);
    g.bomb.push_back(std::move(group));
    g.special = true;
  }
  for (Node* n : nodes) {
    if (!n->CanGoToMatching()) continue;
    auto found = n->GetMatchesColRow();
    std::vector<Item*> group = ToItems(AsList(found));
    if (group.empty()) continue;
    SetItemsToBeCombine(group);
    g.colRow.push_back(std::move(group));
    g.special = true;
  }
  for (Node* n : nodes) {
    if (!n->CanGoToMatching()) continue;
    auto found = n->GetMatchesNormal();
    std::vector<Item*> group = ToItems(AsList(found));
    if (group.size() < 3) continue;
    for (Item* p : group) p->toBeDestroy = true;
    g.normal.push_back(std::move(group));
  }
  return g;
}

void Board::ClearGroups(const MatchGroups& g, bool charge) {
  for (const auto& group : g.same) ClearSpecialGroup(group, kSame, charge);
  for (const auto& group : g.bomb) ClearSpecialGroup(group, kBomb, charge);
  for (const auto& group : g.colRow) ClearSpecialGroup(group, kColRow, charge);
  for (const auto& group : g.normal) ClearNormalGroup(group);
}

void Board::ClearSpecialGroup(const std::vector<Item*>& group, int kind, bool charge) {
  if (group.empty()) return;
  const int n = static_cast<int>(group.size());
  FootclothProgressInFindMatches(group);

  Item* chosen = nullptr;
  for (Item* p : group)
    if (p->Next() != ItemType::None) {
      chosen = p;
      break;
    }
  // A group whose special piece the player's swap fixed was charged to the meter then.
  const bool chargedAtSwap = chosen != nullptr;
  if (!chosen) {
    if (kind == kSame) {
      chosen = group[static_cast<size_t>((n - 1) / 2)];
      chosen->SetNext(ItemType::CookieRainbow);
    } else if (kind == kBomb) {
      chosen = BombCombineCenter(group);
      chosen->SetNext(chosen->GetBombBreaker(chosen->type));
    } else {
      chosen = group.front();
      for (Item* p : group)
        if (p->lastDropOverTime > chosen->lastDropOverTime) chosen = p;
      const Vector3 d = n >= 2 ? group[0]->transform->position() - group[1]->transform->position() : Vector3{};
      chosen->SetNext(chosen->GetColRowBreaker(chosen->type, {d.y, d.x, 0}));
    }
  }
  const Vector3 point = chosen->transform->position();
  for (Item* p : group) {
    p->DestroyByCombine(point, false);
    // The piece that carries the group's special keeps it: a bomb breaker taken into the
    // group would otherwise turn the new rainbow or line breaker into a second bomb.
    if (p != chosen) p->SetToSecondBomb();
  }
  GiftboxCounterDown(point);
  AddScore(n * n);
  if (charge && !chargedAtSwap) AddChargePoint(n * n, point);
}

void Board::ClearNormalGroup(const std::vector<Item*>& group) {
  if (group.empty()) return;
  const int n = static_cast<int>(group.size());
  FootclothProgressInFindMatches(group);
  for (Item* p : group)
    if (p->IsBombBreaker()) p->SetToSecondBomb();
  for (Item* p : group) p->Destroy(false, true);
  AddScore(n * n);
}

// ---- the cascade

Routine Board::DestroyMatches() {
  Pending pending(this);
  int combo = 0;
  for (PollLimit limit("cascade: magic meter reward"); inMagicCharging && limit.Holds();) co_await Wait(0.5f);
  for (;;) {
    co_await Wait(0.02f);
    MatchGroups g = CollectGroups(false);
    ClearGroups(g, true);
    AudioMgr::GetInstance()->PlaySoundCombo(combo);
    for (PollLimit limit("cascade: pieces in flight"); FlyingItem() > 0 && limit.Holds();) co_await Wait(0.02f);
    for (PollLimit limit("cascade: pieces being destroyed"); DestroyingItem() > 0 && limit.Holds();) co_await Wait(0.02f);
    co_await Wait(0.02f);
    if (g.special) co_await Wait(waitTime04);
    if (inBigCross) {
      co_await Wait(waitTime02);
      inBigCross = false;
    }
    GenerateNewItem();
    Fill();
    co_await Wait(0.02f);
    bool fell = false;
    for (PollLimit limit("cascade: pieces falling"); DroppingItem() > 0 && limit.Holds();) {
      fell = true;
      GenerateNewItem();
      Fill();
      co_await Wait(0.02f);
    }
    if (GetMatches(FindDirection::None, 3).empty()) break;
    // A line the pass could not take (pieces a rainbow holds) and nothing new that fell: the
    // sequence holding them starts its own pass when it lets go, so this one does not spin,
    // counting combos, until then.
    if (!g.Any() && !fell) break;
    ++combo;
  }
  co_await TurnEnd(combo);
}

Routine Board::TurnEnd(int combo) {
  matchCount += 1;
  if (matchCount >= 2) {
    matchCount -= 1;
    co_return;
  }
  if (state == GameState::WaitUserSwap) {
    while (WaitForRoadMove()) co_await Wait(0.02f);
    if (CanRoadMove()) {
      LockItemsInRoad();
      co_await Wait(0.02f);
      AudioMgr::GetInstance()->PlaySoundRoad();
      co_await RoadMove();
      // The pieces may still be sliding in; the roads' own pass waits a second at the most.
      const float moved = engine::Time::time;
      while (roadMoveItemCount > 0 && engine::Time::time - moved <= 1) co_await Wait(0.1f);
      FindMatches();
      co_await Wait(0.1f);
    }

    bool toTimebombs = false;
    if (timeMode) {
      if (TimeLeft() < 1) {
        stopTimer = true;
        if (IsLevelComplete()) {
          state = GameState::GameWin;
          co_await Wait(0.5f);
          if (winUI) winUI->Show();
          co_return;
        }
        state = GameState::GameFailed;
        co_await Wait(0.5f);
        swapLock = false;
        matchCount -= 1;
        if (outofmoveUI) outofmoveUI->ShowNoMoreTime();
        co_return;
      }
      if (IsLevelComplete()) {
        // The win sequence takes over: nothing else of this turn's end may still spread
        // chocolate or end the level another way.
        OnLevelComplete();
        roadMoveItemList.clear();
        matchCount -= 1;
        swapLock = false;
        co_return;
      }
      co_await Wait(0.5f);
      if (CanMoveMonster()) {
        co_await engine::EndOfFrame();
        FindMatches();
        co_await Wait(0.5f);
      }
    } else if (MoveLeft() < 1) {
      toTimebombs = true;
    } else if (CanMoveMonster()) {
      co_await MoveMonster();
      std::vector<Ref<Item>> arrived;
      for (Item* m : GetMonstersArriveTop()) arrived.emplace_back(m);
      // A level whose goals are all met is won, whatever reached the top in the same turn.
      if (!arrived.empty() && !IsLevelComplete()) {
        engine::Log::Info("GameOver! Monster Arrive Top!");
        state = GameState::GameFailed;
        co_await Wait(0.5f);
        for (auto& m : arrived)
          if (m) SendMonsterOff(m.get());
        SetMoveLeft(0);
        matchCount -= 1;
        swapLock = false;
        // The road's pieces are free again for the moves a continue buys.
        roadMoveItemList.clear();
        co_await Wait(0.5f);
        if (outofmoveUI) outofmoveUI->Show();
        co_return;
      }
      co_await Wait(0.02f);
      FindMatches();
      co_await Wait(0.5f);
    }

    if (!toTimebombs) {
      if (!HasPossibleMove()) {
        co_await Wait(1.0f);
        NoMatchesRegenerateGuard();
      }
      Hint();
      if (findMatchesCauseBySwap) {
        if (!destroyedChocolate) ChocolateSpread();
        destroyedChocolate = false;
      }
      findMatchesCauseBySwap = false;
    }

    if (std::vector<Item*> expired = CheckTimebombTimeOver(); !expired.empty() && !IsLevelComplete()) {
      state = GameState::GameFailed;
      SetTimeBombTimeOver(true);
      for (Item* bomb : expired) bomb->TimebombBomb();
      roadMoveItemList.clear();
      co_await Wait(0.09f);
      if (outofmoveUI) outofmoveUI->Show();
      matchCount -= 1;
      co_return;
    }

    if (combo >= 1 && engine::Time::time - timeLastShowComboWord > 6 && state == GameState::WaitUserSwap) {
      const char* word = nullptr;
      if (combo == 2) {
        AudioMgr::GetInstance()->PlaySound("Sound/word_amazing");
        word = "Textures/word/word_amaze";
      } else if (combo == 3) {
        AudioMgr::GetInstance()->PlaySound("Sound/word_exciting");
        word = "Textures/word/word_excited";
      } else if (combo >= 4) {
        AudioMgr::GetInstance()->PlaySound("Sound/word_incredible");
        word = "Textures/word/word_incredible";
      }
      if (word && tipWordUI) tipWordUI->Show(word, 0);
      timeLastShowComboWord = engine::Time::time;
    }
  }
  roadMoveItemList.clear();
  matchCount -= 1;
  swapLock = false;
}

void Board::FindMatchesAfterSwitch() { StartCoroutine(DestroyMatchesAfterSwitch()); }
void Board::FindMatchesAfterDrop() { StartCoroutine(DestroyMatchesAfterDrop()); }

Routine Board::DestroyMatchesAfterSwitch() {
  Pending pending(this);
  MatchGroups g = CollectGroups(false);
  ClearGroups(g, false);
  co_await engine::NextFrame();
}

Routine Board::DestroyMatchesAfterDrop() {
  Pending pending(this);
  co_await Wait(2.5f);
  MatchGroups g = CollectGroups(true);
  ClearGroups(g, true);
  if (g.Any()) FindMatches();
  co_await engine::NextFrame();
}

}  // namespace game
