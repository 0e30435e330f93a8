// The in-level boosters (hammer, bomb, same colour) acting on the piece the player touched, the
// magic meter that special groups charge and that turns a plain piece into a rainbow when full,
// and the gift box offered once a level.
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "board/Board.h"
#include "board/BoardHelpers.h"
#include "core/AudioManager.h"
#include "core/BezierUtil.h"
#include "core/Configure.h"
#include "core/GameDataManager.h"
#include "core/ResMgr.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "level/Node.h"
#include "level/Overlays.h"
#include "pieces/Item.h"
#include "platform/AndroidSDKManager.h"
#include "platform/KestleEventManager.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Routine;
using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265358979f;

// An instance of the template at a world position, or none when there is no such template.
GameObject* Place(const std::string& path, Vector3 at) {
  auto t = ResMgr::GetInstance()->LoadAssetSync<engine::Template>(path);
  if (!t) return nullptr;
  GameObject* go = engine::Instantiate(t);
  go->transform->SetPosition(at);
  return go;
}

Vector3 CellPosition(const Ref<Node>& cell, const Ref<Item>& item) {
  if (cell) return cell->transform->position();
  return item ? item->transform->position() : Vector3{};
}

void ShowInputMask() {
  if (BoardPanelHooks::showInputMask) BoardPanelHooks::showInputMask();
}

void HideInputMask() {
  if (BoardPanelHooks::hideInputMask) BoardPanelHooks::hideInputMask();
}

}  // namespace

// ---- boosters

void Board::OnMagicHammer(Item* item) { StartCoroutine(MagicHammer(item)); }
void Board::OnMagicBomb(Item* item) { StartCoroutine(MagicBomb(item)); }
void Board::OnMagicSame(Item* item) { StartCoroutine(MagicSame(item)); }

// The booster is spent at its blow, whatever became of the piece meanwhile.
void Board::PayBooster(BoosterType type) {
  if (Booster* bar = boosterUI_.get()) bar->BoostUsed();
  if (GameDataManager* record = GameDataManager::Instance()) {
    // Never below 0: a count that was 0 came from the tutorial's free use.
    if (type == BoosterType::SingleDestroy) record->SetSingleBoosterCount(std::max(0, record->SingleBoosterCount() - 1));
    if (type == BoosterType::BombDestroy) record->SetBombBoosterCount(std::max(0, record->BombBoosterCount() - 1));
    if (type == BoosterType::SameDestroy) record->SetSameBoosterCount(std::max(0, record->SameBoosterCount() - 1));
  }
  if (Booster* bar = boosterUI_.get()) bar->RefreshView();
}

// Every booster's start: its sound, the mask over the screen, its animation over the cell.
GameObject* Board::BeginBooster(const std::string& sound, const std::string& animation, Vector3 at) {
  boosterInUse_ = true;
  AudioMgr::GetInstance()->PlaySound(sound);
  ShowInputMask();
  return Place(animation, at);
}

// And its end: paid and disarmed at the blow, the mask lifted half a second later.
Routine Board::EndBooster(BoosterType type) {
  PayBooster(type);
  co_await Wait(0.5f);
  HideInputMask();
  boosterInUse_ = false;
}

Routine Board::MagicHammer(Ref<Item> item) {
  Pending pending(this);
  AndroidSDKManager::Instance()->Use(Configure::PROP_HAMMER);
  const Ref<Node> cell = item ? item->node : nullptr;
  GameObject* anim = BeginBooster("Sound/sound_magic_hammer", Configure::AnimMagicHammer,
                                  CellPosition(cell, item) + fMagicHammerPosOffset);
  co_await Wait(0.65f);
  if (anim) engine::Destroy(anim, 1);
  Item* p = cell ? ToItem(cell->item.get()) : nullptr;
  if (p && !engine::Tweens::IsTweening(p->transform)) engine::DOShakeScale(p->transform, 0.3f, 1, 10, 90, true);
  if (GameObject* fx = Place("Effects/Common/effect_chuizi_daji", CellPosition(cell, item))) engine::Destroy(fx, 5);
  AudioMgr::GetInstance()->PlaySoundSwitch();
  canRoadMove = true;
  if (p) {
    if (p->IsMonster()) p->Destroy(true, true);
    else if (p->IsFactory() || p->IsFireflyBox()) p->OnHit();
    else if (p->IsCookieRainbow() && !p->HasUpperLayer()) RainbowWithNothing(p);
    else p->Destroy(false, true);  // a lock or oil takes the blow first
  }
  Invoke("FindMatches", 0.03f);
  co_await EndBooster(BoosterType::SingleDestroy);
}

