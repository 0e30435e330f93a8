/*
 * Keeps the lives display current from frame to frame and runs the popup that sells or gives a
 * life. The bar polls InitScript for infinite lives and the player record for the count and the
 * time of the last loss, and it writes to the record itself when a wait has run out. Its view is
 * redrawn on the UI_Refresh message and when infinite lives begin or end, while the timer is
 * handled in Update. The popup reads the record in Start to choose its label and layout, then
 * checks it again on a click.
 */
#include "ui/Lives.h"

#include <cmath>
#include <cstdio>

#include "core/Configure.h"
#include "core/GameDataManager.h"
#include "core/InitScript.h"
#include "engine/Log.h"
#include "engine/Messenger.h"
#include "engine/Scene.h"
#include "platform/AndroidSDKManager.h"
#include "platform/KestleEventManager.h"
#include "ui/LevelMap.h"
#include "ui/UIHelpers.h"
#include "ui/UIManager.h"

namespace game {

using namespace ui_detail;

// Floors to whole seconds and clamps an end time already past to 0. From a day on the seconds are
// dropped: 200000 s is 2 days with 27200 s over, which is 7 hours and 33 minutes, so "2d 7h 33".
std::string UIBarLife::InfiniteTimerText(double secondsLeft) {
  const long long t = std::max(0LL, static_cast<long long>(std::floor(secondsLeft)));
  const long long days = t / 86400, hours = t % 86400 / 3600, minutes = t % 3600 / 60, seconds = t % 60;
  char buf[48];
  if (days < 1) std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", hours, minutes, seconds);
  else std::snprintf(buf, sizeof buf, "%lldd %lldh %lld", days, hours, minutes);
  return buf;
}

// Minutes are not split into hours, so 1799 s gives "29:59"; a negative wait reads "00:00".
std::string UIBarLife::NextLifeText(int secondsLeft) {
  const int s = std::max(0, secondsLeft);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
  return buf;
}

void UIBarLife::Deserialize(const engine::Json& j) {
  if (!j.is_object()) return;
  lifePath_ = Text(j, "textLife");
  timerPath_ = Text(j, "textTimer");
}

void UIBarLife::Awake() {
  textLife = SettingComponent<engine::Text>(transform, lifePath_);
  textTimer = SettingComponent<engine::Text>(transform, timerPath_);
  imageInfinite = Child(transform, "ImageInfinite");
  imageInfiniteTimer = Child(transform, "ImageInfiniteTimer");
  SetActive(imageInfiniteTimer.get(), false);
}

void UIBarLife::Start() {
  engine::Messenger::AddListener(MessageEvents::UI_Refresh, this, [this] { RefreshView(); });
  // The record must be fetched before the first RefreshView, which skips the life count without
  // one.
  gameDataManager = GameDataManager::Instance();
  RefreshView();
}

// The listener captured this, so it must be gone before the component is.
void UIBarLife::OnDestroy() { engine::Messenger::RemoveListener(MessageEvents::UI_Refresh, this); }

void UIBarLife::RefreshView() {
  if (GameDataManager* record = gameDataManager.get()) SetText(textLife.get(), record->LifeAmount());
  // Bought hours that run out while the bar is up give the number back.
  infiniteShown_ = InitScript::IsInfiniteLife();
  SetActive(textLife.get(), !infiniteShown_);
  SetActive(imageInfinite.get(), infiniteShown_);
}

void UIBarLife::Update() {
  const engine::DateTime now = engine::Clock::Now();
  const bool infinite = InitScript::IsInfiniteLife();
  // RefreshView updates infiniteShown_, so this redraw runs once per change and not on each frame.
  if (infinite != infiniteShown_) RefreshView();
  if (infinite) {
    // With this flag set the image takes the place of the countdown, and the end time is not read.
    if (InitScript::GetNoLifeLimit() == 1) {
      SetActive(imageInfiniteTimer.get(), true);
      SetActive(textTimer.get(), false);
      return;
    }
    SetActive(imageInfiniteTimer.get(), false);
    SetActive(textTimer.get(), true);
    SetText(textTimer.get(), InfiniteTimerText(InitScript::GetInfiniteLifeTime().SecondsSince(now)));
    return;
  }
  SetActive(imageInfiniteTimer.get(), false);
  SetActive(textTimer.get(), true);
  GameDataManager* record = gameDataManager.get();
  if (!record) return;
  // Full lives return before the stamp is read, so an old stamp is neither parsed nor replaced
  // while there is nothing to wait for.
  if (record->LifeAmount() >= RecordManager::MaxLife) {
    SetText(textTimer.get(), "FULL");
    return;
  }
  const std::string stored = record->LastLifeDownTime().value_or("");
  auto stamp = engine::DateTime::Parse(stored);
  if (!stamp) {
    // A stamp that does not read starts the wait now, once, so lives still come back.
    engine::Log::Warning("lastLifeDownTime \"" + stored + "\" is not a date-time; the next life is 1800 s from now");
    record->SetLastLifeDownTime(now.ToString());
    stamp = now;
  }
  const double elapsed = now.SecondsSince(*stamp);
  // The test is strict: at exactly 1800 s the timer still shows "00:00" and the life comes on a
  // later frame.
  if (elapsed > RecordManager::LifeRecoveryTime) {
    record->LifeUp(true);
    // The number is written at once; the timer text waits for the next Update, which reads the
    // changed record.
    SetText(textLife.get(), record->LifeAmount());
    return;
  }
  // With 1789.5 s elapsed, 10.5 s remain and the cast cuts them to 10, shown as "00:10".
  SetText(textTimer.get(), NextLifeText(static_cast<int>(RecordManager::LifeRecoveryTime - elapsed)));
}

// ---------------------------------------------------------------- buy-life popup

void UIBuyLife::Deserialize(const engine::Json& j) {
  if (!j.is_object()) return;
  buttonPath_ = Text(j, "button");
  labelPath_ = Text(j, "textButtonContent");
  strBuy = j.value("strBuy", strBuy);
  strFull = j.value("strFull", strFull);
}

void UIBuyLife::Awake() {
  BaseUIPanel::Awake();
  button = SettingComponent<engine::Button>(transform, buttonPath_);
  textButtonContent = SettingComponent<engine::Text>(transform, labelPath_);
  transNoAdPos = transform->Find("Content/NoAdPos");
  btnAD = ChildComponent<engine::Button>(transform, "Content/ButtonAD");
  if (btnAD) btnAD->onClick.AddListener([this] { OnVideo(); }, this);
}

void UIBuyLife::Start() {
  BaseUIPanel::Start();
  if (button) button->onClick.AddListener([this] { OnBuy(); }, this);
  GameDataManager* record = GameDataManager::Instance();
  // A missing record counts as 0 lives for the label, but the record test below still keeps the
  // video button hidden.
  const int lives = record ? record->LifeAmount() : 0;
  SetText(textButtonContent.get(), lives == RecordManager::MaxLife ? strFull : strBuy);
  AndroidSDKManager* bridge = AndroidSDKManager::Instance();
  // The video is offered at 4 lives or fewer, if the platform has one and the record allows it for
  // this position.
  const bool video = lives <= 4 && bridge->HasVideo() && record && record->CanShowVideo(VideoADPosition::Life);
  if (video) {
    if (bridge->OnDevice()) KestleEventManager::Instance().SendEvent(AdjustEventName::n_addlifepage_op_imp);
    return;
  }
  // Without a video the buy button moves to the NoAdPos marker, when the scene has one.
  SetActive(btnAD.get(), false);
  if (button && transNoAdPos) button->transform->SetPosition(transNoAdPos->position());
}

void UIBuyLife::OnBuy() {
  GameDataManager* record = GameDataManager::Instance();
  // Exactly 900 coins are enough and leave 0. Lives are tested again because a bar on screen may
  // have given one back since Start.
  if (record && record->LifeAmount() < RecordManager::MaxLife && record->CoinCount() >= UIBarLife::kBuyPrice) {
    record->SetCoinCount(record->CoinCount() - UIBarLife::kBuyPrice);
    record->LifeUp(false);
    OnClose();
    return;
  }
  OnClose();
  // The play scene opens the store as a panel. Elsewhere the store tab needs a tab bar, and
  // without one the popup just closes.
  if (engine::SceneManager::activeSceneName() == "Play") UIManager::Instance()->ShowPanel(UIType::Store);
  else if (engine::GameObject::FindObjectOfType<UIBottomLevelSelect>()) OpenStoreTab();
}

void UIBuyLife::OnVideo() {
  GameDataManager* record = GameDataManager::Instance();
  AndroidSDKManager* bridge = AndroidSDKManager::Instance();
  // The record's ShowVideo stands last, so it is not called when the platform has no video.
  if (!record || !bridge->HasVideo() || !record->ShowVideo(VideoADPosition::Life)) return;
  KestleEventManager::Instance().KestleWatchVideo(AdjustEventName::n_addlife_video_ad_click);
  bridge->Use(Configure::USE_VIDEO_MAIN);
  bridge->ShowVideo(false, btnAD.get(), "", -1);
  if (btnAD) btnAD->SetInteractable(false);
  record->LifeUp(false);
  OnClose();
}

void RegisterLivesComponents() {
  engine::ComponentRegistry::Register<UIBarLife>("UIBarLife");
  engine::ComponentRegistry::Register<UIBuyLife>("UIBuyLife");
}

}  // namespace game
