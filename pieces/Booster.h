#pragma once
// The booster bar of the play scene, which keeps the in-level booster the player has armed
// (the board applies it to the next piece touched), and the gift box that the board's offer
// puts beside the bottom bar. The bar's buttons and its buy dialog are the interface's; they
// derive from the two small bases here.
#include <functional>
#include <string>
#include <vector>

#include "core/BoosterType.h"
#include "engine/GameObject.h"

namespace engine {
class SkeletonAnimation;
}

namespace game {

// One booster button of the bar ("UIBoosterItem" in the interface).
class BoosterButton : public engine::Component {
 public:
  BoosterType boosterType = BoosterType::None;
  bool selected = false;  // shown armed

  // Properties: "boosterType" (1 hammer, 2 bomb, 3 same colour).
  void Deserialize(const engine::Json& j) override;
  virtual void RefreshView() {}
  virtual void Select() { selected = true; }
  virtual void Deselect() { selected = false; }
};

// The buy-booster dialog the bar opens for a booster the player has none of.
class BuyBoosterDialog : public engine::Component {
 public:
  virtual void Show(BoosterType type) { shown.push_back(type); }
  std::vector<BoosterType> shown;  // what it was asked to show, oldest first
};

class Booster : public engine::Component {
 public:
  engine::Ref<BuyBoosterDialog> buyPropsUI;
  engine::Ref<engine::GameObject> fxHammer, fxBomb, fxSame;
  BoosterType boosterType = BoosterType::None;
  bool inHelp = false;  // the tutorial's booster lesson waits for a booster button
  // The tutorial panel's next step; it sets this with inHelp.
  std::function<void()> nextHelpStep;
  std::vector<engine::Ref<BoosterButton>> boosterItems;
  engine::Ref<BoosterButton> currentOpenBooster;

  void Start() override;
  void OnDestroy() override;

  void RefreshView();
  void OnBoosterClick(BoosterButton* button);
  void DeselectAllBooster();
  // The board has applied the armed booster.
  void BoostUsed();
  void SetBoosterType(BoosterType type);
};

// The box of the gift-box offer: opened once, it asks the board for its reward, plays its
// opening and goes.
class GiftBox : public engine::Component {
 public:
  engine::Ref<engine::SkeletonAnimation> sa;
  bool canClick = false;  // the bottom bar sets it when it takes the box
  std::string animName = "animation3_3";

  void Awake() override;
  void OnClick();
};

void RegisterBoosterComponents();

}  // namespace game
