/*
 * Runs the booster bar and the gift box. A click on a button selects it, cancels it if it was
 * already selected, or opens the purchase dialog when none are left. The bar keeps the selection
 * in both `currentOpenBooster` and `boosterType`, which clicks and BoostUsed change together. The
 * gift box reports its opening to the board and destroys itself after its animation.
 */
#include "pieces/Booster.h"

#include "core/GameDataManager.h"
#include "engine/Messenger.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "level/BoardBase.h"

namespace game {

void BoosterButton::Deserialize(const engine::Json& j) {
  if (!j.is_object()) return;
  const int t = j.value("boosterType", static_cast<int>(boosterType));
  if (t >= 0 && t <= 3) boosterType = static_cast<BoosterType>(t);
}

// ---- the bar

void Booster::Start() {
  // Buttons the scene did not hand over are the bar's own children.
  if (boosterItems.empty())
    for (BoosterButton* b : gameObject->GetComponentsInChildren<BoosterButton>(true)) boosterItems.emplace_back(b);
  engine::Messenger::AddListener("UI_Refresh", this, [this] { RefreshView(); });
  RefreshView();
}

// The listener captures `this`, so it must go before the bar does, or a later refresh would call
// into a destroyed object.
void Booster::OnDestroy() { engine::Messenger::RemoveListener("UI_Refresh", this); }

void Booster::RefreshView() {
  for (auto& b : boosterItems)
    if (b) b->RefreshView();
}

void Booster::DeselectAllBooster() {
  for (auto& b : boosterItems)
    if (b) b->Deselect();
}

void Booster::OnBoosterClick(BoosterButton* button) {
  if (!button) return;
  if (currentOpenBooster.get() == button) {
    boosterType = BoosterType::None;
    currentOpenBooster.reset();
    DeselectAllBooster();
    return;
  }
  // Runs before the stock check, so a help step advances even when the click ends in the purchase
  // dialog. The flag is cleared first, so the step may set it again.
  if (inHelp) {
    inHelp = false;
    if (nextHelpStep) nextHelpStep();
  }
  GameDataManager* record = GameDataManager::Instance();
  if (!record || record->GetBoosterItemAmount(button->boosterType) <= 0) {
    if (buyPropsUI) buyPropsUI->Show(button->boosterType);
    return;
  }
  currentOpenBooster = button;
  boosterType = button->boosterType;
  // Clearing every button first leaves just the new one highlighted when the player switches
  // boosters.
  DeselectAllBooster();
  button->Select();
}

void Booster::BoostUsed() {
  currentOpenBooster.reset();
  boosterType = BoosterType::None;
  DeselectAllBooster();
}

void Booster::SetBoosterType(BoosterType type) {
  if (type == BoosterType::None) {
    // The effect is chosen by the outgoing type, so this must run before `boosterType` is
    // overwritten: going from BombDestroy to None stops and hides `fxBomb`.
    engine::GameObject* fx = boosterType == BoosterType::SingleDestroy ? fxHammer.get()
                             : boosterType == BoosterType::BombDestroy ? fxBomb.get()
                             : boosterType == BoosterType::SameDestroy ? fxSame.get()
                                                                       : nullptr;
    if (fx) {
      for (auto* ps : fx->GetComponentsInChildren<engine::ParticleSystem>(true)) ps->Stop();
      fx->SetActive(false);
    }
  }
  boosterType = type;
}

// ---- the gift box

void GiftBox::Awake() {
  // Taken at once: the bar may pass a touch on in the frame the box was made.
  sa = GetComponent<engine::SkeletonAnimation>();
}

void GiftBox::OnClick() {
  if (!canClick) return;
  // Opened once: a second touch while it plays its opening gives nothing more.
  canClick = false;
  if (BoardBase* board = engine::GameObject::FindObjectOfType<BoardBase>(true)) board->GiftboxOpen();
  // The callback holds a Ref and tests it, since the box may be gone before the animation
  // completes.
  engine::Ref<engine::GameObject> self(gameObject);
  auto entry = sa ? sa->SetAnimation(0, animName, false) : nullptr;
  if (!entry) {
    engine::Destroy(gameObject);
    return;
  }
  entry->OnComplete([self](engine::TrackEntry&) {
    if (self) engine::Destroy(self.get());
  });
}

void RegisterBoosterComponents() {
  engine::ComponentRegistry::Register<Booster>("Booster");
  engine::ComponentRegistry::Register<BoosterButton>("BoosterButton");
  engine::ComponentRegistry::Register<BuyBoosterDialog>("BuyBoosterDialog");
  engine::ComponentRegistry::Register<GiftBox>("GiftBox");
}

}  // namespace game
