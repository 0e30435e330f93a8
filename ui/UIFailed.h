#pragma once
// The failure panel: it spends a life and offers a replay through the level start popup or
// the way back to the map.
#include "board/Panels.h"
#include "engine/Animator.h"
#include "engine/UI.h"

namespace game {

class Board;

class UIFailed : public IUIFailed {
 public:
  engine::Ref<engine::Button> btnQuit, btnReplay;
  engine::Ref<engine::GameObject> contentGo;
  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<Board> board;

  void Awake() override;
  void Start() override;
  // Once per level: a second call spends no second life.
  void Show() override;
  void OnReplay();
  void OnQuit();

 private:
  void Leave();
  bool opened_ = false;
  bool left_ = false;
};

}  // namespace game
