#pragma once
// The board's colours as a picture for trying a swap before making it: whether two neighbours,
// once they change places, line up three or more alike through either of them. The soak's
// random player and the play tests' simple player both choose their swaps with it.
#include <cstddef>
#include <utility>
#include <vector>

namespace soak {

class ColourGrid {
 public:
  ColourGrid(int rows, int columns)
      : rows_(rows), columns_(columns), colour_(static_cast<size_t>(rows * columns), 0) {}

  // 0 (the default) for a cell whose piece matches nothing.
  void Set(int row, int column, int colour) { colour_[Index(row, column)] = colour; }
  // 0 off the grid.
  int At(int row, int column) const {
    return row < 0 || row >= rows_ || column < 0 || column >= columns_ ? 0 : colour_[Index(row, column)];
  }

  bool SwapLinesUp(int row, int column, int row2, int column2) {
    std::swap(colour_[Index(row, column)], colour_[Index(row2, column2)]);
    const bool lined = Lines(row, column) || Lines(row2, column2);
    std::swap(colour_[Index(row, column)], colour_[Index(row2, column2)]);
    return lined;
  }

 private:
  int rows_, columns_;
  std::vector<int> colour_;

  size_t Index(int row, int column) const { return static_cast<size_t>(row * columns_ + column); }
  bool Lines(int row, int column) const {
    const int k = At(row, column);
    if (k <= 0) return false;
    int across = 1, down = 1;
    for (int d = 1; At(row, column - d) == k; ++d) ++across;
    for (int d = 1; At(row, column + d) == k; ++d) ++across;
    for (int d = 1; At(row - d, column) == k; ++d) ++down;
    for (int d = 1; At(row + d, column) == k; ++d) ++down;
    return across >= 3 || down >= 3;
  }
};

}  // namespace soak
