/*
 * Runs the coin shop, its product cells and the discount offers. A cell looks its product id up in
 * the store table when it starts and fills its texts from that row. A tap on its buy button goes
 * through UIManager to the store panel, whose BuyItem logs and reports the tap and passes the id
 * to the Android bridge. A discount offer skips the store panel and calls the bridge itself. No
 * code here adds to the player's coins: the coin text changes only when RefreshView reads the
 * count again.
 */
#include "ui/UIStore.h"

#include <charconv>

#include "core/Configure.h"
#include "core/GameDataManager.h"
#include "core/StaticConfigManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "platform/AndroidSDKManager.h"
#include "platform/KestleEventManager.h"
#include "ui/UIHelpers.h"
#include "ui/UIManager.h"
#include "ui/Widgets.h"

namespace game {

using namespace ui_detail;

void UIStore::Awake() {
  BaseUIPanel::Awake();
  // Read once and kept: it picks the sorting order here, the title or close button in Start, and
  // the dark backdrop in Update.
  inPlay_ = engine::SceneManager::activeSceneName() == "Play";
  engine::Canvas* canvas = GetComponent<engine::Canvas>();
  if (!canvas) canvas = gameObject->AddComponent<engine::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = inPlay_ ? SortingOrders::UI_Store_InLevelPlay : SortingOrders::UI_Store_InLevelSelect;
  goRawImage = Child(transform, "Content/RawImage");
  TransTitle = transform->Find("Content/ImageTitle");
  textCoinCount = ChildComponent<engine::Text>(transform, "Content/Coin/Text");
  // On the map the store is a tab page: only the tab bar closes it.
  if (engine::SceneManager::activeSceneName() == "LevelSelect") {
    SetActive(goRawImage.get(), true);
    if (btnClose) {
      btnClose->SetInteractable(false);
      SetActive(btnClose.get(), false);
    }
  }
  btnFreeCoin = ChildComponent<engine::Button>(transform, "Content/NoAds/Button");
  if (btnFreeCoin) {
    btnFreeCoin->SetInteractable(AndroidSDKManager::Instance()->HasVideo());
    // The button was enabled or disabled once, in Awake, so the tap asks again whether there is a
    // video before it goes on.
    btnFreeCoin->onClick.AddListener([this] {
      AndroidSDKManager* bridge = AndroidSDKManager::Instance();
      if (!bridge->HasVideo()) return;
      bridge->Use(Configure::USE_VIDEO_STORE);
      bridge->ShowVideo(true, btnFreeCoin.get(), "", CoinAward::WatchVideo);
    }, this);
  }
}

void UIStore::Start() {
  BaseUIPanel::Start();
  KestleEventManager::Instance().KestleEnterPage(PageType::PAGE_SHOP);
  // In play the title goes and the close button stays. In other scenes the close button is hidden,
  // including those where Awake left it alone.
  if (inPlay_) SetActive(TransTitle ? TransTitle->gameObject : nullptr, false);
  else SetActive(btnClose.get(), false);
  RefreshView();
}

// In play the image is switched on and set to black at about 55% opacity at every update, so a
// change made to either elsewhere does not last. On the map the image is left as it is.
void UIStore::Update() {
  if (!inPlay_) return;
  if (auto* img = GetComponent<engine::Image>()) {
    img->SetEnabled(true);
    img->color = engine::Color{0, 0, 0, 0.546875f};
  }
}

void UIStore::RefreshView() {
  if (GameDataManager* record = GameDataManager::Instance()) SetText(textCoinCount.get(), record->CoinCount());
}

// The log line and the event come before the purchase call, so they record taps on a product, not
// completed purchases.
void UIStore::BuyItem(const std::string& itemName) {
  engine::Log::Info("Buy Item: " + itemName);
  KestleEventManager::Instance().KestleShopItemButtonClick(itemName);
  AndroidSDKManager::Instance()->Buy(itemName);
}

// ---------------------------------------------------------------- product cell

std::string UIStoreItem::PriceText(float usd) {
  char buf[32];
  // to_chars writes the fewest digits that still read back as the same float: 0.99 gives "$0.99"
  // and 5 gives "$5", with no padding zeros. Converting to double first would bring out the
  // float's rounding digits. If the conversion fails, the cell shows a bare "$".
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, usd);
  return ec == std::errc() ? "$" + std::string(buf, end) : "$";
}

void UIStoreItem::Deserialize(const engine::Json& j) {
  // Without an itemName setting the cell keeps its default product id.
  if (j.is_object()) itemName = j.value("itemName", itemName);
}

void UIStoreItem::Awake() {
  goCoins = Child(transform, "Props/Coins");
  textCoins = ChildComponent<engine::Text>(transform, "Props/Coins/Text");
  goLife = Child(transform, "Props/Life");
  textLife = ChildComponent<engine::Text>(transform, "Props/Life/Text");
  goLifeInfinite = Child(transform, "Props/Life/ImageInfinite");
  goAds = Child(transform, "Props/Ads");
  goHammer = Child(transform, "Props/Hammer");
  goRainbow = Child(transform, "Props/BeforeRainbow");
  goSame = Child(transform, "Props/Same");
  goBomb = Child(transform, "Props/Bomb");
  btnBuy = ChildComponent<engine::Button>(transform, "Container/ButtonBuy");
  // The button may sit under Container or directly under the cell; the second path is tried only
  // when the first finds none.
  if (!btnBuy) btnBuy = ChildComponent<engine::Button>(transform, "ButtonBuy");
  if (btnBuy) {
    textPrice = btnBuy->gameObject->GetComponentInChildren<engine::Text>(true);
    btnBuy->onClick.AddListener([this] { OnBuy(); }, this);
  }
  textTitle = ChildComponent<engine::Text>(transform, "TextTitle");
}

