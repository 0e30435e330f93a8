#pragma once
// The map's two chests: the level chest opens each time the level progress reaches the next
// unclaimed milestone (20, 40, ... 300), the star chest each time 20 stars have been gathered.
// A chest that is not ready opens a tip of what it needs; a ready one opens the reward panel,
// where a touch opens the chest, grants one random prop and shows it flying out.
//
// Settings: UIChest isBlueChest; UIGiftboxTip spriteBlue, spriteRed (sprite paths);
// UIGetProps propStructs ([{"propType": n, "propImage": path}]: entry 0 the chest's own
// picture, 1 to 3 the props drawn 70 % of the time, 4 to 6 the others) and propType.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Render.h"
#include "engine/Skeleton.h"
#include "engine/UI.h"
#include "ui/BaseUIPanel.h"

namespace game {

class UIChest : public engine::Component {
 public:
  bool isBlueChest = true;
  bool toBeClaimed = false;
  engine::Ref<engine::GameObject> TransUnComplete, TransComplete;
  engine::Ref<engine::Text> textChestTarget;
  engine::Ref<engine::Image> imageStarProgress;
  // Index of the level task the blue chest works towards, or none once every one is claimed.
  std::optional<size_t> currentLevelTask;

  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void Start() override;
  void OnClick();

 private:
  void ShowStars();
};

class UIGiftboxTip : public BaseUIPanel {
 public:
  enum class Type { Blue = 0, Red = 1 };
  static constexpr const char* textRed =
      "Collect <size=34><color=#FDFF56FF> 20 stars</color> </size> from levels\nto open!";
  static constexpr const char* textRedTitle = "Star Chest";
  static constexpr const char* textBlueTitle = "Toon Chest";
  Type giftType = Type::Blue;
  int targetLevel = 20;  // 0: every level chest has been opened
  std::shared_ptr<const engine::Sprite> spriteBlue, spriteRed;
  engine::Ref<engine::Text> txtContentBlue, txtContentRed, txtTitle;
  engine::Ref<engine::Image> imgGiftbox;

  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void Start() override;
  UIType GetUIType() const override { return UIType::GiftboxTip; }
  void SetRed() { giftType = Type::Red; }
  void SetBlue(int level) {
    targetLevel = level;
    giftType = Type::Blue;
  }
  static std::string BlueText(int targetLevel);
};

class UIGetProps : public BaseUIPanel {
 public:
  enum class PropType { None = 0, BlueChest, RedChest, Coin, BeforeColRow, BeforeBomb, BeforeSame, Hammer, Bomb, Same, Prop };
  struct PropStruct {
    PropType propType = PropType::None;
    std::shared_ptr<const engine::Sprite> propImage;
  };
  std::vector<PropStruct> propStructs;
  PropType propType = PropType::None;
  int amount = 0;
  bool isClicked = false;
  engine::Ref<engine::Image> imageProp;
  engine::Ref<engine::Text> textPropCount;
  engine::Ref<engine::SkeletonAnimation> goGiftbox;
  engine::Ref<engine::Transform> TransProps, TransPropMoveTarget;

  UIGetProps();
  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnClose() override;
  UIType GetUIType() const override { return UIType::GetProps; }
  void SetPropType(PropType type, int n) {
    propType = type;
    amount = n;
  }
  void CloseSelf() { BaseUIPanel::OnClose(); }

  // The prop entry for a draw r from 0 to 99 and a pick k from 0 to 2; none for a short list.
  const PropStruct* PropFor(int r, int k) const;

 private:
  void GrantRandomProp();
  static bool IsChest(PropType t) { return t == PropType::BlueChest || t == PropType::RedChest; }
};

void RegisterChestComponents();

}  // namespace game
