#pragma once
// Scratch data of the level about to be played.
#include <vector>

namespace game {

struct GamePlayTempData {
  // Pre-level item codes chosen for this play (0 line breaker, 1 bomb breaker, 2 rainbow piece),
  // one entry per item to place.
  std::vector<int> magicSelectList;

  void Reset() { magicSelectList.clear(); }
};

}  // namespace game
