#include "board/MoveSearch.h"

#include <cstddef>

namespace game {

namespace {

using Bits = MoveSearch::Bits;

constexpr Bits kOne = 1;

int LowestBit(Bits b) {
  const uint64_t low = static_cast<uint64_t>(b);
  return low ? __builtin_ctzll(low) : 64 + __builtin_ctzll(static_cast<uint64_t>(b >> 64));
}

// Patterns 1 to 12: the mover and the two pieces it lines up with, relative to X, and the
// edge that a bar must not close. Swapping X with the mover makes the line.
enum Edge { kMoverTop, kMoverBottom, kRightOfX, kLeftOfX, kTopOfX, kBottomOfX };
struct Pattern {
  int mr, mc, ar, ac, br, bc;
  Edge edge;
};
constexpr Pattern kPatterns[12] = {
    {1, 0, 0, -1, 0, -2, kMoverTop},   {-1, 0, 0, -1, 0, -2, kMoverBottom}, {1, 0, 0, 1, 0, 2, kMoverTop},
    {-1, 0, 0, 1, 0, 2, kMoverBottom}, {0, 1, -1, 0, -2, 0, kRightOfX},     {0, 1, 1, 0, 2, 0, kRightOfX},
    {0, -1, -1, 0, -2, 0, kLeftOfX},   {0, -1, 1, 0, 2, 0, kLeftOfX},       {0, -1, 0, 1, 0, 2, kLeftOfX},
    {0, 1, 0, -1, 0, -2, kRightOfX},   {-1, 0, 1, 0, 2, 0, kTopOfX},        {1, 0, -1, 0, -2, 0, kBottomOfX},
};

int Popcount(Bits b) {
  return __builtin_popcountll(static_cast<uint64_t>(b)) + __builtin_popcountll(static_cast<uint64_t>(b >> 64));
}

}  // namespace

void MoveSearch::Begin(int rows, int columns) {
  *this = MoveSearch{};
  if (rows <= 0 || columns <= 0 || rows * columns > kMaxCells) return;
  rows_ = rows;
  columns_ = columns;
  for (int dr = -2; dr <= 2; ++dr) {
    Bits m = 0;
    for (int c = 0; c < columns; ++c)
      for (int r = 0; r < rows; ++r)
        if (r + dr >= 0 && r + dr < rows) m |= kOne << (c * rows + r);
    rowMask_[dr + 2] = m;
  }
}

void MoveSearch::Set(int row, int column, const Cell& cell) {
  if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return;
  const Bits bit = kOne << (column * rows_ + row);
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

// The bit at X is the bit of `b` at X + (dr, dc); cells whose neighbour would be off the grid
// read 0 (the row mask stops a shift wrapping into the next column).
MoveSearch::Bits MoveSearch::Shift(Bits b, int dr, int dc) const {
  const int offset = dc * rows_ + dr;
  const Bits moved = offset >= 0 ? b >> offset : b << -offset;
  return moved & rowMask_[dr + 2];
}

bool MoveSearch::FindColorMove(Hint& out) const {
  out.count = 0;
  for (int k = 1; k <= 6; ++k) {
    const Bits m = matches_[k];
    if (Popcount(m) < 3) continue;
    Bits hits[13];
    Bits any = 0;
    const Bits moverUp = mover_[k] & ~topBar_, moverDown = mover_[k] & ~bottomBar_;
    for (int p = 0; p < 12; ++p) {
      const Pattern& t = kPatterns[p];
      Bits xs = x_;
      Bits movers = mover_[k];
      switch (t.edge) {
        case kMoverTop: movers = moverUp; break;
        case kMoverBottom: movers = moverDown; break;
        case kRightOfX: xs &= ~rightBar_; break;
        case kLeftOfX: xs &= ~leftBar_; break;
        case kTopOfX: xs &= ~topBar_; break;
        case kBottomOfX: xs &= ~bottomBar_; break;
      }
      hits[p] = xs & Shift(movers, t.mr, t.mc) & Shift(m, t.ar, t.ac) & Shift(m, t.br, t.bc);
      any |= hits[p];
    }
    // Pattern 13: the mover completes a line through X from the side.
    const Bits n = near_[k];
    const Bits l = Shift(n, 0, -1) & ~leftBar_, r = Shift(n, 0, 1) & ~rightBar_;
    const Bits u = Shift(n, -1, 0) & ~topBar_, d = Shift(n, 1, 0) & ~bottomBar_;
    const Bits lm = l & Shift(movable_, 0, -1), rm = r & Shift(movable_, 0, 1);
    const Bits um = u & Shift(movable_, -1, 0), dm = d & Shift(movable_, 1, 0);
    hits[12] = x_ & (((l ^ r) & u & d & (lm | rm)) | (l & r & (u ^ d) & (um | dm)) | (l & r & u & d & (lm | rm | um | dm)));
    any |= hits[12];
    if (!any) continue;

    const int index = LowestBit(any);
    const int row = index % rows_, column = index / rows_;
    const Bits bit = kOne << index;
    int p = 0;
    while (!(hits[p] & bit)) ++p;
    if (p < 12) {
      const Pattern& t = kPatterns[p];
      out.count = 3;
      out.cells = {{{row + t.mr, column + t.mc}, {row + t.ar, column + t.ac}, {row + t.br, column + t.bc}}};
      return true;
    }
    Fill(k, row, column, out);
    return true;
  }
  return false;
}

// Pattern 13 at X: which three of its neighbours of colour k make the hint.
void MoveSearch::Fill(int k, int row, int column, Hint& out) const {
  auto at = [&](Bits set, int r, int c) {
    return r >= 0 && r < rows_ && c >= 0 && c < columns_ && ((set >> (c * rows_ + r)) & 1) != 0;
  };
  const Bits x = kOne << (column * rows_ + row);
  // Left, right, top, bottom: the order the cell links its neighbours in.
  const std::pair<int, int> cell[4] = {{row, column - 1}, {row, column + 1}, {row - 1, column}, {row + 1, column}};
  const bool open[4] = {!(leftBar_ & x), !(rightBar_ & x), !(topBar_ & x), !(bottomBar_ & x)};
  bool added[4], movable[4];
  for (int s = 0; s < 4; ++s) {
    added[s] = open[s] && at(near_[k], cell[s].first, cell[s].second);
    movable[s] = added[s] && at(movable_, cell[s].first, cell[s].second);
  }
  const int h = added[0] + added[1], v = added[2] + added[3];
  int pick[3] = {-1, -1, -1};
  if (h == 1 && v == 2) {
    pick[0] = added[0] ? 0 : 1, pick[1] = 2, pick[2] = 3;
  } else if (h == 2 && v == 1) {
    pick[0] = 0, pick[1] = 1, pick[2] = added[2] ? 2 : 3;
  } else if (movable[0]) {
    pick[0] = 0, pick[1] = 2, pick[2] = 3;
  } else if (movable[1]) {
    pick[0] = 1, pick[1] = 2, pick[2] = 3;
  } else if (movable[2]) {
    pick[0] = 0, pick[1] = 1, pick[2] = 2;
  } else {
    pick[0] = 0, pick[1] = 1, pick[2] = 3;
  }
  out.count = 3;
  for (int i = 0; i < 3; ++i) out.cells[static_cast<size_t>(i)] = cell[pick[i]];
}

}  // namespace game
