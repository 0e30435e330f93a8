#pragma once
// Lives on screen. The lives bar shows the number of lives and the time to the next one,
// "FULL", or what is left of infinite lives, and gives a life back each time 1800 s of wall
// clock have passed since the last was lost (only while a bar is on screen). The buy-life
// popup sells a life for 900 coins or gives one for a rewarded video, and leads to the store
// without the coins.
//
// Settings: UIBarLife textLife, textTimer; UIBuyLife button, textButtonContent (object paths),
// strBuy, strFull.
#include <string>

#include "engine/Clock.h"
#include "engine/UI.h"
#include "ui/BaseUIPanel.h"

namespace game {

class GameDataManager;

class UIBarLife : public engine::Component {
 public:
  static constexpr int kBuyPrice = 900;
  engine::Ref<engine::Text> textLife, textTimer;
  engine::Ref<engine::GameObject> imageInfinite, imageInfiniteTimer;
  engine::Ref<GameDataManager> gameDataManager;

  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void RefreshView();

  // "02:05:09" under a day, "1d 1h 3" from a day on (the minutes carry no unit).
  static std::string InfiniteTimerText(double secondsLeft);
  // "00:10": minutes and seconds to the next life.
  static std::string NextLifeText(int secondsLeft);

 private:
  bool infiniteShown_ = false;
  std::string lifePath_, timerPath_;
};

class UIBuyLife : public BaseUIPanel {
 public:
  std::string strBuy = "Buy 900";
  std::string strFull = "OK";
  engine::Ref<engine::Button> button, btnAD;
  engine::Ref<engine::Text> textButtonContent;
  engine::Ref<engine::Transform> transNoAdPos;

  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void Start() override;
  UIType GetUIType() const override { return UIType::BuyLife; }
  void OnBuy();
  void OnVideo();

 private:
  std::string buttonPath_, labelPath_;
};

void RegisterLivesComponents();

}  // namespace game
