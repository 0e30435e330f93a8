#pragma once
// One booster button of the bottom area: its stock, its buy button, its lock below the level
// that opens it, and the glow while it is armed. The booster bar drives it.
//
// Settings: boosterType ("SingleDestroy", "BombDestroy", "SameDestroy", or the number),
// effect (object path).
#include <string>

#include "pieces/Booster.h"
#include "engine/UI.h"

namespace game {

// Armed is the base's `selected`.
class UIBoosterItem : public BoosterButton {
 public:
  engine::Ref<engine::GameObject> effect;
  engine::Ref<Booster> boosterScript;
  engine::Ref<engine::Button> btnBoost, btnBuy, btn;
  engine::Ref<engine::Text> textAmount;
  engine::Ref<engine::Image> imageItem, imageLock;
  int amount = 0;

  // The level from which a kind of booster can be used.
  static int UnlockLevel(BoosterType type);

  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void Start() override;
  void RefreshView() override;
  void OnBoost();
  void OnBuy();
  void Select() override;
  void Deselect() override;

 private:
  std::string effectPath_;
};

}  // namespace game
