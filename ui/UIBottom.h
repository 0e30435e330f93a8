#pragma once
// The bottom bar of the play scene: the score bar with its three star marks (they decide the
// board's stars), the magic meter, the gift-box button, a second pause button and the tip that
// 30 coins were given; and two small components of the bars: TipText, the float-up of the
// coin tip, and FreeCoinItem, the pick-up of the free-coin animation.
//
// Settings (object paths unless noted): pauseUI, effectCenter, effectChargeHit,
// imageMagicToolProgress, progressBarScore, imageStar1..3; numbers fxRotateSpeed,
// percentOffest, star1Percent..star3Percent.
#include <string>

#include "board/Panels.h"
#include "engine/ParticleSystem.h"
#include "engine/UI.h"

namespace game {

class Board;

class UIBottom : public IUIBottom {
 public:
  static constexpr float progressBarScoreEndFillAmount = 0.728f;  // the fill at the target score

  engine::Ref<Board> board;
  engine::Ref<IUIPause> pauseUI;
  engine::Ref<engine::GameObject> effectCenter;
  engine::Ref<engine::ParticleSystem> effectChargeHit;
  engine::Ref<engine::Button> btnPause;
  engine::Ref<engine::Button> btnGiftbox;
  engine::Ref<GiftBox> giftBox;
  engine::Ref<engine::Image> imageMagicToolProgress;
  engine::Ref<engine::Image> progressBarScore;
  engine::Ref<engine::Image> imageMagicToolLock;
  engine::Ref<engine::Text> textTipCoin;
  engine::Ref<engine::Image> imageTipText;
  float fxRotateSpeed = 360;
  float percentOffest = 0;
  float percent = 0;
  float progressBarShowPercent = 0;
  engine::Ref<engine::Image> imageStar1, imageStar2, imageStar3;
  float star1Percent = 1, star2Percent = 1, star3Percent = 1;

  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  void SetPercent(float p) override;
  void OnPause();
  void OnGiftBox();
  void OnHit() override;
  void SetGiftbox(GiftBox* box) override;
  void ShowCoinTip() override;
  engine::Vector3 MagicToolPosition() const override;
  engine::Vector3 EffectCenterPosition() const override;
  // The score bar reaches its fill at once, and the stars with it (the win panel asks before
  // it writes the stars down, so that a quick win keeps what its score earned).
  void FinishScoreBar();

 private:
  void RaiseStars(float fill);
  std::string paths_[8];
};

class TipText : public engine::Component {
 public:
  // Fades the graphic in as it rises 50 units, holds a second, then rises 50 more fading out.
  static void FlyTo(engine::Graphic* graphic);
};

class FreeCoinItem : public engine::Component {
 public:
  static constexpr int kCoins = 30;
  bool AddCoin = true;
  FreeCoinItem();
  void Deserialize(const engine::Json& j) override;
  // The animation's pick-up event.
  void GetFreeCoin();
};

}  // namespace game
