// The colour patterns of the move search, against a plain reading of the pattern table: the
// same move on every grid, borders, holes, bars and moving oil included.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "board/MoveSearch.h"

namespace {

using game::MoveSearch;

// Cells lie row by row, so (r, c) is at r * columns + c: with 5 columns, (2, 3) is index 13. At
// answers null both beyond the border and for a cell with no piece, so the patterns need no border
// checks of their own.
struct Grid {
  int rows = 0, columns = 0;
  std::vector<std::optional<MoveSearch::Cell>> cells;  // none: no piece

  const MoveSearch::Cell* At(int r, int c) const {
    if (r < 0 || c < 0 || r >= rows || c >= columns) return nullptr;
    const auto& cell = cells[static_cast<size_t>(r * columns + c)];
    return cell ? &*cell : nullptr;
  }
};

// The table as written: each pattern tried cell by cell, colour by colour.
std::optional<MoveSearch::Hint> Reference(const Grid& g) {
  using P = std::pair<int, int>;
  // Offsets are (row, column) from X, the cell the mover swaps into. With X at (2, 2) the first
  // pattern takes the mover from (3, 2) up into line with (2, 1) and (2, 0), so edge 0, the bar on
  // top of the mover, is what can stop it.
  struct Pattern {
    P mover, a, b;
    int edge;  // 0 top of mover, 1 bottom of mover, 2 right of X, 3 left of X, 4 top of X, 5 bottom of X
  };
  const Pattern table[12] = {
      {{1, 0}, {0, -1}, {0, -2}, 0}, {{-1, 0}, {0, -1}, {0, -2}, 1}, {{1, 0}, {0, 1}, {0, 2}, 0},
      {{-1, 0}, {0, 1}, {0, 2}, 1},  {{0, 1}, {-1, 0}, {-2, 0}, 2},  {{0, 1}, {1, 0}, {2, 0}, 2},
      {{0, -1}, {-1, 0}, {-2, 0}, 3}, {{0, -1}, {1, 0}, {2, 0}, 3},  {{0, -1}, {0, 1}, {0, 2}, 3},
      {{0, 1}, {0, -1}, {0, -2}, 2},  {{-1, 0}, {1, 0}, {2, 0}, 4},  {{1, 0}, {-1, 0}, {-2, 0}, 5},
  };
  // The first match wins and the test compares its cells one by one, so this order is part of the
  // result: colour, then column, then row, then place in the table. Colour 0 is never tried.
  for (int k = 1; k <= 6; ++k)
    for (int c = 0; c < g.columns; ++c)
      for (int r = 0; r < g.rows; ++r) {
        const MoveSearch::Cell* x = g.At(r, c);
        if (!x || !x->movable || !x->swappable) continue;
        for (const Pattern& p : table) {
          const MoveSearch::Cell* m = g.At(r + p.mover.first, c + p.mover.second);
          const MoveSearch::Cell* a = g.At(r + p.a.first, c + p.a.second);
          const MoveSearch::Cell* b = g.At(r + p.b.first, c + p.b.second);
          // Only X and the mover have to move and swap; a and b just need the colour. X's own
          // colour is never read.
          if (!m || m->color != k || !m->movable || !m->swappable || !a || a->color != k || !b || b->color != k) continue;
          const bool edge[6] = {m->topBar, m->bottomBar, x->rightBar, x->leftBar, x->topBar, x->bottomBar};
          if (edge[p.edge] || x->movingOil || m->movingOil) continue;
          MoveSearch::Hint h;
          h.count = 3;
          h.cells = {{{r + p.mover.first, c + p.mover.second}, {r + p.a.first, c + p.a.second}, {r + p.b.first, c + p.b.second}}};
          return h;
        }
        // Pattern 13.
        const P side[4] = {{r, c - 1}, {r, c + 1}, {r - 1, c}, {r + 1, c}};
        // Here only X's own bars count, and a neighbour's swappable flag is not looked at.
        const bool bar[4] = {x->leftBar, x->rightBar, x->topBar, x->bottomBar};
        std::vector<int> added;
        for (int s = 0; s < 4; ++s) {
          const MoveSearch::Cell* n = g.At(side[s].first, side[s].second);
          if (n && !bar[s] && n->color == k && !x->movingOil && !n->movingOil) added.push_back(s);
        }
        auto movable = [&](int s) { return g.At(side[s].first, side[s].second)->movable; };
        int h = 0;
        for (int s : added) h += s < 2;
        const int v = static_cast<int>(added.size()) - h;
        std::vector<int> hint;
        // Of three neighbours, the one alone on its axis moves into X between the other two. Left,
        // up and down give {0, 2, 3}, and added[0], left, is the mover; left, right and down give
        // {0, 1, 3}, and added[2], down, is.
        if (added.size() == 3 && h == 1 && v == 2) {
          if (movable(added[0])) hint = added;
        } else if (added.size() == 3 && h == 2 && v == 1) {
          if (movable(added[2])) hint = added;
        } else if (added.size() == 4) {
          // With all four sides, the first movable one is the mover and the hint leaves out the
          // side opposite it.
          if (movable(0)) hint = {0, 2, 3};
          else if (movable(1)) hint = {1, 2, 3};
          else if (movable(2)) hint = {0, 1, 2};
          else if (movable(3)) hint = {0, 1, 3};
        }
        if (!hint.empty()) {
          MoveSearch::Hint out;
          out.count = 3;
          for (int i = 0; i < 3; ++i) out.cells[static_cast<size_t>(i)] = side[hint[static_cast<size_t>(i)]];
          return out;
        }
      }
  return std::nullopt;
}

Grid RandomGrid(std::mt19937& rng) {
  // Taking a plain remainder, not a library distribution, keeps the grids the same on every
  // platform. An added or reordered draw changes all that follow.
  auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
  Grid g;
  g.rows = 1 + static_cast<int>(rng() % 10);
  g.columns = 1 + static_cast<int>(rng() % 10);
  const int colours = 2 + static_cast<int>(rng() % 5);
  for (int i = 0; i < g.rows * g.columns; ++i) {
    if (chance(15)) {
      g.cells.emplace_back();
      continue;
    }
    MoveSearch::Cell c;
    c.movable = chance(88);
    c.swappable = chance(95);
    c.movingOil = chance(8);
    c.color = chance(10) ? 0 : 1 + static_cast<int>(rng() % static_cast<unsigned>(colours));
    c.topBar = chance(8), c.bottomBar = chance(8), c.leftBar = chance(8), c.rightBar = chance(8);
    g.cells.push_back(c);
  }
  return g;
}

std::optional<MoveSearch::Hint> Search(const Grid& g) {
  MoveSearch s;
  s.Begin(g.rows, g.columns);
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.columns; ++c)
      if (const MoveSearch::Cell* cell = g.At(r, c)) s.Set(r, c, *cell);
  MoveSearch::Hint h;
  if (!s.FindColorMove(h)) return std::nullopt;
  return h;
}

