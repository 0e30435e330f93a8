#pragma once
// The out-of-moves panel: a lost level may go on for coins (900 the first time in a level,
// 1200 the second, 1500 from then on): 5 more moves, 20 more seconds, or a spent timebomb
// cleared. Declined, it leads to the failure panel.
#include "board/Panels.h"
#include "engine/UI.h"
#include "ui/Widgets.h"

namespace game {

class Board;

class UIOutOfMove : public IUIOutOfMove {
 public:
  static constexpr int kMoves = 5;
  static constexpr int kSeconds = 20;
  engine::Ref<IUIFailed> failedUI;
  engine::Ref<engine::Button> btnClose, btnBuy, btnWatchVideo;
  engine::Ref<engine::GameObject> contentGo;
  engine::Ref<engine::Transform> startPosTrans, endPosTrans;
  engine::Ref<engine::GameObject> imageContentOutOfMove;
  engine::Ref<engine::GameObject> panelRaycastMask;
  engine::Ref<engine::Text> textCoinCount;
  engine::Ref<engine::Text> textPirce;
  engine::Ref<Board> board;
  int outOfMoveTime = 0;

  UIOutOfMove();
  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool IsShowing() const override { return open_; }

  void Show() override;
  void ShowNoMoreTime() override;
  void Show2();
  void OnBuy();
  void OnClose();
  void RefreshView();
  // The price of the next offer, by how many the level has had.
  static int PriceOf(int offer);

 private:
  void AfterClose();
  // The pictures say what was lost: time in a timed level, else moves.
  void ShowPictures();
  engine::Ref<engine::GameObject> titleOutOfMove_, titleOutOfTime_, contentOutOfTime_;
  std::string failedPath_;
  bool pending_ = false;  // a word is showing; the offer follows
  bool open_ = false;
  bool hiding_ = false;
  bool bought_ = false;
};

}  // namespace game
