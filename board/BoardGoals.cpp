// Goal collection: which destroyed piece, removed overlay or freed bear counts toward which
// goal, the flights of their sprites to the goal bar (and of the bonus coins to the top bar)
// along one bent path, the collectables taken at the exits, and the completion tests.
#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "board/BoardHelpers.h"
#include "core/AudioManager.h"
#include "core/ParticleManager.h"
#include "core/ResMgr.h"
#include "core/ResourceManager.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "engine/Skeleton.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "level/LevelLoader.h"
#include "level/Node.h"
#include "level/Overlays.h"
#include "pieces/Item.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Routine;
using engine::Vector3;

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

// The picture that flies to the goal bar for a goal kind; none for the goals counted at once.
std::string FlightSprite(const GameTarget& g) {
  switch (g.type) {
    case GameTargetType::Cookie: return "Prefabs/Cookies/f" + std::to_string(g.color - 1);
    case GameTargetType::MoveStaticStone: return "Prefabs/Items/move_static_stone_target_sprite";
    case GameTargetType::Firefly: return "Prefabs/Anim/target_firefly_0";
    case GameTargetType::Bomb: return "Textures/symbol/target_bomb";
    case GameTargetType::Line: return "Prefabs/Target/target_Line";
    case GameTargetType::Same: return "Prefabs/Target/target_same";
    default: return "";
  }
}

// Flights are drawn over the board and its interface.
void ToUiLayer(GameObject* go, int order) {
  Util::SetLayerRecursively(go, "UI");
  for (auto* r : go->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    r->sortingLayerName = "UI";
    r->sortingOrder = order;
  }
}

// An instance of the template, or a bare object of its name when there is none: the flight
// and what it counts do not depend on the art.
GameObject* MakeFlyer(const std::string& path) {
  if (ResMgr::KindOfPath(path) == std::optional<std::type_index>(typeid(engine::Template)))
    if (auto t = ResMgr::GetInstance()->LoadAssetSync<engine::Template>(path)) return engine::Instantiate(t);
  const auto slash = path.find_last_of('/');
  return GameObject::Create(path.substr(slash == std::string::npos ? 0 : slash + 1));
}

constexpr float kHalfPi = 1.57079632679f;

}  // namespace

BentPath::BentPath(Vector3 start, Vector3 target, float speed)
    : start_{start.x, start.y, -19}, target_{target.x, target.y, -19}, position_(start_) {
  const float d = std::hypot(target_.x - start_.x, target_.y - start_.y);
  // A flight with nowhere to go lands at its first step instead of dividing by zero.
  duration_ = std::max(d / speed, 1e-6f);
  bend_ = d * 3 / 5;
}

bool BentPath::Step(float dt) {
  if (elapsed_ > duration_) return false;
  elapsed_ += dt;
  const float e = 1 - std::cos(elapsed_ / duration_ * kHalfPi);
  const float c = std::cos(e * kHalfPi) - (1 - e);
  position_ = start_ + (target_ - start_) * std::clamp(e, 0.0f, 1.0f) + Vector3{bend_ * c, bend_ * c, 0};
  return true;
}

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
  const std::string sprite = FlightSprite(*chosen);
  if (!sprite.empty() && chosen->amount > 0) {
    GameObject* flyer = chosen->type == GameTargetType::Firefly
                            ? MakeFlyer(sprite)
                            : ResourceManager::CreateSprite(sprite, transform, 11);
    ToUiLayer(flyer, 11);
    chosen->amount -= 1;
    // The goal's counter is redrawn when the sprite lands.
    StartPieceFlight(flyer, item, static_cast<int>(chosen - GameTargets().data()));
    return;
  }
  if (chosen->amount > 0) chosen->amount -= 1;
  UpdateTargetAmount();
}

