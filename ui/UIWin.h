#pragma once
// The win panel: it stores the level's stars, moves the level progress on and pays the coins
// collected in the level; then it reveals the stars 0.3 s apart, opens a gift box and flies
// in the coin count. A video doubles the coins once. Its quit goes back to the map, on every
// 20th level through the rating page until the player has rated.
//
// Settings: stars (three object paths), fxSunShines (object path). FloatCoin: target
// (object path), duration, ease (a name of engine::Ease).
#include <string>

#include "board/Panels.h"
#include "engine/Animator.h"
#include "engine/Coroutine.h"
#include "engine/Ease.h"
#include "engine/ParticleSystem.h"
#include "engine/Skeleton.h"
#include "engine/UI.h"

namespace game {

class Board;

// The coin count of the win panel: it flies to its place and counts up.
class FloatCoin : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  float duration = 1;
  engine::Ease ease = engine::Ease::OutBack;
  engine::Ref<engine::Text> textNumber;
  int m_Number = 0;

  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void Start() override;
  void SetNumber(int n);
  int GetCurrentNumber() const { return m_Number; }
  void MoveTo();
  void NumberTo(int n);
  void NumberX2();
  bool counting() const { return counting_; }

 private:
  engine::Routine CountUp(int n);
  bool counting_ = false;
  std::string targetPath_;
};

class UIWin : public IUIWin {
 public:
  engine::Ref<engine::Button> btnQuit, btnWatchVideo;
  engine::Ref<engine::GameObject> contentGo;
  bool watchedVideo = false;
  engine::Ref<Board> board;
  engine::Ref<engine::SkeletonAnimation> goGiftbox;
  engine::Ref<engine::Image> stars[3];
  std::string strStarAnim = "StarShowType2";
  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<FloatCoin> floatCoin;
  engine::Ref<engine::Transform> transNoAdPos;
  bool noAd = false;
  std::string animShow = "Show", animHide = "Hide";
  engine::Ref<engine::ParticleSystem> fxSunShines;

  UIWin();
  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  void Show() override;
  void OnFrameShowComplete();
  void OnFrameClostComplete() {}
  void PlayEffect();
  void OnWatchVideo();
  void OnQuit();
  // What the panel paid and reveals.
  int starsShown() const { return starsShown_; }
  int coinsPaid() const { return coinsPaid_; }

 private:
  engine::Routine Reveal();
  void OfferVideo();
  void GoToMap();
  std::string starPaths_[3];
  std::string sunPath_;
  bool opened_ = false;
  bool revealed_ = false;
  bool quitting_ = false;
  int starsShown_ = 0;
  int coinsPaid_ = 0;
};

}  // namespace game
