#pragma once
// The colour patterns of the move search, on a picture of the grid kept as bit sets: one bit
// a cell, in column order (column x rows + row), so that the lowest set bit is the first cell
// the search visits (columns left to right, each from the top). A pattern is a few shifts and
// ands over the whole grid at once; nothing is allocated.
#include <array>
#include <cstdint>
#include <utility>

namespace game {

class MoveSearch {
 public:
  __extension__ typedef unsigned __int128 Bits;
  static constexpr int kMaxCells = 128;

  // What the search reads of one cell.
  struct Cell {
    bool movable = false;    // holds a piece that can move
    bool swappable = false;  // a swap may take it (a move-static stone never is)
    bool movingOil = false;  // the piece carries moving oil
    int color = 0;           // 1..6 for a piece that matches, else 0
    bool topBar = false, bottomBar = false, leftBar = false, rightBar = false;
  };

  // The cells of a move as (row, column), in the order the hint lists them.
  struct Hint {
    int count = 0;
    std::array<std::pair<int, int>, 3> cells{};
  };

  // An empty grid of that size; a grid of more than kMaxCells cells holds no move.
  void Begin(int rows, int columns);
  void Set(int row, int column, const Cell& cell) {
    if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return;
    const Bits bit = Bits{1} << (column * rows_ + row);
    const bool free = cell.movable && cell.swappable;
    if (free && !cell.movingOil) x_ |= bit;
    if (cell.movable) movable_ |= bit;
    if (cell.color >= 1 && cell.color <= 6) {
      matches_[cell.color] |= bit;
      if (!cell.movingOil) {
        near_[cell.color] |= bit;
        if (free) mover_[cell.color] |= bit;
      }
    }
    if (cell.topBar) topBar_ |= bit;
    if (cell.bottomBar) bottomBar_ |= bit;
    if (cell.leftBar) leftBar_ |= bit;
    if (cell.rightBar) rightBar_ |= bit;
  }

  // For each colour 1..6, each cell X in column order, the thirteen patterns in order: the
  // first that holds.
  bool FindColorMove(Hint& out) const;

 private:
  int rows_ = 0, columns_ = 0;
  Bits rowMask_[5] = {};  // per row offset -2..2: the cells whose neighbour that far is on the grid
  Bits x_ = 0;            // where X may stand
  Bits movable_ = 0;
  Bits mover_[7] = {}, matches_[7] = {}, near_[7] = {};
  Bits topBar_ = 0, bottomBar_ = 0, leftBar_ = 0, rightBar_ = 0;

  Bits Shift(Bits b, int dr, int dc) const;
  void Fill(int k, int row, int column, Hint& out) const;
};

}  // namespace game