void Board::CollectJelly(Jelly* jelly) {
  LevelLoader& level = LevelLoader::Instance();
  for (GameTarget& g : GameTargets()) {
    if (g.type == GameTargetType::Bear) {
      if (level.bearLayerData.empty()) break;
      // Every bear is checked: a jelly removed anywhere can free any of them, several at once.
      for (TargetBearData& bear : level.bearLayerData) {
        if (bear.type == "0" || bear.type == "1" || bear.type == "2" || bear.cleared || bear.nodes.empty()) continue;
        const bool jellyLeft = std::any_of(bear.nodes.begin(), bear.nodes.end(),
                                           [](const Ref<Node>& n) { return n && n->jelly; });
        if (!jellyLeft) FreeBear(bear, static_cast<int>(&g - GameTargets().data()));
      }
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
    if (g.amount > 0) {
      g.amount -= 1;
      // Only the count that met the last goal starts the repeat.
      if (IsLevelComplete()) RepeatFindMatches(0.5f);
    }
    UpdateTargetAmount();
  }
  UpdateTargetAmount();
}

// The collectables at an exit (or in the bottom row) are taken, counted and sent flying to
// the goal bar.
bool Board::CollectCollectable() {
  LevelLoader& level = LevelLoader::Instance();
  bool hasCat = false;
  for (const GameTarget& g : GameTargets())
    if (g.type == GameTargetType::Cat) hasCat = true;
  if (!hasCat) return false;
  std::vector<std::pair<ItemBase*, GameTarget*>> taken;
  for (ItemBase* p : GetListItem()) {
    // A cat under a lock or oil stays where it is when it is hit: it would be counted again at
    // every look until the overlay went.
    if (!p || !p->IsCollectable() || p->dropping || p->swapping || !p->node || p->HasUpperLayer()) continue;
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
    GameObject* flyer = ResourceManager::CreateSprite("Textures/symbol/f1" + std::to_string(piece->color + 1), transform, 11);
    ToUiLayer(flyer, 11);
    flyer->transform->SetPosition(piece->transform->position());
    ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_collect", piece->transform->position(), nullptr, -1);
    if (goal->amount > 0) {
      goal->amount -= 1;
      if (IsLevelComplete()) RepeatFindMatches(0);
    }
    StartPieceFlight(flyer, piece, static_cast<int>(goal - GameTargets().data()));
  }
  return true;
}

void Board::RepeatFindMatches(float delay) {
  matchCount = 0;
  // One series serves: every further one would only start the same pass again.
  if (findMatchesRepeating) {
    if (delay <= 0) FindMatches();
    return;
  }
  findMatchesRepeating = true;
  InvokeRepeating("FindMatches", delay, 0.5f);
}

// ---- flights

void Board::StartPieceFlight(GameObject* sprite, ItemBase* piece, int goal) {
  // Listed at once: the win-or-failure check waits for it from this frame on.
  listFlyingCollectableItem.emplace_back(sprite);
  const Vector3 start = piece ? piece->transform->position() : sprite->transform->position();
  if (piece && !piece->IsFireflyBox() && !piece->IsFactory()) piece->transform->SetLocalScale({0, 0, 0});
  sprite->transform->SetPosition(start);
  StartCoroutine(PieceFlight(sprite, start, goal));
}

Vector3 Board::GoalCounterPosition(int goal) {
  auto& goals = GameTargets();
  if (targetUI && goal >= 0 && goal < static_cast<int>(goals.size()))
    return targetUI->GetTargetItemPosition(goals[static_cast<size_t>(goal)]);
  return transform->position();
}

Routine Board::PieceFlight(Ref<GameObject> sprite, Vector3 start, int goal) {
  BentPath path(start, GoalCounterPosition(goal), 15);
  while (path.Step(engine::Time::deltaTime)) {
    if (GameObject* s = sprite.get()) {
      s->transform->SetPosition(path.position());
      // It shrinks into the counter over the last stretch.
      const Vector3 scale = s->transform->localScale();
      const Vector3 d = path.target() - path.position();
      if (std::hypot(d.x, d.y) < 1.75f && scale.x > 0.01f) {
        const float k = 4.5f * engine::Time::deltaTime;
        s->transform->SetLocalScale({scale.x - k, scale.y - k, scale.z - k});
      }
    }
    co_await engine::NextFrame();
  }
  auto& goals = GameTargets();
  if (targetUI && goal >= 0 && goal < static_cast<int>(goals.size())) targetUI->UpdateTargetAmount(goals[static_cast<size_t>(goal)]);
  AudioMgr::GetInstance()->PlaySoundCollect();
  RemoveFrom(listFlyingCollectableItem, sprite.raw());
  if (sprite) engine::Destroy(sprite.get());
  if (IsLevelComplete()) {
    co_await Wait(0.52f);
    RepeatFindMatches(0);
  }
  checkMissionResultTimer = 0;
}

void Board::FreeBear(TargetBearData& bear, int goal) {
  bear.cleared = true;
  GameObject* old = bear.bearObject.get();
  if (old)
    if (auto* r = old->GetComponentInChildren<engine::SpriteRenderer>(true)) r->sortingOrder = 119;
  GameObject* freed = MakeFlyer("Prefabs/SpineAnim/jellybear");
  AudioMgr::GetInstance()->PlaySound("Sound/sound_clear_bear");
  Vector3 at = transform->position();
  if (old) {
    at = old->transform->position();
    freed->transform->SetPosition(at);
    freed->transform->SetLocalScale(old->transform->lossyScale());
    Util::SetLayerRecursively(old, "UI");
  }
  Util::SetLayerRecursively(freed, "UI");
  // The board lays a bear across its rows turned by 90 degrees.
  const bool across = old && std::fabs(old->transform->eulerAngles().z - 90) < 0.5f;
  if (auto* sa = freed->GetComponentInChildren<engine::SkeletonAnimation>(true))
    sa->SetAnimation(0, across ? "jellybear_heng" : "jellybear_shu", false);
  if (old) engine::Destroy(old);
  bear.bearObject.reset();
  collectingItemGoList.emplace_back(freed);
  StartCoroutine(BearFlight(freed, at, goal));
}

Routine Board::BearFlight(Ref<GameObject> bear, Vector3 start, int goal) {
  co_await Wait(0.5f);
  if (GameObject* b = bear.get())
    if (auto* sa = b->GetComponentInChildren<engine::SkeletonAnimation>(true))
      if (auto* r = sa->renderer()) r->sortingOrder = 11;
  SetFlyingItem(FlyingItem() + 1);
  const Vector3 startScale = bear ? bear->transform->localScale() : Vector3{1, 1, 1};
  BentPath path(start, GoalCounterPosition(goal), 15);
  while (path.Step(engine::Time::deltaTime)) {
    if (GameObject* b = bear.get()) {
      b->transform->SetPosition(path.position());
      const float f = std::min(path.progress(), 1.0f);
      b->transform->SetLocalScale(startScale + (Vector3{0.2f, 0.2f, 0.2f} - startScale) * f);
    }
    co_await engine::NextFrame();
  }
  auto& goals = GameTargets();
  if (goal >= 0 && goal < static_cast<int>(goals.size()) && goals[static_cast<size_t>(goal)].amount > 0)
    goals[static_cast<size_t>(goal)].amount -= 1;
  UpdateTargetAmount();
  if (IsLevelComplete()) FindMatches();
  RemoveFrom(collectingItemGoList, bear.raw());
  AudioMgr::GetInstance()->PlaySoundCollect();
  if (bear) engine::Destroy(bear.get());
  SetFlyingItem(FlyingItem() - 1);
  FindMatches();
}

Routine Board::CoinFlight(Vector3 start) {
  ++coinFlights;
  Ref<GameObject> coin = MakeFlyer("Prefabs/Anim/effect_coin_6");
  ToUiLayer(coin.get(), 11);
  coin->transform->SetPosition(start);
  BentPath path(start, topUI ? topUI->GetCoinUIPosition() : start, 9);
  while (path.Step(engine::Time::deltaTime)) {
    if (coin) coin->transform->SetPosition(path.position());
    co_await engine::NextFrame();
  }
  if (topUI) topUI->CollectCoin();
  AudioMgr::GetInstance()->PlaySoundCollect();
  if (coin) engine::Destroy(coin.get());
  --coinFlights;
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

}  // namespace game
