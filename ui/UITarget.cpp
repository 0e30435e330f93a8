/*
 * Builds the goal counters and keeps them up to date in two ways. UpdateTargetAmount() copies the
 * amounts out of the loader's goal list, while the overload that takes a goal lowers the bar's own
 * count by one. The item, text and count vectors are filled together in Init, so one index means
 * the same counter in all three. Awake must come before Init, which needs the template and
 * container it finds. Until Init has built the counters, updates change nothing and a flying piece
 * is sent to the container or the bar itself.
 */
#include "ui/UITarget.h"

#include "core/ResMgr.h"
#include "engine/Animator.h"
#include "engine/Time.h"
#include "level/LevelLoader.h"
#include "ui/UIHelpers.h"

namespace game {

using namespace ui_detail;

namespace {
// Follows the pointer untested, so callers check gameTargetData for null first.
std::vector<GameTarget>& Goals() { return *LevelLoader::Instance().gameTargetData; }

engine::Animator* AnimatorOf(const engine::Ref<engine::GameObject>& go) {
  return go ? go->GetComponent<engine::Animator>() : nullptr;
}
}  // namespace

void UITarget::Awake() {
  targetContainer = Child(transform, "Container");
  itemContainer = Child(transform, "ItemContainer");
  itemTemplate = ResMgr::GetInstance()->LoadAssetSync<engine::Template>(kItemTemplate);
  auto* g = GetComponent<engine::CanvasGroup>();
  canvasGroup = g ? g : gameObject->AddComponent<engine::CanvasGroup>();
  // Kept from before Init moves the container, as the point the row is centred on.
  if (itemContainer) containerStart_ = itemContainer->transform->localPosition();
}

// A bar faded out to alpha 0 counts as hidden although its object is still active.
bool UITarget::IsShowing() const {
  return gameObject->activeInHierarchy() && (!canvasGroup || canvasGroup->alpha > 0);
}

void UITarget::Init() {
  if (built_ || !itemTemplate || !itemContainer || !LevelLoader::Instance().gameTargetData) return;
  const std::vector<GameTarget>& goals = Goals();
  if (goals.empty()) return;
  // Set only once there are goals, so an Init that came too early can be repeated, while one after
  // the build does not add a second row.
  built_ = true;
  const float step = itemSize + itemSpace;
  for (size_t i = 0; i < goals.size(); ++i) {
    const GameTarget& g = goals[i];
    engine::GameObject* item = engine::Instantiate(itemTemplate, itemContainer->transform);
    if (!item) continue;
    if (auto* icon = ChildComponent<engine::Image>(item->transform, "Icon")) {
      icon->sprite = SpriteOfObject(g.spritePath);
      if (g.type == GameTargetType::Bear)
        if (auto* rt = dynamic_cast<engine::RectTransform*>(icon->transform)) rt->SetSizeDelta({35, 55});
    }
    auto* text = ChildComponent<engine::Text>(item->transform, "Text");
    SetText(text, g.amount);
    targetItems.emplace_back(item);
    dictTargetText.emplace_back(text);
    dictTargetCount.push_back(g.amount);
    item->transform->SetLocalPosition({static_cast<float>(i) * step, 0, 0});
  }
  const float n = static_cast<float>(goals.size());
  // Moves the row left by half its length to centre it. With three goals the step is 45 + 19 = 64,
  // the items stand at 0, 64 and 128, and the container moves by 64, which puts the middle one at
  // the start point.
  itemContainer->transform->SetLocalPosition(containerStart_ - engine::Vector3{(n - 1) * step / 2, 0, 0});
}

// Swaps the number for the check mark. The active "Image" child also serves as the record that
// this goal is done.
void UITarget::Complete(size_t i) {
  engine::GameObject* check = Child(targetItems[i] ? targetItems[i]->transform : nullptr, "Image");
  SetActive(check, true);
  SetActive(dictTargetText[i].get(), false);
  if (engine::Animator* a = AnimatorOf(targetItems[i])) a->SetBool("OnComplete", true);
}

void UITarget::UpdateTargetAmount() {
  if (!LevelLoader::Instance().gameTargetData) return;
  const std::vector<GameTarget>& goals = Goals();
  for (size_t i = 0; i < targetItems.size() && i < goals.size(); ++i) {
    const int amount = goals[i].amount;
    if (amount > 0) {
      int shown = 0;
      // Compares with the number on screen, so the collect animation plays only when the amount
      // fell: from 5 to 4 it plays, on a refresh at 5 it does not.
      if (ReadWhole(dictTargetText[i].get(), shown) && amount < shown)
        if (engine::Animator* a = AnimatorOf(targetItems[i])) a->SetTrigger("OnCollect");
      SetText(dictTargetText[i].get(), amount);
      continue;
    }
    engine::GameObject* check = Child(targetItems[i] ? targetItems[i]->transform : nullptr, "Image");
    // The check mark is already up, so the goal is not completed again at every refresh.
    if (check && check->activeSelf()) continue;
    Complete(i);
  }
}

int UITarget::IndexOf(const GameTarget& target) const {
  if (!LevelLoader::Instance().gameTargetData) return -1;
  const std::vector<GameTarget>& goals = Goals();
  const int n = static_cast<int>(std::min(goals.size(), targetItems.size()));
  // Identity is tried first because two goals may be of the same kind, and the search by kind
  // would give the first of them for both.
  for (int i = 0; i < n; ++i)
    if (&goals[static_cast<size_t>(i)] == &target) return i;
  for (int i = 0; i < n; ++i) {
    const GameTarget& g = goals[static_cast<size_t>(i)];
    if (g.type == target.type && g.itemType == target.itemType && g.color == target.color) return i;
  }
  return -1;
}

// Counts one piece per call and does not read the goal's amount. A goal without a counter is
// ignored.
void UITarget::UpdateTargetAmount(const GameTarget& target) {
  const int i = IndexOf(target);
  if (i < 0) return;
  const size_t k = static_cast<size_t>(i);
  --dictTargetCount[k];
  SetText(dictTargetText[k].get(), dictTargetCount[k]);
  if (engine::Animator* a = AnimatorOf(targetItems[k])) a->SetTrigger("OnCollect");
  if (dictTargetCount[k] <= 0) Complete(k);
}

engine::Vector3 UITarget::GetTargetItemPosition(const GameTarget& target) {
  const int i = IndexOf(target);
  engine::GameObject* at = i >= 0 ? targetItems[static_cast<size_t>(i)].get() : nullptr;
  if (!at) at = targetContainer ? targetContainer.get() : gameObject;
  if (auto* rt = dynamic_cast<engine::RectTransform*>(at->transform)) {
    // The canvas is refreshed before the corners are read, since the counter may have been placed
    // only just now.
    engine::Canvas::RefreshFor(rt);
    const auto c = rt->GetWorldCorners();
    // Half of each of two adjoining sides leads to the centre, wherever the pivot is: corners
    // (0,0), (0,40) and (100,40) give (50,20).
    return c[0] + (c[1] - c[0]) * 0.5f + (c[2] - c[1]) * 0.5f;
  }
  return at->transform->position();
}

// Only sets the flag; Update then lowers alpha by 3 per second, so a full bar is gone in about a
// third of a second.
void UITarget::Hide() { hide = true; }

void UITarget::Update() {
  engine::CanvasGroup* g = canvasGroup.get();
  if (hide && g && g->alpha > 0) g->alpha = std::max(0.0f, g->alpha - 3 * engine::Time::deltaTime);
}

void UITarget::OnDestroy() {
  for (auto& item : targetItems)
    if (item) engine::Destroy(item.get());
}

}  // namespace game
