/*
 * Shows the level number, the moves or the time left, and the coins collected, and opens the pause
 * panel. Start picks moves or time from the level data. After that the number changes through
 * direct calls such as DecreaseMoves, or through the UI_Refresh message, which makes RefreshView
 * read the board.
 */
#include "ui/UITop.h"

#include "board/Board.h"
#include "core/AudioManager.h"
#include "core/Configure.h"
#include "core/SaveManager.h"
#include "engine/Messenger.h"
#include "engine/Time.h"
#include "level/LevelLoader.h"
#include "ui/UIHelpers.h"

namespace game {

using namespace ui_detail;

namespace {
// The order matters: Deserialize stores each path under its index here, and Awake picks them by
// number.
const char* const kSettings[5] = {"textLevel", "textMoves", "coinUITransform", "textCoin", "coinCanvasGroup"};
}

// Only stores the paths; Awake looks the objects up, so this has to run first.
void UITop::Deserialize(const engine::Json& j) {
  if (!j.is_object()) return;
  for (int k = 0; k < 5; ++k) paths_[k] = ui_detail::Text(j, kSettings[k]);
}

void UITop::Awake() {
  textLevel = SettingComponent<engine::Text>(transform, paths_[0]);
  textMoves = SettingComponent<engine::Text>(transform, paths_[1]);
  if (engine::GameObject* go = Setting(transform, paths_[2])) coinUITransform = go->transform;
  textCoin = SettingComponent<engine::Text>(transform, paths_[3]);
  coinCanvasGroup = SettingComponent<engine::CanvasGroup>(transform, paths_[4]);
  btnQuit = WireButton(transform, "ButtonPause", [this] { OnQuit(); }, this);
  goMove = Child(transform, "Moves");
  goTime = Child(transform, "Time");
  textTime = ChildComponent<engine::Text>(transform, "Time/Text");
  SetText(textCoin.get(), cointCount);
}

void UITop::Start() {
  const LevelLoader& level = LevelLoader::Instance();
  SetText(textLevel.get(), "~" + std::to_string(level.level) + "~");
  if (level.timeMode) {
    SetActive(goMove.get(), false);
    SetActive(goTime.get(), true);
    SetText(textTime.get(), level.timeTotal);
  } else {
    SetActive(goTime.get(), false);
    SetActive(goMove.get(), true);
    // The bar's own copy is filled only in a level with moves; a timed level leaves it alone.
    moves = level.moves;
    SetText(textMoves.get(), moves);
  }
  engine::Messenger::AddListener(MessageEvents::UI_Refresh, this, [this] { RefreshView(); });
}

// The listener holds a bare pointer to this bar, so it must not outlive it.
void UITop::OnDestroy() { engine::Messenger::RemoveListener(MessageEvents::UI_Refresh, this); }

// The live count wins over the bar's own copy of the moves at every redraw.
void UITop::RefreshView() {
  Board* b = BoardOf(board);
  // Without a board the texts keep what they last showed.
  if (!b) return;
  if (b->timeMode) SetText(textTime.get(), b->TimeLeft());
  else SetText(textMoves.get(), b->MoveLeft());
}

// During the bonus time a tap does nothing, not even the click sound. Without a board or pause
// panel the click is heard but nothing opens.
void UITop::OnQuit() {
  Board* b = BoardOf(board);
  if (b && b->state == GameState::BonusTime) return;
  AudioMgr::GetInstance()->PlaySoundButtonClick();
  if (b && b->pauseUI) b->pauseUI->Show(&SaveMgr::AudioSettingData());
}

void UITop::UpdateTime(int seconds) { SetText(textTime.get(), seconds); }

void UITop::DecreaseMoves() {
  --moves;
  SetText(textMoves.get(), moves);
}

void UITop::IncreaseMoves(int amount) {
  moves += amount;
  SetText(textMoves.get(), moves);
}

void UITop::ShowCoin() { showCoin = true; }

engine::Vector3 UITop::GetCoinUIPosition() {
  if (engine::Transform* t = coinUITransform.get()) return t->position();
  return transform->position();
}

// Raises only the bar's own count; no saved coin total is touched here.
void UITop::CollectCoin() {
  ++cointCount;
  SetText(textCoin.get(), cointCount);
}

void UITop::Update() {
  engine::CanvasGroup* g = coinCanvasGroup.get();
  // Once ShowCoin has set the flag, the coin group fades in from 0 to 1 in about a third of a
  // second; min keeps a long frame from overshooting.
  if (showCoin && g && g->alpha < 1) g->alpha = std::min(1.0f, g->alpha + 3 * engine::Time::deltaTime);
}

}  // namespace game