Routine Board::MagicBomb(Ref<Item> item) {
  Pending pending(this);
  AndroidSDKManager::Instance()->Use(Configure::PROP_BOMB);
  const Ref<Node> cell = item ? item->node : nullptr;
  GameObject* anim = BeginBooster("Sound/sound_magic_bomb_fly", Configure::AnimMagicBomb, CellPosition(cell, item));
  co_await Wait(0.85f);
  if (anim) engine::Destroy(anim, 1);
  AudioMgr::GetInstance()->PlaySoundSwitch();
  if (cell) {
    Item* p = ToItem(cell->item.get());
    GameObject* fx = Place("Effects/Common/effect_bomb_explode", p ? p->transform->position() : cell->transform->position());
    if (fx) engine::Destroy(fx, 5);
    if (p) {
      AudioMgr::GetInstance()->PlaySound("Sound/sound_tool_bomb1");
      p->BombDestory();
    }
  }
  co_await EndBooster(BoosterType::BombDestroy);
}

Routine Board::MagicSame(Ref<Item> item) {
  Pending pending(this);
  AudioMgr::GetInstance()->PlaySoundSwitch();
  const Ref<Node> cell = item ? item->node : nullptr;
  // The colour is the touched piece's, read now: the piece may be gone at the blow.
  const int color = item ? item->color : 0;
  GameObject* anim = BeginBooster("Sound/sound_magic_same", Configure::AnimMagicSame, CellPosition(cell, item));
  co_await Wait(0.85f);
  if (anim) engine::Destroy(anim, 1);
  // The piece now on the cell gathers the colour; on an emptied cell the touched piece, if it
  // is still about, does.
  Item* gatherer = cell ? ToItem(cell->item.get()) : nullptr;
  if (!gatherer) gatherer = item.get();
  if (gatherer && color >= 1 && color <= 6) gatherer->DestroyItemSameColor(color, item.get());
  co_await EndBooster(BoosterType::SameDestroy);
}

// ---- the magic meter

void Board::AddChargePoint(int count, Vector3 startPos) {
  if (state == GameState::BonusTime || state == GameState::GameFailed || state == GameState::GameWin) return;
  const Vector3 from{startPos.x, startPos.y, 80};
  const Vector3 center = bottomUI ? bottomUI->EffectCenterPosition() : transform->position();
  GameObject* fx = Place(Configure::effect_juneng_fly, from);
  if (!fx) fx = GameObject::Create("effect_juneng_fly");
  fx->transform->SetPosition(from);
  Ref<Board> board(this);
  Ref<GameObject> flight(fx);
  auto pending = std::make_shared<Pending>(this);  // held by the flight, however it ends
  engine::DOMove(fx->transform, {center.x, center.y, 80}, 1)
      .SetEase(engine::Ease::InOutSine)
      .OnComplete([board, flight, count, pending] {
        if (flight) engine::Destroy(flight.get(), 0.5f);
        if (!board) return;
        board->SetChargePoint(board->ChargePoint() + count);
        if (board->bottomUI) board->bottomUI->OnHit();
      });
}

void Board::AddChargePoint(int count) { SetChargePoint(ChargePoint() + count); }

void Board::SetChargePoint(int value) {
  const int old = chargePoint;
  chargePoint = value;
  const int need = std::max(1, MagicChargeNeed);
  if (chargePoint >= need && !inMagicCharging) {
    chargePoint -= need;
    OnMagicChargeComplete();
  }
  if (bottomUI)
    bottomUI->magicToolProgressFillAmountAdd +=
        static_cast<float>(value) / static_cast<float>(need) - static_cast<float>(old) / static_cast<float>(need);
}

void Board::OnMagicChargeComplete() { StartCoroutine(RewardFlight(false)); }

Item* Board::GetCanChangeTypeCookieItem() {
  canChangeTypeCookieItem.clear();
  for (Node* n : nodes) {
    ItemBase* p = n->item.get();
    // A piece under a lock or oil would only lose its cover to the reward.
    if (!p || !p->IsCookie() || !n->CanStoreItem() || p->destroying || p->toBeDestroy || p->swapping || p->dropping ||
        p->next != ItemType::None || p->HasUpperLayer())
      continue;
    canChangeTypeCookieItem.emplace_back(p);
  }
  if (canChangeTypeCookieItem.empty()) return nullptr;
  const int pick = engine::Random::Range(0, static_cast<int>(canChangeTypeCookieItem.size()));
  return ToItem(canChangeTypeCookieItem[static_cast<size_t>(pick)].get());
}

