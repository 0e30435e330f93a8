#pragma once
// The debug panel of the play scene: one button that wins the level at once. It shows only
// while the record manager's useCheatUI setting is on.
#include "engine/GameObject.h"
#include "engine/UI.h"

namespace game {

class Board;

class UICheat : public engine::Component {
 public:
  bool useCheat = true;
  engine::Ref<engine::Button> btnPassGame;
  engine::Ref<Board> board;

  void Awake() override;
  void Start() override;
  void OnPass();
};

void RegisterCheatComponents();

}  // namespace game
