#pragma once
// The bot: plays a level through the real game headless, by the play harness and its injected
// pointer, as a player would: it waits for the board to come to rest, looks at what is on it
// and makes the move a simple strategy likes best (special pieces first, then lines that
// make them, then lines that clear what the goals want), or else the move the board's own
// move search finds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/PlayHarness.h"

namespace game {
class Board;
}

namespace bot {

// What the bot sees of one cell.
struct CellView {
  bool exists = false;  // a cell that can hold a piece
  bool piece = false;
  int kind = 0;
  int color = 0;
  bool movable = false;    // it may be swapped now
  bool matchable = false;  // it lines up with pieces of its colour
  bool breaker = false;    // line or bomb breaker
  bool rainbow = false;
  bool wanted = false;  // clearing it, or what lies on or beside it, serves an open goal
  bool swapRight = false, swapDown = false;  // a swap with that neighbour may be tried
};

struct BoardView {
  int rows = 0, columns = 0;
  std::vector<CellView> cells;  // row-major, row 0 at the top
  const CellView& At(int r, int c) const { return cells[static_cast<size_t>(r * columns + c)]; }
  bool In(int r, int c) const { return r >= 0 && c >= 0 && r < rows && c < columns; }
};

// What the board holds now, as the bot sees it.
BoardView Look(game::Board& board);

struct Move {
  int row = 0, col = 0;
  game::SwapDir dir = game::SwapDir::Right;
  bool tap = false;  // set a breaker off by touching it twice
  int score = 0;
};

// Every swap worth making, best first; ties in the order of `tieBreak` (one number a cell).
std::vector<Move> RankMoves(const BoardView& view, const std::vector<uint32_t>& tieBreak);

struct GameResult {
  int level = 0;
  uint64_t seed = 0;
  bool won = false;
  int movesLeft = 0;   // when the last goal was met (a win; seconds on a timed level), else 0
  int movesMade = 0;
  std::string end;     // "GameWin", "GameFailed", "stuck" (no move found), "busy", "cannot open"
  double gameSeconds = 0;
  // What the game said it does not do yet, during this game (its NotYet names).
  std::vector<std::string> notYet;
};

struct PlayOptions {
  int level = 1;
  uint64_t seed = 1;
  std::optional<std::string> levelText;  // in place of the shipped file, with its hidden layer
  std::optional<std::string> hideText;
  // The level as the player who reaches it plays it: its tutorial, if any, shows first.
  bool asNewestLevel = true;
  float maxGameSeconds = 1800;  // a game longer than this is given up as busy
};

// Plays the level once, from the blank board to its end, with a fresh engine.
GameResult Play(const PlayOptions& options, game::PlayHarness& harness);

// Names the files a report played: the level text and its hidden layer (empty for none).
uint64_t LevelHash(const std::string& level, const std::string& hide);

}  // namespace bot
