#pragma once
// The soak: a bot plays levels headless to their end with random moves a player could make,
// and after every settled turn checks what must always hold: each cell holds at most one
// piece and each piece on the board is held by its one cell, the board settles within the
// time allowed (a won level's bonus phase within its own), goal amounts never rise and the
// score never falls; a level ends won, failed or waiting for the player. The runner's `soak` command and the tests use it; a game it
// played can be kept as a recorded game and replayed frame for frame.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/PlayHarness.h"

namespace game {
class Board;
}

namespace soak {

struct LevelSource {
  std::string name;                 // "level 3", or the fixture's file name
  int level = 1;                    // the number the game reads the level as
  std::optional<std::string> text;  // a fixture's text, in place of the shipped file
  std::optional<std::string> hide;  // its hidden layer
};

// The levels the game ships (in the asset folder, the game's own by default), in order, and
// the level files of a fixture folder (a file named "x.hide" goes with "x").
std::vector<LevelSource> ShippedLevels(const std::string& assetFolder = "");
std::vector<LevelSource> FixtureLevels(const std::string& folder);

// A move a player can make. More kinds (the in-level boosters) join here and in Candidates.
struct Action {
  enum class Kind { Swap, Tap };
  Kind kind = Kind::Swap;
  int row = 0, col = 0;
  game::SwapDir dir = game::SwapDir::Right;
  std::string Text() const;  // in the runner's words: "swap 3 4 right", "tap 5 5"
  static std::optional<Action> Parse(const std::string& text);
};

// What a player could try now: swaps of two movable neighbours that line up three of a
// colour or move a special piece, and double taps on line and bomb breakers. The board
// decides: it may still refuse one (a bar between the two, an exception to the rules).
std::vector<Action> Candidates(game::Board& b);
// Makes the move through the pointer, as a player would (a tap is a double tap).
void Perform(game::PlayHarness& h, const Action& a);

// Until the board has been idle for a moment (the passes of a cascade can leave it idle for
// a few frames between them), at most maxSeconds of game time: false when it never was.
bool SettleQuiet(game::PlayHarness& h, float maxSeconds);

// A game as the bot played it: the level, the seed and each move with the frame it began
// on. Text form, one item a line: "level N" or "file PATH", "seed S", "at FRAME MOVE",
// "end FRAME"; "#" starts a comment.
struct RecordedGame {
  int level = 1;
  std::string file;  // a level file in place of the shipped level, relative to the record
  uint64_t seed = 1;
  struct Move {
    int64_t frame;
    Action action;
  };
  std::vector<Move> moves;
  int64_t endFrame = 0;
  std::string Format() const;
  // None, with the line that is wrong in `error`, for a text that is not a recorded game.
  static std::optional<RecordedGame> Parse(const std::string& text, std::string& error);
};

struct RunOptions {
  int maxTurns = 300;         // the bot stops there and leaves the level waiting for the player
  float settleSeconds = 30;   // the longest a turn may take to settle, in game time
  int triesPerTurn = 12;      // candidates tried before the bot gives up on the board
};

struct RunResult {
  std::string level;
  uint64_t seed = 0;
  bool loaded = true;       // false: the reader refused the level (error says why)
  std::string error;        // the reader's line for a refused level
  std::string failure;      // the first check that did not hold; empty when all held
  std::string end;          // "GameWin", "GameFailed" or "WaitUserSwap"
  int turns = 0;            // moves the board took
  int refused = 0;          // moves the board refused
  int64_t frames = 0;
  double cpuSeconds = 0;
  double bonusSeconds = 0;  // game time of the won level's bonus phase
  RecordedGame game;        // what was played, to replay it
};

// Plays the level to its end (or the turn limit) with moves drawn from the seed.
RunResult Play(const LevelSource& level, uint64_t seed, const RunOptions& options = {});

// Replays a recorded game on a level: the moves at their frames, then frames to the end.
// eachFrame runs at the end of every frame; beforeOpen, when given, after the engine's reset
// and before the level opens (the place for a run's own switches). The scene goes at the
// end. False (with the reason) when the level cannot be opened.
bool Replay(const RecordedGame& game, const LevelSource& level, const std::function<void()>& eachFrame,
            std::string& error, const std::function<void()>& beforeOpen = nullptr);

}  // namespace soak