TEST(MoveSearchTest, FindsTheMoveThePatternTableFindsOnRandomGrids) {
  std::mt19937 rng(20261226);
  // Guards the comparison against passing on grids that nearly all agree on having no move.
  int withMove = 0;
  for (int round = 0; round < 20000; ++round) {
    const Grid g = RandomGrid(rng);
    const auto want = Reference(g);
    const auto got = Search(g);
    ASSERT_EQ(got.has_value(), want.has_value()) << "round " << round;
    if (!want) continue;
    ++withMove;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(got->cells[static_cast<size_t>(i)], want->cells[static_cast<size_t>(i)]) << "round " << round;
  }
  // Both outcomes are well represented.
  EXPECT_GT(withMove, 2000);
  EXPECT_LT(withMove, 18000);
}

// Every cell is a movable piece of one colour, which Reference would answer at its first cell, so
// the false can only come from the size. RandomGrid stops at 10 by 10.
TEST(MoveSearchTest, GridLargerThanItsBitsHoldsNoMove) {
  MoveSearch s;
  s.Begin(12, 12);
  MoveSearch::Cell c;
  c.movable = c.swappable = true;
  c.color = 1;
  for (int r = 0; r < 12; ++r)
    for (int col = 0; col < 12; ++col) s.Set(r, col, c);
  MoveSearch::Hint h;
  EXPECT_FALSE(s.FindColorMove(h));
}

}  // namespace
