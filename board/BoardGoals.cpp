// Goal collection in its direct form (every count lands at once, without the flights to the
// goal bar), the completion tests, the level end without its
// bonus phase, and the move search that the turn end and the hints use.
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
    if (IsLevelComplete()) {
      matchCount = 0;
      InvokeRepeating("FindMatches", 0.5f, 0.5f);
    }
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
      if (IsLevelComplete()) {
        matchCount = 0;
        InvokeRepeating("FindMatches", 0, 0.5f);
      }
    }
    UpdateTargetAmount();
  }
  return true;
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

// ---- the move search

void Board::CheckHintNode(Node* node, int color, bool needMove) {
  ItemBase* p = node ? node->item.get() : nullptr;
  if (!p || p->color != color || (needMove && !p->Movable()) || !p->Matchable()) return;
  hintItems.emplace_back(p);
}

bool Board::GetHintByRainbow() {
  hintItems.clear();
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

bool Board::GetHintByColRowBomb() {
  hintItems.clear();
  for (Node* n : nodes) {
    ItemBase* p = n->item.get();
    if (!p || !p->Movable() || !(p->IsBombBreaker() || p->IsColOrRowBreaker()) || p->movableOil) continue;
    if (n->oil || n->lockScript) continue;
    hintItems.emplace_back(p);
    return true;
  }
  return false;
}

bool Board::GetHintByColor() {
  struct Pattern {
    int mr, mc;        // the mover, relative to X
    int ar, ac, br, bc;  // the two others
    int edge;          // 0 top of mover, 1 bottom of mover, 2 right of X, 3 left of X, 4 top of X, 5 bottom of X
  };
  static const Pattern kPatterns[12] = {
      {1, 0, 0, -1, 0, -2, 0},  {-1, 0, 0, -1, 0, -2, 1}, {1, 0, 0, 1, 0, 2, 0},   {-1, 0, 0, 1, 0, 2, 1},
      {0, 1, -1, 0, -2, 0, 2},  {0, 1, 1, 0, 2, 0, 2},    {0, -1, -1, 0, -2, 0, 3}, {0, -1, 1, 0, 2, 0, 3},
      {0, -1, 0, 1, 0, 2, 3},   {0, 1, 0, -1, 0, -2, 2},  {-1, 0, 1, 0, 2, 0, 4},   {1, 0, -1, 0, -2, 0, 5},
  };
  const int rows = Row(), columns = Column();
  for (int k = 1; k <= 6; ++k)
    for (int c = 0; c < columns; ++c)
      for (int r = 0; r < rows; ++r) {
        Node* x = GetNode(r, c);
        ItemBase* xp = x ? x->item.get() : nullptr;
        if (!xp || !xp->Movable()) continue;
        for (const Pattern& p : kPatterns) {
          hintItems.clear();
          Node* mover = GetNode(r + p.mr, c + p.mc);
          CheckHintNode(mover, k, true);
          CheckHintNode(GetNode(r + p.ar, c + p.ac), k, false);
          CheckHintNode(GetNode(r + p.br, c + p.bc), k, false);
          if (hintItems.size() != 3) continue;
          bool edge = false;
          switch (p.edge) {
            case 0: edge = mover->topBar; break;
            case 1: edge = mover->bottomBar; break;
            case 2: edge = x->rightBar; break;
            case 3: edge = x->leftBar; break;
            case 4: edge = x->topBar; break;
            default: edge = x->bottomBar; break;
          }
          if (edge || xp->movableOil || mover->item->movableOil) continue;
          return true;
        }
        // Pattern 13: the mover completes a line through X.
        hintItems.clear();
        struct Side {
          Node* n;
          bool bar;
          bool horizontal;
        };
        const Side sides[4] = {{x->leftNeighbor(), x->leftBar, true},
                               {x->RightNeighbor(), x->rightBar, true},
                               {x->TopNeighbor(), x->topBar, false},
                               {x->BottomNeighbor(), x->bottomBar, false}};
        std::vector<const Side*> added;
        for (const Side& s : sides) {
          ItemBase* sp = s.n ? s.n->item.get() : nullptr;
          if (!sp || s.bar || !sp->Matchable() || sp->color != k || xp->movableOil || sp->movableOil) continue;
          added.push_back(&s);
        }
        auto movable = [](const Side* s) { return s->n->item && s->n->item->Movable(); };
        const int h = static_cast<int>(std::count_if(added.begin(), added.end(), [](const Side* s) { return s->horizontal; }));
        const int v = static_cast<int>(added.size()) - h;
        std::vector<const Side*> hint;
        if (added.size() == 3 && h == 1 && v == 2) {
          if (movable(added[0])) hint = {added[0], added[1], added[2]};
        } else if (added.size() == 3 && h == 2 && v == 1) {
          if (movable(added[2])) hint = {added[0], added[1], added[2]};
        } else if (added.size() == 4) {
          if (movable(added[0])) hint = {added[0], added[2], added[3]};
          else if (movable(added[1])) hint = {added[1], added[2], added[3]};
          else if (movable(added[2])) hint = {added[0], added[1], added[2]};
          else if (movable(added[3])) hint = {added[0], added[1], added[3]};
        }
        if (!hint.empty()) {
          for (const Side* s : hint) hintItems.emplace_back(s->n->item.get());
          return true;
        }
      }
  hintItems.clear();
  return false;
}

bool Board::HasPossibleMove() { return GetHintByRainbow() || GetHintByColRowBomb() || GetHintByColor(); }

void Board::PlayHintAnim() {
  if (playingHintAnim) return;
  NotYet("hint shake");
  hintItems.clear();
  if (HasPossibleMove()) playingHintAnim = true;
}

void Board::StopHintAnim() {}

void Board::SetNextHintTime() {
  playingHintAnim = false;
  nextHintTime = engine::Time::time + hintInterval;
}

void Board::Hint() { StartCoroutine(CheckHint()); }

engine::Routine Board::CheckHint() {
  // At most one check runs.
  if (hintCall) co_return;
  hintCall = true;
  co_await Wait(hintDelay);
  while (swapLock) co_await Wait(hintDelay);
  co_await Wait(0.2f);
  while (state == GameState::NoMatchesRegenerate) co_await Wait(1.0f);
  if (!HasPossibleMove() && state == GameState::WaitUserSwap) {
    bool moving = false;
    for (Node* n : nodes)
      if (ItemBase* p = n->item.get(); p && (p->dropping || p->destroying)) moving = true;
    if (moving) engine::Log::Info("Can't Regenerate Because There some item dropping");
    else NoMatchesRegenerateGuard();
  }
  hintCall = false;
}

}  // namespace game
