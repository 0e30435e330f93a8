#pragma once
// The buy-booster dialog of the play scene: 3 hammers for 400 coins, 3 bombs or 3
// same-colour boosters for 500, a free-coins video and the way to the store. It stays open
// after a purchase until the player closes it.
//
// Settings: boosterUI, imageBooster, textMagicPrice (object paths); spriteSingleBooster,
// spriteBombBooster, spriteSameBooster (sprite paths).
#include <memory>
#include <string>

#include "pieces/Booster.h"
#include "engine/UI.h"

namespace game {

class UIBuyProps : public BuyBoosterDialog {
 public:
  static constexpr int kAmount = 3;
  engine::Ref<Booster> boosterUI;
  std::shared_ptr<const engine::Sprite> spriteSingleBooster, spriteBombBooster, spriteSameBooster;
  engine::Ref<engine::Image> imageBooster;
  engine::Ref<engine::Text> txtCoinCount;
  engine::Ref<engine::Text> textMagicPrice;
  engine::Ref<engine::Button> btnClose, btnBuy, btnFree, btnBuyCoin;
  engine::Ref<engine::GameObject> contentGo;
  engine::Ref<engine::Transform> startPosTrans, endPosTrans;
  BoosterType currentBoosterType = BoosterType::None;
  int currentBoosterPrice = 0;

  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Show(BoosterType type) override;
  // The same opening without choosing a booster.
  void Show();
  void RefreshView();
  void OnBuy();
  void OnFree();
  void OnCloseButton();
  void OnStore();

 private:
  void Open();
  void StopRunning();
  engine::CanvasGroup* ContentGroup();
  std::string paths_[3];
  bool closing_ = false;
};

}  // namespace game
