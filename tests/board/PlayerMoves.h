#pragma once
// What a simple player looks for on the board: any swap that lines up three plain pieces.
#include <optional>
#include <vector>

#include "board/Board.h"
#include "board/PlayHarness.h"
#include "level/Node.h"
#include "tools/soak/ColourGrid.h"

namespace playtest {

using game::SwapDir;

struct Move {
  int row = 0, col = 0;
  SwapDir dir = SwapDir::Right;
};

// The first swap, in cell order, after which one of the two cells lines up three plain
// pieces of one colour.
inline std::optional<Move> FindSwap(game::Board& b) {
  const int rows = b.Row(), cols = b.Column();
  soak::ColourGrid g(rows, cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (game::ItemBase* p = b.GetNode(r, c)->item.get(); p && p->IsCookie() && p->Movable()) g.Set(r, c, p->color);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      for (SwapDir d : {SwapDir::Right, SwapDir::Down}) {
        const int r2 = d == SwapDir::Down ? r + 1 : r, c2 = d == SwapDir::Right ? c + 1 : c;
        if (g.At(r, c) <= 0 || g.At(r2, c2) <= 0) continue;
        if (!b.CanSwap(b.GetNode(r, c)->item.get(), b.GetNode(r2, c2)->item.get())) continue;  // a bar between
        if (g.SwapLinesUp(r, c, r2, c2)) return Move{r, c, d};
      }
  return std::nullopt;
}

}  // namespace playtest
