#pragma once
// The top bar of the play scene: the level number, the moves or seconds left, the pause
// button, and in the bonus phase the coins collected in the level (the win panel pays them).
//
// Settings (object paths): textLevel, textMoves, coinUITransform, textCoin, coinCanvasGroup.
#include <string>

#include "board/Panels.h"
#include "engine/UI.h"

namespace game {

class Board;

class UITop : public IUITop {
 public:
  engine::Ref<engine::Text> textLevel;
  engine::Ref<engine::Text> textMoves;
  engine::Ref<engine::Text> textTime;
  int moves = 0;
  engine::Ref<engine::Button> btnQuit;
  engine::Ref<engine::GameObject> goMove, goTime;
  engine::Ref<Board> board;
  bool showCoin = false;
  engine::Ref<engine::Transform> coinUITransform;
  engine::Ref<engine::Text> textCoin;
  engine::Ref<engine::CanvasGroup> coinCanvasGroup;

  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void RefreshView();
  // The pause button.
  void OnQuit();
  void UpdateTime(int seconds) override;
  void DecreaseMoves() override;
  void IncreaseMoves(int amount) override;
  void ShowCoin() override;
  engine::Vector3 GetCoinUIPosition() override;
  void CollectCoin() override;

 private:
  std::string paths_[5];
};

}  // namespace game
