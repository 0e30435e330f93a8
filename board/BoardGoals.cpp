// Goal collection in its direct form (every count lands at once, without the flights to the
// goal bar), the completion tests and the level end without its bonus phase.
#include <algorithm>

#include "board/Board.h"
#include "core/AudioManager.h"
#include "core/ParticleManager.h"
#include "core/ResourceManager.h"
#include "platform/AndroidSDKManager.h"
#include "board/BoardHelpers.h"
#include "core/NotYet.h"
#include "core/Yielders.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "level/LevelLoader.h"
#include "level/Node.h"
#include "level/Overlays.h"
#include "pieces/Item.h"

namespace game {

namespace {

bool Complete(const std::vector<GameTarget>& goals) {
  return std::none_of(goals.begin(), goals.end(), [](const GameTarget& g) { return g.amount > 0; });
}

// Whether the destroyed piece counts toward the goal (the goals CollectItem handles).
bool Takes(const GameTarget& g, const ItemBase& p) {
  const ItemType t = p.type;
  switch (g.type) {
    case GameTargetType::Cookie:
      return p.color == g.color && (p.IsCookie() || p.IsColOrRowBreaker() || p.IsBombBreaker() || p.IsEgg() ||
                                    p.IsTimebomb());
    case GameTargetType::Stone: return t == ItemType::Stone1Layer;
    case GameTargetType::HardStone: return t == ItemType::HardStone && p.layerNumber == 0;
    case GameTargetType::MoveStaticStone: return t == ItemType::MoveStaticStone1;
    case GameTargetType::Coconut: return t == ItemType::Coconut1Layer;
    case GameTargetType::Chocolate: return p.IsChocolate() && p.layerNumber == 1;
    case GameTargetType::Firefly: return p.IsFireflyBox();
    case GameTargetType::Bomb: return p.IsBombBreaker();
    case GameTargetType::Line: return p.IsColOrRowBreaker();
    case GameTargetType::Same: return p.IsCookieRainbow();
    default: return false;
  }
}

}  // namespace

std::vector<GameTarget>& Board::GameTargets() { return *LevelLoader::Instance().gameTargetData; }

void Board::CollectItem(ItemBase* item) {
  if (!item) return;
  // The last goal in list order that takes the piece; an open goal before a met one.
  GameTarget* chosen = nullptr;
  GameTarget* chosenOpen = nullptr;
  for (GameTarget& g : GameTargets()) {
    if (!Takes(g, *item)) continue;
    chosen = &g;
    if (g.amount > 0) chosenOpen = &g;
  }
  if (chosenOpen) chosen = chosenOpen;
  if (!chosen) return;
  if (chosen->amount > 0) chosen->amount -= 1;
  UpdateTargetAmount();
}

void Board::CollectJelly(Jelly* jelly) {
  LevelLoader& level = LevelLoader::Instance();
  for (GameTarget& g : GameTargets()) {
    if (g.type == GameTargetType::Bear) {
      if (level.bearLayerData.empty()) break;
      NotYet("bear flights");
      continue;
    }
    if (g.type == GameTargetType::Jelly && jelly && jelly->type == JellyType::Jelly1 && g.amount > 0) {
      g.amount -= 1;
      UpdateTargetAmount();
    }
  }
}

void Board::CollectLock(Lock* lock) {
  if (!lock || lock->type != LockType::Lock1) return;
  for (GameTarget& g : GameTargets())
    if (g.type == GameTargetType::Lock && g.amount > 0) {
      g.amount -= 1;
      UpdateTargetAmount();
    }
}

void Board::CollectOil(Oil* oil) {
  for (GameTarget& g : GameTargets()) {
    if (g.type != GameTargetType::Oil || !oil || oil->type != OilType::Oil1) continue;
    if (g.amount > 0) g.amount -= 1;
    UpdateTargetAmount();
    if (IsLevelComplete()) RepeatFindMatches(0.5f);
  }
  UpdateTargetAmount();
}

// The collectables at an exit (or in the bottom row) are taken and counted at once, without
// the flight of their sprite to the goal bar.
bool Board::CollectCollectable() {
  LevelLoader& level = LevelLoader::Instance();
  bool hasCat = false;
  for (const GameTarget& g : GameTargets())
    if (g.type == GameTargetType::Cat) hasCat = true;
  if (!hasCat) return false;
  std::vector<std::pair<ItemBase*, GameTarget*>> taken;
  for (ItemBase* p : GetListItem()) {
    if (!p || !p->IsCollectable() || p->dropping || p->swapping || !p->node) continue;
    const Node* n = p->node.get();
    bool atExit = false;
    if (!level.mapExitData.empty()) {
      for (const GridPos& e : level.mapExitData) atExit = atExit || (e.row == n->i && e.column == n->j);
    } else {
      atExit = n->i == level.row - 1;
    }
    if (!atExit) continue;
    for (GameTarget& g : GameTargets())
      if (g.type == GameTargetType::Cat && g.color == p->color && !p->destroying) {
        taken.emplace_back(p, &g);
        ToItem(p)->Destroy(true, true);
      }
  }
  FindMatches();
  if (taken.empty()) return false;
  for (auto& [piece, goal] : taken) {
    AudioMgr::GetInstance()->PlaySound("Sound/sound_clear_collectable");
    ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_collect", piece->transform->position(), nullptr, -1);
    if (goal->amount > 0) {
      goal->amount -= 1;
      if (IsLevelComplete()) RepeatFindMatches(0);
    }
    UpdateTargetAmount();
  }
  return true;
}

void Board::RepeatFindMatches(float delay) {
  matchCount = 0;
  findMatchesRepeating = true;
  InvokeRepeating("FindMatches", delay, 0.5f);
}

void Board::UpdateTargetAmount() {
  if (targetUI) targetUI->UpdateTargetAmount();
}

bool Board::IsLevelComplete() { return Complete(*LevelLoader::Instance().gameTargetData); }

bool Board::IsTargetsComplete() {
  if (!gameTargets_) gameTargets_ = &GameTargets();
  return Complete(*gameTargets_);
}

bool Board::IsAllTargetComplete() { return Complete(GameTargets()); }

// ---- level end

void Board::OnLevelComplete() {
  // Once only: the win pays once, and a later check or cascade never starts it again.
  if (state != GameState::WaitUserSwap && state != GameState::NoMatchesRegenerate) return;
  StartCoroutine(LevelComplete());
}

void Board::OnLevelFailed() {
  if (state != GameState::WaitUserSwap && state != GameState::NoMatchesRegenerate) return;
  StartCoroutine(LevelFailed());
}

// Stand-in for the win sequence: the bonus phase's state while the board comes to rest (the
// drop motion runs only in the playing states), then the win as the bonus phase ends it.
engine::Routine Board::LevelComplete() {
  stopTimer = true;
  state = GameState::BonusTime;
  NotYet("bonus phase");
  while (DestroyingItem() > 0) co_await Wait(0.1f);
  co_await engine::EndOfFrame();
  while (DroppingItem() > 0) co_await Wait(0.1f);
  co_await engine::EndOfFrame();
  co_await Wait(0.5f);
  state = GameState::GameWin;
  co_await Wait(0.5f);
  if (winUI) winUI->Show();
}

engine::Routine Board::LevelFailed() {
  state = GameState::GameFailed;
  co_await Wait(0.5f);
  swapLock = false;
  if (outofmoveUI) outofmoveUI->Show();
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

}  // namespace game
