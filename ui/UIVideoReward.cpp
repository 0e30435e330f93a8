/*
 * Shows a list of granted rewards as cells cloned from a template. Open asks the panel manager for
 * the panel and fills rewardMap; Start then has Init turn the entries into cells, using the
 * pictures that Deserialize read from the settings. The rewards must therefore be set before Start
 * runs. Closing goes through the hide animation when there is an animator, and
 * OnFrameCloseComplete does the real close.
 */
#include "ui/UIVideoReward.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "ui/UIHelpers.h"
#include "ui/UIManager.h"

namespace game {

using namespace ui_detail;

UIVideoReward::UIVideoReward() {
  RegisterMethod("OnHideAnimComplete", [this] { OnFrameCloseComplete(); });
}

void UIVideoReward::Deserialize(const engine::Json& j) {
  if (!j.is_object()) return;
  auto it = j.find("videoRewardItems");
  if (it == j.end() || !it->is_array()) return;
  for (const auto& e : *it) {
    if (!e.is_object() || !e.contains("type") || !e["type"].is_number_integer()) continue;
    const int t = e["type"].get<int>();
    // Numbers outside the enum are dropped before the cast, so later code only sees kinds below
    // Count.
    if (t < 0 || t >= static_cast<int>(VideoRewardType::Count)) continue;
    VideoRewardItem item;
    item.type = static_cast<VideoRewardType>(t);
    if (std::string p = ui_detail::Text(e, "sprite"); !p.empty()) item.sprite = engine::Resources::Load<engine::Sprite>(p);
    videoRewardItems.push_back(std::move(item));
  }
}

void UIVideoReward::Awake() {
  BaseUIPanel::Awake();
  propsTemplate = Child(transform, "Content/PropsTemplate");
  grid = Child(transform, "Content/Grid");
  if (auto* b = ChildComponent<engine::Button>(transform, "Content/Button")) {
    button = b;
    b->onClick.AddListener([] { engine::Log::Info("001"); }, this);
  }
}

void UIVideoReward::Start() {
  BaseUIPanel::Start();
  Init();
  AnimShow();
}

void UIVideoReward::SetItem(const RewardList& rewards) {
  // A new list replaces the old one; the overload for a single kind adds to what is there.
  rewardMap.clear();
  for (const auto& r : rewards) SetItem(r.first, r.second);
}

void UIVideoReward::SetItem(VideoRewardType type, int amount) {
  const bool listed = std::any_of(rewardMap.begin(), rewardMap.end(), [type](const auto& r) { return r.first == type; });
  if (!listed) rewardMap.emplace_back(type, amount);
}

std::string UIVideoReward::AmountText(VideoRewardType type, int amount) {
  if (type == VideoRewardType::InfiniteLife) return amount == -1 ? "∞" : std::to_string(amount) + "h";
  return "x" + std::to_string(amount);
}

void UIVideoReward::Init() {
  if (rewardMap.empty() || !propsTemplate || !grid) return;
  for (const auto& [type, amount] : rewardMap) {
    auto item = std::find_if(videoRewardItems.begin(), videoRewardItems.end(),
                             [type = type](const VideoRewardItem& i) { return i.type == type; });
    // A kind without an entry in videoRewardItems gets no cell, though it stays in rewardMap.
    if (item == videoRewardItems.end()) continue;
    engine::GameObject* cell = engine::Instantiate(propsTemplate.get(), grid->transform);
    if (!cell) continue;
    // The clone takes over the template's active state, so it is switched on in case the template
    // is kept hidden.
    cell->SetActive(true);
    if (auto* img = ChildComponent<engine::Image>(cell->transform, "Image")) img->sprite = item->sprite;
    SetText(ChildComponent<engine::Text>(cell->transform, "Text"), AmountText(type, amount));
  }
}

// The list closes through its hide animation; the animation's end closes it for good.
void UIVideoReward::OnClose() {
  // Without an animator no animation end would arrive, and the panel would never close.
  if (!mAnimator) BaseUIPanel::OnClose();
  else AnimHide();
}

void UIVideoReward::OnFrameCloseComplete() { BaseUIPanel::OnClose(); }

bool UIVideoReward::Open(const RewardList& rewards) {
  engine::GameObject* go = UIManager::Instance()->ShowAndGetPanel(UIType::VideoReward);
  auto* panel = go ? go->GetComponent<UIVideoReward>() : nullptr;
  if (!panel) return false;
  panel->SetItem(rewards);
  return true;
}

}  // namespace game
