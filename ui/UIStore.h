#pragma once
// The coin shop and the one-product discount offers. Each product cell is bound to one
// product id and fills its price, coins and pack contents from the store table; its buy
// button hands the product to the bridge, which grants what was bought and lists it.
//
// Template settings: UIStoreItem itemName; UIDiscount discountPackID.
#include <string>

#include "core/SKUConfigData.h"
#include "engine/UI.h"
#include "ui/BaseUIPanel.h"

namespace game {

class UIStore : public BaseUIPanel {
 public:
  engine::Ref<engine::Button> btnFreeCoin;
  engine::Ref<engine::Text> textCoinCount;
  engine::Ref<engine::GameObject> goRawImage;
  engine::Ref<engine::Transform> TransTitle;

  void Awake() override;
  void Start() override;
  void Update() override;
  void RefreshView() override;
  UIType GetUIType() const override { return UIType::Store; }
  void BuyItem(const std::string& itemName);

 private:
  bool inPlay_ = false;
};

class UIStoreItem : public engine::Component {
 public:
  std::string itemName = "coin_1000";
  bool isPack = false;
  SKUConfigData configData;
  engine::Ref<engine::Button> btnBuy;
  engine::Ref<engine::Text> textPrice, textTitle, textCoins, textLife;
  engine::Ref<engine::GameObject> goCoins, goLife, goLifeInfinite, goAds, goHammer, goRainbow, goSame, goBomb;

  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void Start() override;
  void OnBuy();

  // "$0.99": the dollars in their shortest form.
  static std::string PriceText(float usd);
};

class UIDiscount : public BaseUIPanel {
 public:
  static constexpr float kCloseDelay = 0.35f;
  std::string discountPackID;
  engine::Ref<engine::Button> btnBuy;
  engine::Ref<engine::Image> imagePanelBG;

  UIDiscount();
  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void OnClose() override;
  UIType GetUIType() const override { return UIType::Discount; }
  void OnBuy();
  void DeactiveSelf();
};

class UIDiscount0099 : public UIDiscount {
 public:
  UIType GetUIType() const override { return UIType::Discount0099; }
};
class UIDiscount0499 : public UIDiscount {
 public:
  UIType GetUIType() const override { return UIType::Discount0499; }
};
class UIDiscount1999 : public UIDiscount {
 public:
  UIType GetUIType() const override { return UIType::Discount1999; }
};
class UIDiscount4999 : public UIDiscount {
 public:
  UIType GetUIType() const override { return UIType::Discount4999; }
};
class UIDiscount9999 : public UIDiscount {
 public:
  UIType GetUIType() const override { return UIType::Discount9999; }
};

void RegisterStoreComponents();

}  // namespace game
