#include "level/Tile.h"

namespace game {

void Tile::SetBoard() {}

}  // namespace game
