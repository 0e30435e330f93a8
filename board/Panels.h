#pragma once
// Stand-ins for the in-level bars and panels as the board sees them: each records what the
// board asked of it (and logs it as "<Panel>.<Operation>" so that a played level can be
// followed in the log). Every operation is virtual so that the real panel can take its place.
#include <functional>
#include <string>
#include <vector>

#include "core/BoosterType.h"
#include "pieces/Booster.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "level/LevelTypes.h"

namespace game {

class PanelStandIn : public engine::Component {
 public:
  // What was asked, oldest first: "Show", "UpdateTime 12", "Show Textures/word/word_amaze 0".
  std::vector<std::string> asked;
  bool Asked(const std::string& call) const;
  int CountAsked(const std::string& call) const;

 protected:
  void Record(const std::string& call);
};

// The top bar: moves or seconds left, the coin counter of the bonus phase, the pause button.
class UITop : public PanelStandIn {
 public:
  int cointCount = 0;
  void Awake() override;
  virtual void IncreaseMoves(int amount);
  virtual void UpdateTime();
  virtual void ShowCoin();
  virtual void CollectCoin();
  virtual engine::Vector3 GetCoinUIPosition();
  // The pause button: opens the pause panel in any board state.
  virtual void OnPause();
};

// The goal bar.
class UITarget : public PanelStandIn {
 public:
  virtual void Init();
  virtual void UpdateTargetAmount();
  virtual void UpdateTargetAmount(const GameTarget& target);
  virtual engine::Vector3 GetTargetItemPosition(const GameTarget& target);
  virtual void Hide();
};

// The score bar, the magic meter and the gift-box button.
class UIBottom : public PanelStandIn {
 public:
  float percent = 0;
  float magicToolProgressFillAmountAdd = 0;  // meter fill still to be drawn
  // The meter and its glow, the charge flights' target: "Content/MagicTool" and
  // "Content/MagicTool/EffectCenter" when the bar has them.
  engine::Ref<engine::GameObject> imageMagicToolProgress, effectCenter;
  engine::Ref<GiftBox> giftBox;

  void Awake() override;
  virtual void SetPercent(float value);
  // A charge flight has landed.
  virtual void OnHit();
  virtual void SetGiftbox(GiftBox* box);
  // The tip that 30 coins were given (instead of the gift box's reward).
  virtual void ShowCoinTip();
  // The gift-box button.
  virtual void OnGiftBox();
  // World positions of the meter and of its glow; the bar's own without them.
  virtual engine::Vector3 MagicToolPosition() const;
  virtual engine::Vector3 EffectCenterPosition() const;
};

// The interface's panel registry, which the board may not include, for the one panel the board
// opens itself: the input mask over the screen while a booster acts. The interface sets these.
struct BoardPanelHooks {
  static inline std::function<void()> showInputMask;
  static inline std::function<void()> hideInputMask;
};

class UIWin : public PanelStandIn {
 public:
  virtual void Show();
};

class UIFailed : public PanelStandIn {
 public:
  virtual void Show();
};

class UIPause : public PanelStandIn {
 public:
  void Awake() override;
  virtual void Show();
  virtual void Close();
  virtual bool IsShowing() const;
};

class UIOutOfMove : public PanelStandIn {
 public:
  virtual void Show();
  virtual void ShowNoMoreTime();
};

class UIPopupTarget : public PanelStandIn {
 public:
  virtual void Show();
};

class UITipWord : public PanelStandIn {
 public:
  virtual void Show(const std::string& path, float delay);
};

class UINewbieHelp : public PanelStandIn {
 public:
  bool clickedMagic = false;
  virtual void Show();
  virtual void Close();
};

// Makes the stand-ins known to scene files by their class names.
void RegisterPanelComponents();

}  // namespace game
