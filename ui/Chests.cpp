/*
 * Runs the reward chests: their progress, the tip for a chest that is not ready, and the panel
 * that gives the reward. A chest reads the player's record in Start, and a click opens either the
 * tip or the reward panel. The click fills in the opened panel's fields, which that panel reads in
 * its own Start. Claiming updates the record at the click, while the prop and coins are granted
 * later, when the reward panel is pressed or closed.
 */
#include "ui/Chests.h"

#include <algorithm>

#include "core/Configure.h"
#include "core/GameDataManager.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "ui/UIHelpers.h"
#include "ui/UIManager.h"

namespace game {

using namespace ui_detail;

namespace {

// Index of the first level task not yet claimed; none without a record or task list, or when all
// are claimed.
std::optional<size_t> FirstUnclaimed() {
  GameDataManager* record = GameDataManager::Instance();
  if (!record || !record->PlayerLevelTaskData()) return std::nullopt;
  const auto& tasks = *record->PlayerLevelTaskData();
  for (size_t i = 0; i < tasks.size(); ++i)
    if (!tasks[i].claimed) return i;
  return std::nullopt;
}

// Without a record or star data this counts as 0 stars, so a red chest just looks empty.
int StarsGathered() {
  GameDataManager* record = GameDataManager::Instance();
  return record && record->PlayerStarTaskData() ? record->PlayerStarTaskData()->currentStar : 0;
}

// The kind of reward a chest's prop is; Count for the kinds that give nothing.
VideoRewardType RewardKindOf(UIGetProps::PropType t) {
  using P = UIGetProps::PropType;
  switch (t) {
    case P::BeforeColRow: return VideoRewardType::BeforeColRow;
    case P::BeforeBomb: return VideoRewardType::BeforeBomb;
    case P::BeforeSame: return VideoRewardType::BeforeSame;
    case P::Hammer: return VideoRewardType::Hammer;
    case P::Bomb: return VideoRewardType::Bomb;
    case P::Same: return VideoRewardType::Same;
    default: return VideoRewardType::Count;
  }
}

}  // namespace

// ---------------------------------------------------------------- chest

void UIChest::Deserialize(const engine::Json& j) {
  if (j.is_object()) isBlueChest = j.value("isBlueChest", isBlueChest);
}

void UIChest::Awake() {
  if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([this] { OnClick(); }, this);
  TransUnComplete = Child(transform, "UnComplete");
  TransComplete = Child(transform, "Complete");
  // Begins as not ready; Start switches the two views once it has read the record.
  SetActive(TransUnComplete.get(), true);
  SetActive(TransComplete.get(), false);
  textChestTarget = ChildComponent<engine::Text>(transform, "UnComplete/Text");
  // Only the red chest has this image. For the blue one it stays unset.
  if (!isBlueChest) imageStarProgress = ChildComponent<engine::Image>(transform, "UnComplete/ImageStarProgress");
}

void UIChest::ShowStars() {
  // Shows the count as text and as a share of the target: with a target of 20, 5 stars would read
  // "5/20" and fill a quarter.
  const int stars = StarsGathered();
  SetText(textChestTarget.get(), std::to_string(stars) + "/" + std::to_string(Configure::ChestStarTargetAmount));
  if (imageStarProgress)
    imageStarProgress->SetFillAmount(static_cast<float>(stars) / static_cast<float>(Configure::ChestStarTargetAmount));
}

void UIChest::Start() {
  // Kept as an index into the record's task list, because OnClick marks this same task as claimed.
  currentLevelTask = FirstUnclaimed();
  GameDataManager* record = GameDataManager::Instance();
  if (isBlueChest) {
    if (!currentLevelTask || !record) return;
    const int target = (*record->PlayerLevelTaskData())[*currentLevelTask].targetLevel;
    SetText(textChestTarget.get(), target);
    // Progress equal to the target is enough.
    if (record->LevelProgress() < target) return;
  } else {
    ShowStars();
    if (StarsGathered() < Configure::ChestStarTargetAmount) return;
  }
  SetActive(TransUnComplete.get(), false);
  SetActive(TransComplete.get(), true);
  // OnClick clears this after a claim and does not test the target again, so the chest can only
  // become ready anew through a later Start.
  toBeClaimed = true;
}

void UIChest::OnClick() {
  UIManager* ui = UIManager::Instance();
  GameDataManager* record = GameDataManager::Instance();
  if (!toBeClaimed) {
    engine::GameObject* go = ui->ShowAndGetPanel(UIType::GiftboxTip);
    auto* tip = go ? go->GetComponent<UIGiftboxTip>() : nullptr;
    if (!tip) return;
    // The red tip needs no number. The blue one gets the current task's level, or 0 when there is
    // no task, the case for which BlueText has its own message.
    if (!isBlueChest) tip->SetRed();
    else if (currentLevelTask && record && record->PlayerLevelTaskData())
      tip->SetBlue((*record->PlayerLevelTaskData())[*currentLevelTask].targetLevel);
    else tip->SetBlue(0);
    return;
  }
  engine::GameObject* go = ui->ShowAndGetPanel(UIType::GetProps);
  auto* reward = go ? go->GetComponent<UIGetProps>() : nullptr;
  // Nothing is claimed while no panel is there to give the reward.
  if (!reward || !record) return;
  // Set right after opening, because the panel picks its picture, count and skin from these in
  // Start.
  reward->amount = 1;
  reward->propType = isBlueChest ? UIGetProps::PropType::BlueChest : UIGetProps::PropType::RedChest;
  SetActive(TransUnComplete.get(), true);
  SetActive(TransComplete.get(), false);
  toBeClaimed = false;
  if (isBlueChest) {
    // The index is valid here: a blue chest is marked ready only after Start has found a task.
    auto& tasks = *record->PlayerLevelTaskData();
    tasks[*currentLevelTask].claimed = true;
    // When no task is left the index stays on the one just claimed, so the line below still has a
    // target to show.
    if (auto next = FirstUnclaimed()) currentLevelTask = next;
    SetText(textChestTarget.get(), tasks[*currentLevelTask].targetLevel);
  } else {
    // Takes off one chest's worth and keeps the surplus: with a target of 20, 23 stars would leave
    // 3.
    record->PlayerStarTaskData()->currentStar -= Configure::ChestStarTargetAmount;
    ShowStars();
  }
}

// ---------------------------------------------------------------- tip

std::string UIGiftboxTip::BlueText(int level) {
  // Zero or less stands for no chest left to reach. The tags are rich-text markup that sets the
  // level apart.
  if (level <= 0) return "Every Toon Chest is open!";
  return "Reach <size=28><color=#FDFF56FF>Level " + std::to_string(level) + "</color></size> to open!";
}

void UIGiftboxTip::Deserialize(const engine::Json& j) {
  if (!j.is_object()) return;
  // An empty path leaves the sprite as it is.
  if (std::string p = Text(j, "spriteBlue"); !p.empty()) spriteBlue = engine::Resources::Load<engine::Sprite>(p);
  if (std::string p = Text(j, "spriteRed"); !p.empty()) spriteRed = engine::Resources::Load<engine::Sprite>(p);
}

void UIGiftboxTip::Awake() {
  BaseUIPanel::Awake();
  txtContentBlue = ChildComponent<engine::Text>(transform, "Content/TextContentBlue");
  txtContentRed = ChildComponent<engine::Text>(transform, "Content/TextContentRed");
  imgGiftbox = ChildComponent<engine::Image>(transform, "Content/ImageGiftbox");
  txtTitle = ChildComponent<engine::Text>(transform, "Content/TextTitle");
}

// The colour and target are read here and not in Awake, since the chest sets them on the tip after
// opening it. Only the text of the matching colour is shown.
void UIGiftboxTip::Start() {
  BaseUIPanel::Start();
  const bool red = giftType == Type::Red;
  SetActive(txtContentRed.get(), red);
  SetActive(txtContentBlue.get(), !red);
  if (red) SetText(txtContentRed.get(), textRed);
  else SetText(txtContentBlue.get(), BlueText(targetLevel));
  SetText(txtTitle.get(), red ? textRedTitle : textBlueTitle);
  if (imgGiftbox) imgGiftbox->sprite = red ? spriteRed : spriteBlue;
}

// ---------------------------------------------------------------- reward panel

UIGetProps::UIGetProps() { RegisterMethod("CloseSelf", [this] { CloseSelf(); }); }

void UIGetProps::Deserialize(const engine::Json& j) {
  if (!j.is_object()) return;
  // Clamped so that a number outside the enum in the data cannot become an unknown kind; a missing
  // one reads as 0.
  propType = static_cast<PropType>(std::clamp(j.value("propType", 0), 0, static_cast<int>(PropType::Prop)));
  if (auto it = j.find("propStructs"); it != j.end() && it->is_array())
    for (const auto& e : *it) {
      if (!e.is_object()) continue;
      PropStruct p;
      p.propType = static_cast<PropType>(std::clamp(e.value("propType", 0), 0, static_cast<int>(PropType::Prop)));
      if (std::string path = Text(e, "propImage"); !path.empty()) p.propImage = engine::Resources::Load<engine::Sprite>(path);
      // The order of this list matters: PropFor chooses from it by position.
      propStructs.push_back(p);
    }
}

void UIGetProps::Awake() {
  BaseUIPanel::Awake();
  imageProp = ChildComponent<engine::Image>(transform, "Content/Props/Image");
  textPropCount = ChildComponent<engine::Text>(transform, "Content/Props/Text");
  goGiftbox = ChildComponent<engine::SkeletonAnimation>(transform, "Content/Giftbox");
  TransProps = transform->Find("Content/Props");
  TransPropMoveTarget = transform->Find("Content/TargetPos");
  // The prop stays hidden until OnClose opens the chest and lets it grow into view.
  if (IsChest(propType) && TransProps) SetActive(TransProps->gameObject, false);
}

void UIGetProps::Start() {
  BaseUIPanel::Start();
  // The first entry of the same kind supplies the picture; with no match the image keeps what it
  // had.
  for (const PropStruct& p : propStructs)
    if (p.propType == propType) {
      if (imageProp) imageProp->sprite = p.propImage;
      break;
    }
  SetText(textPropCount.get(), amount);
  if (propType == PropType::RedChest && goGiftbox) goGiftbox->SetSkin("gift01");
}

void UIGetProps::Update() {
  // A press, not a hold: the touch that opened the panel does not open the chest.
  if (engine::Input::GetMouseButtonDown(0)) OnClose();
}

// r picks the group and k the place in it: below 70 gives entries 1 to 3, otherwise 4 to 6. So r =
// 69, k = 2 is entry 3 and r = 70, k = 0 is entry 4. Entry 0 is never drawn, and a list too short
// for the index gives null.
const UIGetProps::PropStruct* UIGetProps::PropFor(int r, int k) const {
  const size_t index = static_cast<size_t>((r < 70 ? 1 : 4) + std::clamp(k, 0, 2));
  return index < propStructs.size() ? &propStructs[index] : nullptr;
}

// Adds the prop to the stock at once, before any animation has played. If no entry is found only
// the prop is missing: OnClose still opens the chest and gives the coins.
void UIGetProps::GrantRandomProp() {
  const int r = engine::Random::Range(0, 100);
  const PropStruct* p = PropFor(r, engine::Random::Range(0, 3));
  if (!p) {
    engine::Log::Warning("UIGetProps: the panel lists fewer than seven pictures; no prop given");
    return;
  }
  if (imageProp) imageProp->sprite = p->propImage;
  SetText(textPropCount.get(), "x" + std::to_string(amount));
  AddStock(RewardKindOf(p->propType), amount);
}

void UIGetProps::OnClose() {
  // A chest takes two seconds to close after it opens; further presses in that time must not grant
  // a second prop.
  if (isClicked) return;
  // Anything that is not a chest has nothing to open, so it closes straight away.
  if (!IsChest(propType)) {
    BaseUIPanel::OnClose();
    return;
  }
  GrantRandomProp();
  engine::Log::Info("Open Chest");
  if (goGiftbox) goGiftbox->SetAnimation(0, "gift_open", false);
  isClicked = true;
  if (engine::Transform* props = TransProps.get()) {
    SetActive(props->gameObject, true);
    props->SetLocalScale({0, 0, 0});
    // Without a target the prop grows where it stands.
    const engine::Vector3 target = TransPropMoveTarget ? TransPropMoveTarget->position() : props->position();
    // Copied so the callback holds the number itself and does not reach back into the panel. The
    // coins arrive when the scaling starts, after its delay of one second.
    const int coins = amount;
    engine::DOMove(props, target, 0.6f).SetDelay(1).SetEase(engine::Ease::OutBack);
    engine::DOScale(props, 1.0f, 0.6f).SetDelay(1).SetEase(engine::Ease::OutBack).OnStart([coins] { AddCoins(coins); });
  }
  // The movement ends at 1 + 0.6 = 1.6 s, which leaves the prop in view for 0.4 s. The name must
  // match the one registered in the constructor.
  Invoke("CloseSelf", 2);
}

void RegisterChestComponents() {
  engine::ComponentRegistry::Register<UIChest>("UIChest");
  engine::ComponentRegistry::Register<UIGiftboxTip>("UIGiftboxTip");
  engine::ComponentRegistry::Register<UIGetProps>("UIGetProps");
}

}  // namespace game