// The purchase needs a store panel known to UIManager with a UIStore on it; without one the tap is
// logged and nothing is bought.
void UIStoreItem::OnBuy() {
  engine::Log::Info("OnBuy()");
  if (engine::GameObject* store = UIManager::Instance()->GetPanel(UIType::Store))
    if (auto* s = store->GetComponent<UIStore>()) s->BuyItem(itemName);
}

// An id that is not in the store table leaves the cell as its template has it. A single product
// gets only its price and coins; a pack goes on to its title, life, ads and item groups.
void UIStoreItem::Start() {
  const SKUConfigData* row = StaticConfigManager::Instance().GetSKUConfigData(itemName);
  if (!row) return;
  configData = *row;
  SetText(textPrice.get(), PriceText(row->usd));
  if (goCoins) SetText(textCoins.get(), row->coinAmount);
  isPack = row->isPack;
  if (!isPack) return;
  SetText(textTitle.get(), row->name);
  // The life time has three cases: 2 shows "2h", a negative value shows the infinite picture, and
  // 0 hides the whole life group.
  if (row->infiniteLifeTime != 0 && goLife) {
    // Any negative time is "for good", as the purchase grants it.
    if (row->infiniteLifeTime < 0) {
      SetText(textLife.get(), "∞");
      // The text and the infinite picture are both children of the Life group, so the text is
      // switched off to leave only the picture.
      SetActive(textLife.get(), false);
      SetActive(goLifeInfinite.get(), true);
    } else {
      SetText(textLife.get(), std::to_string(row->infiniteLifeTime) + "h");
    }
  } else {
    SetActive(goLife.get(), false);
  }
  SetActive(goAds.get(), false);
  // Fills one item group of the pack: an amount of 3 shows "x3", 0 hides the group, and a group
  // the template lacks is passed over.
  auto group = [](engine::GameObject* go, int amount) {
    if (!go) return;
    if (amount != 0) SetText(ChildComponent<engine::Text>(go->transform, "Text"), "x" + std::to_string(amount));
    else SetActive(go, false);
  };
  group(goHammer.get(), row->hammerAmount);
  group(goRainbow.get(), row->beforeRainbow);
  group(goSame.get(), row->same);
  group(goBomb.get(), row->bomb);
}

// ---------------------------------------------------------------- discount offers

UIDiscount::UIDiscount() { RegisterMethod("DeactiveSelf", [this] { DeactiveSelf(); }); }

void UIDiscount::Deserialize(const engine::Json& j) {
  if (j.is_object()) discountPackID = j.value("discountPackID", discountPackID);
}

void UIDiscount::Awake() {
  BaseUIPanel::Awake();
  imagePanelBG = GetComponent<engine::Image>();
  if (imagePanelBG) imagePanelBG->color = engine::Color{0, 0, 0, 197.0f / 255.0f};
  btnBuy = ChildComponent<engine::Button>(transform, "Content/ButtonBuy");
  if (btnBuy) btnBuy->onClick.AddListener([this] { OnBuy(); }, this);
}

void UIDiscount::OnBuy() {
  if (!btnBuy || !btnBuy->interactable()) return;
  // Switched off before the call, so that a second tap ends at the test above instead of sending
  // another purchase.
  btnBuy->SetInteractable(false);
  AndroidSDKManager::Instance()->Buy(discountPackID);
}

// Tells UIManager and the ExPanel to hide at once, but keeps the object for another 0.35 s before
// it is destroyed.
void UIDiscount::OnClose() {
  UIManager::Instance()->HidePanel(GetUIType(), false);
  // The string must match the name registered in the constructor. The test keeps a repeated close
  // from scheduling a second call.
  if (!IsInvoking("DeactiveSelf")) Invoke("DeactiveSelf", kCloseDelay);
  if (auto* pop = GetComponent<ExPanel>()) pop->Hide();
}

// Destroys the offer's object rather than switching it off, so its disabled buy button goes with
// it.
void UIDiscount::DeactiveSelf() { engine::Destroy(gameObject); }

// The offers are registered as their five subclasses, which differ only in GetUIType; OnClose uses
// that type to hide the right panel.
void RegisterStoreComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<UIStore>("UIStore");
  ComponentRegistry::Register<UIStoreItem>("UIStoreItem");
  ComponentRegistry::Register<UIDiscount0099>("UIDiscount0099");
  ComponentRegistry::Register<UIDiscount0499>("UIDiscount0499");
  ComponentRegistry::Register<UIDiscount1999>("UIDiscount1999");
  ComponentRegistry::Register<UIDiscount4999>("UIDiscount4999");
  ComponentRegistry::Register<UIDiscount9999>("UIDiscount9999");
}

}  // namespace game
