#pragma once
// What a simple player looks for on the board: any swap that lines up three plain pieces.
#include <optional>
#include <vector>

#include "board/Board.h"
#include "board/PlayHarness.h"
#include "level/Node.h"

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
  std::vector<int> g(static_cast<size_t>(rows * cols), -1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (game::ItemBase* p = b.GetNode(r, c)->item.get(); p && p->IsCookie() && p->Movable())
        g[static_cast<size_t>(r * cols + c)] = p->color;
  auto at = [&](int r, int c) { return r < 0 || r >= rows || c < 0 || c >= cols ? -2 : g[static_cast<size_t>(r * cols + c)]; };
  auto lined = [&](int r, int c) {
    const int k = at(r, c);
    if (k < 0) return false;
    int h = 1, v = 1;
    for (int d = 1; at(r, c - d) == k; ++d) ++h;
    for (int d = 1; at(r, c + d) == k; ++d) ++h;
    for (int d = 1; at(r - d, c) == k; ++d) ++v;
    for (int d = 1; at(r + d, c) == k; ++d) ++v;
    return h >= 3 || v >= 3;
  };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      for (SwapDir d : {SwapDir::Right, SwapDir::Down}) {
        const int r2 = d == SwapDir::Down ? r + 1 : r, c2 = d == SwapDir::Right ? c + 1 : c;
        if (at(r, c) < 0 || at(r2, c2) < 0) continue;
        if (!b.CanSwap(b.GetNode(r, c)->item.get(), b.GetNode(r2, c2)->item.get())) continue;  // a bar between
        std::swap(g[static_cast<size_t>(r * cols + c)], g[static_cast<size_t>(r2 * cols + c2)]);
        const bool ok = lined(r, c) || lined(r2, c2);
        std::swap(g[static_cast<size_t>(r * cols + c)], g[static_cast<size_t>(r2 * cols + c2)]);
        if (ok) return Move{r, c, d};
      }
  return std::nullopt;
}

}  // namespace playtest
