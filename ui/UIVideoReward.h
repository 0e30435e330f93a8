#pragma once
// The reward list: what the player has just received, one cell per kind of reward with its
// picture and amount. The opener grants the rewards and only says what to list, before the
// panel's first frame; the panel closes through its hide animation.
//
// Template settings: videoRewardItems, a list of {"type": <VideoRewardType number>,
// "sprite": path}.
#include <memory>
#include <utility>
#include <vector>

#include "engine/UI.h"
#include "platform/SDKData.h"
#include "ui/BaseUIPanel.h"

namespace game {

struct VideoRewardItem {
  VideoRewardType type = VideoRewardType::Coin;
  std::shared_ptr<const engine::Sprite> sprite;
};

class UIVideoReward : public BaseUIPanel {
 public:
  std::vector<VideoRewardItem> videoRewardItems;
  RewardList rewardMap;  // in the order the entries were added
  engine::Ref<engine::GameObject> propsTemplate;
  engine::Ref<engine::GameObject> grid;
  engine::Ref<engine::Button> button;
  int coinAmount = 10;
  static constexpr const char* animNameShow = "Show";
  static constexpr const char* animNameHide = "Hide";

  UIVideoReward();
  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void Start() override;
  UIType GetUIType() const override { return UIType::VideoReward; }
  void OnClose() override;
  void OnFrameCloseComplete() override;

  void SetItem(const RewardList& rewards);
  // A kind is listed once: a second entry of the same kind is left out.
  void SetItem(VideoRewardType type, int amount);
  void SetItem(int amount) { coinAmount = amount; }
  void Init();
  // "x20"; infinite lives "∞" for -1, else hours with "h".
  static std::string AmountText(VideoRewardType type, int amount);

  // Opens a list of what was given; false when none can open.
  static bool Open(const RewardList& rewards);
};

}  // namespace game
