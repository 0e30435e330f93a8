#pragma once
// The enumerations and records of the level model, and grid positions.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ItemType.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class Node;

enum class TileType : int32_t { None = 0, PassThrough = 1, Spawner = 2, LightTile = 3, DarkTile = 4 };
enum class JellyType : int32_t { None = 0, Jelly1 = 1, Jelly2 = 2 };
enum class LockType : int32_t { None = 0, Lock1 = 1, Lock2 = 2 };
enum class OilType : int32_t { None = 0, Oil1 = 1, Oil2 = 2 };

enum class GameTargetType : int32_t {
  None = 0,
  Cookie = 1,
  Stone = 2,
  HardStone = 3,
  MoveStaticStone = 4,
  Oil = 5,
  Coconut = 6,
  Cat = 7,
  Jelly = 8,
  Bear = 9,
  Lock = 10,
  Chocolate = 11,
  Firefly = 12,
  Footcloth = 13,
  Bomb = 14,
  Line = 15,
  Same = 16,
};

// "Colum" is the name the rest of the game uses.
enum class FindDirection : int32_t { None = 0, Row = 1, Colum = 2 };

enum class BreakerEffect : int32_t { None = 0, Column = 1, Row = 2, Cross = 3, BigColumn = 4, BigRow = 5, BigCross = 6 };

// A load that cannot go on. The loader catches it, logs one line and reports failure.
class LevelLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A cell as (row counted from the top, column). Files write "r,c" with r counted from the
// bottom; FromFile is the only way from that form to this one.
struct GridPos {
  int row = 0;
  int column = 0;

  // r from the bottom, c from the left, in a grid of `rows` x `columns`. Throws
  // LevelLoadError when the cell lies outside the grid.
  static GridPos FromFile(int r, int c, int rows, int columns);
  // A token "r,c": single digits at characters 0 and 2 (character 1 is not looked at,
  // characters after 2 are ignored). Throws LevelLoadError on a short token, a non-digit
  // or a cell outside the grid.
  static GridPos FromFileToken(std::string_view token, int rows, int columns);

  int Index(int columns) const { return row * columns + column; }
  friend bool operator==(const GridPos&, const GridPos&) = default;
};

// A map that remembers insertion order: refill weights, portals and cakes are walked in the
// order the file gave them.
template <class K, class V>
class InsertionMap {
 public:
  using Entry = std::pair<K, V>;
  V* Find(const K& key) {
    for (auto& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  const V* Find(const K& key) const {
    for (auto& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  bool ContainsKey(const K& key) const { return Find(key) != nullptr; }
  V& operator[](const K& key) {
    if (V* v = Find(key)) return *v;
    entries_.emplace_back(key, V{});
    return entries_.back().second;
  }
  void Clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

struct MovableOilData {
  int32_t layerNumber = 0;
  MovableOilData() = default;
  explicit MovableOilData(int layerNum) : layerNumber(layerNum) {}
};

// The detail of a cell's starting piece. `color` is the piece colour 1..6, 99 for colourless
// layered kinds, -1 for none, except for a factory, where it is the file's 0-based digit.
struct ItemData {
  ItemType type = ItemType::None;
  int color = -1;
  int layerNumber = -1;
  int cakePart = 0;   // 0 left top, 1 right top, 2 left bottom, 3 right bottom
  int cakeIndex = 0;  // number of the cake, in the order the cakes were found
  bool isOriginalRandom = false;
  std::optional<MovableOilData> movableOil;

  ItemData() = default;
  ItemData(ItemType t, int c, int layers, bool random) : type(t), color(c), layerNumber(layers), isOriginalRandom(random) {}
};

// One record per cell of the bear layer. The board fills `nodes` with the cells the bear
// covers and sets its picture object.
struct TargetBearData {
  std::string type;  // the cell's bear letter, or "0"
  std::vector<engine::Ref<Node>> nodes;
  int order = 0;  // the cell index
  bool cleared = false;
  engine::Ref<engine::GameObject> bearObject;

  TargetBearData() = default;
  TargetBearData(std::string t, std::vector<engine::Ref<Node>> n, int o) : type(std::move(t)), nodes(std::move(n)), order(o) {}
};

struct GameTarget {
  GameTargetType type = GameTargetType::None;
  ItemType itemType = ItemType::None;
  int color = 0;
  int amount = 0;  // still wanted; the board counts it down in place
  std::string spritePath;

  GameTarget() = default;
  GameTarget(GameTargetType t, int c, int a, std::string sprite)
      : type(t), color(c), amount(a), spritePath(std::move(sprite)) {}
  GameTarget(GameTargetType t, ItemType item, int c, int a, std::string sprite)
      : type(t), itemType(item), color(c), amount(a), spritePath(std::move(sprite)) {}
};

}  // namespace game
