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
  if (rows <= 0 || columns <= 0 || rows * columns > kMaxCells) rows = columns = 0;
  // The row masks only change with the grid's size.
  if (rows != rows_ || columns != columns_) {
    rows_ = rows;
    columns_ = columns;
    for (int dr = -2; dr <= 2; ++dr) {
      Bits column = 0;
      for (int r = 0; r < rows; ++r)
        if (r + dr >= 0 && r + dr < rows) column |= kOne << r;
      Bits m = 0;
      for (int c = 0; c < columns; ++c) m |= column << (c * rows);
      rowMask_[dr + 2] = m;
    }
  }
  x_ = movable_ = topBar_ = bottomBar_ = leftBar_ = rightBar_ = 0;
  for (int k = 0; k < 7; ++k) mover_[k] = matches_[k] = near_[k] = 0;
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
  // What every colour shares: where X may stand with each edge open, and which neighbours
  // hold a piece that can move.
  const Bits xRight = x_ & ~rightBar_, xLeft = x_ & ~leftBar_, xTop = x_ & ~topBar_, xBottom = x_ & ~bottomBar_;
  const Bits movL = Shift(movable_, 0, -1), movR = Shift(movable_, 0, 1);
  const Bits movU = Shift(movable_, -1, 0), movD = Shift(movable_, 1, 0);
  for (int k = 1; k <= 6; ++k) {
    const Bits m = matches_[k];
    if (Popcount(m) < 3) continue;
    const Bits l1 = Shift(m, 0, -1), l2 = Shift(m, 0, -2), r1 = Shift(m, 0, 1), r2 = Shift(m, 0, 2);
    const Bits u1 = Shift(m, -1, 0), u2 = Shift(m, -2, 0), d1 = Shift(m, 1, 0), d2 = Shift(m, 2, 0);
    const Bits mv = mover_[k];
    const Bits fromBelow = Shift(mv & ~topBar_, 1, 0), fromAbove = Shift(mv & ~bottomBar_, -1, 0);
    const Bits right = Shift(mv, 0, 1), left = Shift(mv, 0, -1), above = Shift(mv, -1, 0), below = Shift(mv, 1, 0);
    const Bits leftPair = l1 & l2, rightPair = r1 & r2, upPair = u1 & u2, downPair = d1 & d2;
    Bits any = (x_ & (fromBelow | fromAbove) & (leftPair | rightPair))     // patterns 1 to 4
               | (xRight & right & (upPair | downPair | leftPair))        // 5, 6, 10
               | (xLeft & left & (upPair | downPair | rightPair))         // 7, 8, 9
               | (xTop & above & downPair) | (xBottom & below & upPair);  // 11, 12
    // Pattern 13: the mover completes a line through X from the side.
    const Bits n = near_[k];
    const Bits l = Shift(n, 0, -1) & ~leftBar_, r = Shift(n, 0, 1) & ~rightBar_;
    const Bits u = Shift(n, -1, 0) & ~topBar_, d = Shift(n, 1, 0) & ~bottomBar_;
    const Bits lm = l & movL, rm = r & movR, um = u & movU, dm = d & movD;
    any |= x_ & (((l ^ r) & u & d & (lm | rm)) | (l & r & (u ^ d) & (um | dm)) | (l & r & u & d & (lm | rm | um | dm)));
    if (!any) continue;

    // The first X in the search's order; there, the first pattern that holds.
    const int index = LowestBit(any);
    const int row = index % rows_, column = index / rows_;
    const Bits bit = kOne << index;
    for (const Pattern& t : kPatterns) {
      Bits xs = x_, movers = mv;
      switch (t.edge) {
        case kMoverTop: movers &= ~topBar_; break;
        case kMoverBottom: movers &= ~bottomBar_; break;
        case kRightOfX: xs = xRight; break;
        case kLeftOfX: xs = xLeft; break;
        case kTopOfX: xs = xTop; break;
        case kBottomOfX: xs = xBottom; break;
      }
      if (!(xs & Shift(movers, t.mr, t.mc) & Shift(m, t.ar, t.ac) & Shift(m, t.br, t.bc) & bit)) continue;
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
