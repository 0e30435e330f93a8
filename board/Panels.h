#pragma once
// The in-level bars and panels as the board sees them. The interface folder comes after the
// board, so the board holds them through these bases and the real components (UITop, UIWin,
// ...) derive from them; scene files name the real ones. The booster bar's buttons and buy
// dialog have their bases beside the bar (pieces/Booster.h).
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "level/LevelTypes.h"
#include "pieces/Booster.h"

namespace game {

struct SaveData;

// A bar or panel of the play scene. Showing: what a player sees of it right now.
class InLevelPanel : public engine::Component {
 public:
  virtual bool IsShowing() const { return gameObject->activeInHierarchy(); }
};

// The top bar: level number, moves or seconds left, the coins of the bonus phase.
class IUITop : public InLevelPanel {
 public:
  int cointCount = 20;  // coins collected in this level; the win panel pays them
  int CoinCount() const { return cointCount; }
  virtual void UpdateTime(int seconds) = 0;
  virtual void DecreaseMoves() = 0;
  virtual void IncreaseMoves(int amount) = 0;
  virtual void ShowCoin() = 0;
  virtual engine::Vector3 GetCoinUIPosition() = 0;
  virtual void CollectCoin() = 0;
};

// The goal bar: one counter per goal, the point collected pieces fly to.
class IUITarget : public InLevelPanel {
 public:
  virtual void Init() = 0;
  virtual void UpdateTargetAmount() = 0;
  // One collected piece of that goal has landed on its counter.
  virtual void UpdateTargetAmount(const GameTarget& target) = 0;
  virtual engine::Vector3 GetTargetItemPosition(const GameTarget& target) = 0;
  virtual void Hide() = 0;
};

// The bottom bar: the score bar with its stars, the magic meter, the gift-box button.
class IUIBottom : public InLevelPanel {
 public:
  float magicToolProgressFillAmountAdd = 0;  // meter fill still to be drawn; the board adds to it
  virtual void SetPercent(float p) = 0;
  // A charge flight has reached the meter.
  virtual void OnHit() = 0;
  // The box of the gift-box offer: the bar's button opens it.
  virtual void SetGiftbox(GiftBox* box) = 0;
  // The 30 coins given in place of a gift box late in the level.
  virtual void ShowCoinTip() = 0;
  // World positions of the meter and of its glow, the charge flights' target.
  virtual engine::Vector3 MagicToolPosition() const = 0;
  virtual engine::Vector3 EffectCenterPosition() const = 0;
};

// The interface's panel registry, which the board may not include, for the one panel the board
// opens itself: the input mask over the screen while a booster acts. The interface sets these.
struct BoardPanelHooks {
  static inline std::function<void()> showInputMask;
  static inline std::function<void()> hideInputMask;
};

class IUIWin : public InLevelPanel {
 public:
  virtual void Show() = 0;
};

class IUIFailed : public InLevelPanel {
 public:
  virtual void Show() = 0;
};

class IUIPause : public InLevelPanel {
 public:
  bool isShow = false;  // the board's back key reads it
  bool IsShowing() const override { return isShow; }
  // With the stored sound settings.
  virtual void Show(SaveData* settings) = 0;
  virtual void Hide() = 0;
};

class IUIOutOfMove : public InLevelPanel {
 public:
  virtual void Show() = 0;
  virtual void ShowNoMoreTime() = 0;
};

// The goal banner that opens a level.
class IUIPopupTarget : public InLevelPanel {
 public:
  virtual void Show() = 0;
};

// The word pictures: combo praise, shuffle, completion, out of moves or time.
class IUITipWord : public InLevelPanel {
 public:
  virtual void Show(const std::string& wordPath, float delay) = 0;
};

// The tutorial over the board: the board opens it on the newest level with a help section and
// closes it when the lesson's swap or booster cell is done.
class IUINewbieHelp : public InLevelPanel {
 public:
  bool clickedMagic = false;  // the lesson's booster is armed; the board reads it
  virtual void Show() = 0;
  virtual void Close() = 0;
  // The booster lesson's second step: the cell to use the booster on.
  virtual void NextHelpStep() = 0;
};

}  // namespace game
