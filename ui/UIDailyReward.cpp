/*
 * Shows a calendar of seven daily rewards and pays the current day's reward once per panel. Awake
 * collects the day items, and Start clamps the saved day and opens the items up to it. The payment
 * is made by whichever comes first, OnVideo with the doubled reward or OnClose with the plain one,
 * both through GrantAndList. isAdClose records that it was made, so the other route adds nothing.
 */
#include "ui/UIDailyReward.h"

#include <algorithm>
#include <string>

#include "core/GameDataManager.h"
#include "engine/Scene.h"
#include "platform/AndroidSDKManager.h"
#include "platform/KestleEventManager.h"
#include "ui/UIHelpers.h"
#include "ui/UIManager.h"
#include "ui/UIVideoReward.h"

namespace game {

using namespace ui_detail;

// Sets the look of a day not yet reached; Open reverses it, so it must run after this.
void UIDailyRewardItem::Awake() {
  imageFG = Child(transform, "ImageFG");
  imageComplete = Child(transform, "ImageComplete");
  effect_glow = Child(transform, "effect_glow");
  SetActive(imageFG.get(), true);
  SetActive(imageComplete.get(), false);
  SetActive(effect_glow.get(), false);
}

void UIDailyRewardItem::Open(bool isToday) {
  SetActive(imageFG.get(), false);
  SetActive(imageComplete.get(), true);
  SetActive(effect_glow.get(), isToday);
}

// The amounts are multiplied by 2 with the video. Day 9 with the video is clamped to 7 and gives 4
// bombs, 4 hammers and 4 same-colour boosters.
RewardList UIDailyReward::RewardOf(int day, bool withVideo) {
  const int k = withVideo ? 2 : 1;
  switch (std::clamp(day, 1, kDays)) {
    case 1: return {{VideoRewardType::Coin, 10 * k}};
    case 2: return {{VideoRewardType::Hammer, 1 * k}};
    case 3: return {{VideoRewardType::Coin, 30 * k}};
    case 4: return {{VideoRewardType::Bomb, 1 * k}};
    case 5: return {{VideoRewardType::Coin, 50 * k}};
    case 6: return {{VideoRewardType::Coin, 100 * k}};
    default: return {{VideoRewardType::Bomb, 2 * k}, {VideoRewardType::Hammer, 2 * k}, {VideoRewardType::Same, 2 * k}};
  }
}

void UIDailyReward::Awake() {
  BaseUIPanel::Awake();
  btnAD = ChildComponent<engine::Button>(transform, "Content/ButtonAD");
  if (btnAD) btnAD->onClick.AddListener([this] { OnVideo(); }, this);
  transNoADPosition = transform->Find("Content/NoAdPosition");
  // A missing item still takes its place as an empty reference, so index d - 1 stays day d.
  for (int d = 1; d <= kDays; ++d)
    items.emplace_back(ChildComponent<UIDailyRewardItem>(transform, "Content/DailyRewardItem" + std::to_string(d)));
}

void UIDailyReward::Start() {
  BaseUIPanel::Start();
  if (AndroidSDKManager::Instance()->HasVideo()) {
    KestleEventManager::Instance().SendEvent(AdjustEventName::n_video_login_button);
  } else {
    // Without a video the button is hidden and the close button moves to the position laid out for
    // that case.
    SetActive(btnAD.get(), false);
    if (btnClose && transNoADPosition) btnClose->transform->SetPosition(transNoADPosition->position());
  }
  GameDataManager* record = GameDataManager::Instance();
  // A day counter out of the calendar's range shows the nearest day.
  days = std::clamp(record ? record->DailyRewardDays() : 1, 1, kDays);
  // With days at 3, items 0 to 2 open and only item 2 glows.
  for (int d = 1; d <= days; ++d)
    if (UIDailyRewardItem* item = items[size_t(d) - 1].get()) item->Open(d == days);
}

void UIDailyReward::GrantAndList(bool withVideo) {
  // Computed once, so the list shown and the stock added agree.
  const RewardList rewards = RewardOf(days, withVideo);
  // The day's reward is given even when no list can show it.
  if (engine::GameObject* list = UIManager::Instance()->ShowAndGetPanel(UIType::VideoReward))
    if (auto* panel = list->GetComponent<UIVideoReward>()) panel->SetItem(rewards);
  for (const auto& [kind, amount] : rewards) AddStock(kind, amount);
}

void UIDailyReward::OnVideo() {
  if (isAdClose) return;
  AndroidSDKManager* bridge = AndroidSDKManager::Instance();
  if (bridge->HasVideo()) {
    KestleEventManager::Instance().KestleWatchVideo(AdjustEventName::n_video_login);
    bridge->ShowVideo(false, btnAD.get(), "", -1);
  }
  // Must be set before OnClose below, which would otherwise pay the plain reward on top of the
  // doubled one.
  isAdClose = true;
  GrantAndList(true);
  OnClose();
}

void UIDailyReward::OnClose() {
  if (!isAdClose) {
    isAdClose = true;
    GrantAndList(false);
  }
  BaseUIPanel::OnClose();
}

void RegisterDailyRewardComponents() {
  engine::ComponentRegistry::Register<UIDailyReward>("UIDailyReward");
  engine::ComponentRegistry::Register<UIDailyRewardItem>("UIDailyRewardItem");
  engine::ComponentRegistry::Register<UIPanelDailyReward>("UIPanelDailyReward");
}

}  // namespace game
