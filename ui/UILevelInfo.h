#pragma once
// The level start popup: the number and goals of the level about to be played, the three
// pre-level item slots (line breaker, bomb breaker, rainbow) with the player's stock, and the
// start by the play button (with a life) or by a rewarded video (with one free random item).
// The items chosen go into the record manager's per-play choice list, which the board's level
// start places and pays for. UIBuyGameBeforeItem sells 3 of an item the player has none of.
//
// Template settings: UILevelInfo targetItemTemplate (a path below the popup);
// UIBuyGameBeforeItem PropSprites (three sprite paths by item code).
#include <memory>
#include <string>
#include <vector>

#include "engine/Render.h"
#include "engine/UI.h"
#include "ui/BaseUIPanel.h"

namespace game {

class UIBuyGameBeforeItem;

class UILevelInfo : public BaseUIPanel {
 public:
  // Items code by slot: 0 line breaker, 1 bomb breaker, 2 rainbow.
  static constexpr const char* kSlotNames[3] = {"ItemColRow", "ItemBomb", "ItemSame"};
  // From this level on every slot is open, whatever the level file offers.
  static constexpr int kAllSlotsLevel = 35;
  static constexpr float kCloseDelay = 0.5f;

  engine::Ref<engine::GameObject> targetItemTemplate;
  engine::Ref<engine::Transform> targetItemContainer, magicSelectContainer, transNoAdPosition, content;
  engine::Ref<engine::Button> btnPlay, btnWatchVideo;
  engine::Ref<engine::Text> textLevelNum;
  std::vector<engine::Ref<engine::GameObject>> targetItemGOList;
  engine::Ref<engine::Text> textColRowBreakerCount, textBombBreakerCount, textRainbowCount;
  engine::Ref<engine::GameObject> imagePlusColRow, imagePlusBomb, imagePlusRainbow;

  UILevelInfo();
  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void Start() override;
  void RefreshView() override;
  void Show() override;
  void OnClose() override;
  UIType GetUIType() const override { return UIType::LevelInfo; }

  void OnItemClick(engine::GameObject* slot);
  void ClosePanel() { OnClose(); }
  void DeactiveSelf();
  void OnPlay();
  void OnWatchVideo();
  // The open buy panel, or one opened now; none when it cannot open.
  UIBuyGameBeforeItem* BuyPanel();

  // The free item of a video start for a draw from 0 to 99: 70 % line, 20 % bomb, 10 % rainbow.
  static int FreeItemFor(int draw);
  // The item code of a slot's name, or -1.
  static int CodeOfSlot(const std::string& name);

 private:
  engine::GameObject* Slot(int code) const;
  bool SlotOpen(int code) const;
  void StartLevel();
  bool starting_ = false;
  std::string templatePath_;
};

class UIBuyGameBeforeItem : public BaseUIPanel {
 public:
  std::vector<std::shared_ptr<const engine::Sprite>> PropSprites;  // by item code
  engine::Ref<engine::Button> btnBuy, btnFree, btnBuyCoin;
  engine::Ref<engine::Image> imageProps, imagePanelBG;
  engine::Ref<engine::Text> textCoinCount, textPrice;
  int currentPropIndex = -1;
  int currentPropPrice = 0;
  std::string animShow = "Show", animHide = "Hide";

  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void Start() override;
  void RefreshView() override;
  void OnClose() override;
  void OnFrameCloseComplete() override;
  UIType GetUIType() const override { return UIType::BuyBeforeItem; }

  void Show(int index);
  void Show() override;
  void Hide();
  void OnBuy();
  void OnFree();
  void OnStore();

  // 500 coins for the bomb breaker, 400 for the others.
  static int PriceOf(int index);
};

void RegisterLevelInfoComponents();

}  // namespace game
