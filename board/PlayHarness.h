#pragma once
// Plays a level headless in the play scene, the way the runner's `play` command and the play
// tests do: the level is read as the level start popup reads it, the scene "Play" is opened,
// and moves are made through injected pointer input at 60 frames a second of game time.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Object.h"

namespace game {

class Board;

enum class SwapDir { Up, Down, Left, Right };
bool ParseSwapDir(const std::string& text, SwapDir& out);

// The play scene's in-level bars and panels that are showing, by their type names ("UITop",
// "UIWin", "UIOutOfMove", ...), in scene order.
std::vector<std::string> ShownInLevelPanels();

struct PlayOptions {
  int level = 1;
  std::optional<std::string> levelText;  // the level file's text, in place of the shipped one
  // With levelText: its hidden-layer file's text; none means the level has no hidden layer.
  std::optional<std::string> hideText;
  std::string levelFile;  // where levelText came from, for messages ("PATH", then "PATH.hide")
  std::optional<uint64_t> seed;
  bool useSaveFile = false;          // the player record from the data folder, else a test record
  std::vector<int> magicSelectList;  // pre-level items chosen in the start popup
  std::optional<int> levelProgress;  // the player's newest level (the test record opens them all)
  // Off: a board without a move stays as it is (tiny test boards seldom hold one).
  bool reshuffle = true;
};

class PlayHarness {
 public:
  // Opens the level: false (with the reason in error()) when the level cannot be read. The
  // board's first frame has run when it returns.
  bool Open(const PlayOptions& options);
  const std::string& error() const { return error_; }
  Board* board() const;

  // Press on the piece at (row, col) (rows from the top), drag 0.3 world units towards the
  // neighbour, release: three frames.
  void Swap(int row, int col, SwapDir dir);
  // Press and release on the piece: two frames.
  void Tap(int row, int col);
  // "escape", "r", "up", "space": down for two frames, then up. False for another name.
  static bool Key(const std::string& name);
  // Presses the button at that object path; false when it is missing, hidden or covered.
  bool Click(const std::string& path);
  // Advances game time at 60 frames a second.
  void Wait(float seconds);
  // Advances until the board is idle or the level has ended, at most maxSeconds; the seconds
  // it took, or none.
  std::optional<float> Settle(float maxSeconds = 30);
  bool Idle() const;
  // The level is won or failed: it will not wait for a swap again.
  bool Ended() const;
  std::string StateName() const;

  std::vector<std::string> Shown() const { return ShownInLevelPanels(); }
  bool IsShown(const std::string& typeName) const;

  nlohmann::ordered_json BoardJson() const;
  nlohmann::ordered_json StateJson() const;
  // The game's log lines since the last call.
  std::vector<std::string> TakeLog();

 private:
  std::string error_;
  mutable engine::Ref<Board> board_;  // found once: every frame of a settle asks for it
};

const char* GameStateName(int state);

}  // namespace game
