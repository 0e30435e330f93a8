/*
 * Wires a button that finishes the level through the board, and in Start switches the button and
 * the whole panel off unless a record manager exists with useCheatUI set.
 */
#include "ui/UICheat.h"

#include "board/Board.h"
#include "core/GameDataManager.h"
#include "engine/Scene.h"
#include "ui/UIHelpers.h"

namespace game {

using namespace ui_detail;

void UICheat::Awake() {
  btnPassGame = ChildComponent<engine::Button>(transform, "ButtonPassGame");
  if (btnPassGame) btnPassGame->onClick.AddListener([this] { OnPass(); }, this);
}

void UICheat::Start() {
  GameDataManager* record = GameDataManager::Instance();
  useCheat = record && record->useCheatUI;
  if (useCheat) return;
  SetActive(btnPassGame.get(), false);
  SetActive(gameObject, false);
}

void UICheat::OnPass() {
  // Looked up at the first click and kept for later ones.
  if (!board) board = FindBoard();
  if (board) board->OneKeyPassGame();
}

void RegisterCheatComponents() { engine::ComponentRegistry::Register<UICheat>("UICheat"); }

}  // namespace game