// A star flies from the meter (or the gift box) on a bent path to a random plain piece, which
// then leaves a rainbow in its cell.
Routine Board::RewardFlight(bool fromGiftbox) {
  Pending pending(this);
  inMagicCharging = true;
  GameObject* star = Place("Prefabs/Target/target_same", {});
  if (!star) star = GameObject::Create("target_same");
  if (auto* r = star->GetComponentInChildren<engine::SpriteRenderer>(true)) {
    r->sortingLayerName = "UI";
    r->sortingOrder = 111;
  }
  star->layer = fromGiftbox ? "UI2" : "UI";
  Ref<GameObject> sprite(star);
  Vector3 s = fromGiftbox ? (giftboxSpawnPoint ? giftboxSpawnPoint->transform->position() : GiftboxRestPosition())
                          : (bottomUI ? bottomUI->MagicToolPosition() : transform->position());
  s.z = -19;
  star->transform->SetPosition(s);
  Ref<Item> target = GetCanChangeTypeCookieItem();
  if (!target || !target->node) {
    engine::Destroy(star);
    inMagicCharging = false;
    co_return;
  }
  const Vector3 t = target->node->transform->position();
  const float flight = Vector3::Distance({s.x, s.y, 0}, {t.x, t.y, 0}) / 15;
  const float bend = Vector3::Distance(s, t) / 5 * 1.5f;
  float elapsed = 0;
  while (flight > 0 && elapsed <= flight) {
    elapsed += engine::Time::deltaTime;
    const float e = std::sin(elapsed / flight * kPi / 2 + 3 * kPi / 2) + 1;
    const float w = std::sin(e * kPi / 2 + kPi / 2) - (1 - e);
    if (sprite)
      sprite->transform->SetPosition(Vector3::Lerp(s, t, std::clamp(e, 0.0f, 1.0f)) + Vector3{bend * w, bend * w, 0});
    co_await engine::NextFrame();
  }
  if (sprite) engine::Destroy(sprite.get());
  if (Item* p = target.get()) {
    p->SetNext(ItemType::CookieRainbow);
    p->Destroy(false, true);
  }
  inMagicCharging = false;
  // What the piece's destruction emptied around it is refilled, while the level is in play.
  if (state == GameState::WaitUserSwap) FindMatches();
}

// ---- the gift box

Vector3 Board::GiftboxRestPosition() const {
  if (giftboxSpawnPoint) return giftboxSpawnPoint->transform->position();
  return bottomUI ? bottomUI->transform->position() : transform->position();
}

void Board::GiftboxCounterDown(Vector3 startPos) {
  if (generatedGiftbox) return;
  if (--giftboxCounter > 0) return;
  generatedGiftbox = true;
  // A box that comes after the level has ended could never be opened: no video spent on it.
  if (state != GameState::WaitUserSwap && state != GameState::NoMatchesRegenerate) return;
  GameDataManager* record = GameDataManager::Instance();
  if (!AndroidSDKManager::Instance()->HasVideo() || !record || !record->CanShowVideo(VideoADPosition::Gift)) return;
  KestleEventManager::Instance().KestleShowVideoButton("n_video_gaming_button");
  record->ShowVideo(VideoADPosition::Gift);

  GameObject* go = Place(Configure::SpineLiHe, startPos);
  if (!go) go = GameObject::Create("Lihe");
  go->transform->SetPosition(startPos);
  GiftBox* box = go->GetComponent<GiftBox>();
  if (!box) box = go->AddComponent<GiftBox>();
  if (bottomUI) bottomUI->SetGiftbox(box);
  // The bow of the path is looks alone: it draws from its own stream, so that it never
  // changes what the game's one source deals.
  const float r = std::uniform_real_distribution<float>(-5.0f, -2.0f)(cosmeticRandom_);
  std::vector<Vector3> path = BezierUtil::GetPath(20, startPos, startPos + Vector3{r, 0, 0}, GiftboxRestPosition());
  engine::DOPath(go->transform, std::move(path), 90).SetSpeedBased().SetEase(engine::Ease::InOutFlash);
}

void Board::GiftboxOpen() {
  if (MoveLeft() > 5) StartCoroutine(RewardFlight(true));
  else if (bottomUI) bottomUI->ShowCoinTip();
}

}  // namespace game
