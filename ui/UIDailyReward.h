#pragma once
// The seven-day login calendar: the days reached so far, today highlighted, and today's reward
// given when the panel closes, or twice that through the video button. What was given is
// listed in the reward panel.
#include <vector>

#include "engine/UI.h"
#include "platform/SDKData.h"
#include "ui/BaseUIPanel.h"

namespace game {

class UIDailyRewardItem : public engine::Component {
 public:
  engine::Ref<engine::GameObject> imageFG, imageComplete, effect_glow;
  void Awake() override;
  void Open(bool isToday);
};

class UIDailyReward : public BaseUIPanel {
 public:
  static constexpr int kDays = 7;
  std::vector<engine::Ref<UIDailyRewardItem>> items;  // day 1 first
  engine::Ref<engine::Button> btnAD;
  engine::Ref<engine::Transform> transNoADPosition;
  int days = 1;
  bool isAdClose = false;

  void Awake() override;
  void Start() override;
  void OnClose() override;
  UIType GetUIType() const override { return UIType::DailyReward; }
  void OnVideo();

  // A day's reward, in the order it is listed; a day outside 1..7 counts as the nearest day.
  static RewardList RewardOf(int day, bool withVideo);

 private:
  void GrantAndList(bool withVideo);
};

// A bare panel of the same kind with nothing of its own.
class UIPanelDailyReward : public BaseUIPanel {
 public:
  void Start() override {}
  UIType GetUIType() const override { return UIType::DailyReward; }
};

void RegisterDailyRewardComponents();

}  // namespace game
