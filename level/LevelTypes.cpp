#include "level/LevelTypes.h"

#include "level/ConfigReader.h"

namespace game {

GridPos GridPos::FromFile(int r, int c, int rows, int columns) {
  // Rows in files count from the bottom; a position outside the grid would index past every
  // per-cell list, so it ends the load here.
  if (r < 0 || r >= rows || c < 0 || c >= columns)
    throw LevelLoadError("position " + std::to_string(r) + "," + std::to_string(c) + " is outside the " +
                         std::to_string(rows) + "x" + std::to_string(columns) + " grid");
  return GridPos{rows - r - 1, c};
}

GridPos GridPos::FromFileToken(std::string_view token, int rows, int columns) {
  auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
  if (token.size() < 3 || !digit(token[0]) || !digit(token[2]))
    throw LevelLoadError("bad position " + ConfigReader::Quote(token));
  return FromFile(token[0] - '0', token[2] - '0', rows, columns);
}

}  // namespace game
