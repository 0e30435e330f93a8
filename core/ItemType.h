/*
 * Gives every kind of board piece a number and derives colour, layer and family from that number
 * alone. The Of functions build a kind from a colour or layer count, ColorOfFruit goes back from
 * kind to colour, and the Is tests compare the number with the block a family occupies. A kind
 * inserted in the middle would shift these blocks and break the formulas without a compile error.
 */
#pragma once
// The piece kinds. The numbers are fixed: level data, lookup tables and the kind arithmetic
// below rely on them.
#include <cstdint>
#include <string_view>

namespace game {

enum class ItemType : int32_t {
  None = 0,
  CookieRandom = 1,
  Cookie1 = 2, Cookie1ColumnBreaker, Cookie1RowBreaker, Cookie1BombBreaker,
  Cookie2 = 6, Cookie2ColumnBreaker, Cookie2RowBreaker, Cookie2BombBreaker,
  Cookie3 = 10, Cookie3ColumnBreaker, Cookie3RowBreaker, Cookie3BombBreaker,
  Cookie4 = 14, Cookie4ColumnBreaker, Cookie4RowBreaker, Cookie4BombBreaker,
  Cookie5 = 18, Cookie5ColumnBreaker, Cookie5RowBreaker, Cookie5BombBreaker,
  Cookie6 = 22, Cookie6ColumnBreaker, Cookie6RowBreaker, Cookie6BombBreaker,
  CookieRainbow = 26,
  Cat1 = 27, Cat2 = 28,
  Stone1Layer = 29, Stone2Layer, Stone3Layer, Stone4Layer, Stone5Layer,
  StoneOil = 34,
  HardStone = 35,
  MoveStaticStone1 = 36, MoveStaticStone2, MoveStaticStone3, MoveStaticStone4, MoveStaticStone5,
  Coconut1Layer = 41, Coconut2Layer, Coconut3Layer, Coconut4Layer, Coconut5Layer,
  Chocolate = 46,
  Chocolate1Layer = 47, Chocolate2Layer, Chocolate3Layer, Chocolate4Layer, Chocolate5Layer, Chocolate6Layer,
  Monster = 53,
  Butterfly1 = 54, Butterfly2, Butterfly3, Butterfly4, Butterfly5, Butterfly6,
  EggRandom = 60,
  Egg1 = 61, Egg2, Egg3, Egg4, Egg5, Egg6,
  Timebomb = 67,
  Factory = 68,
  Cake = 69,
  FireflyBox = 70,
};

// One past the last number, FireflyBox = 70. A kind added at the end must raise it, or
// IsValidItemType refuses the new number.
inline constexpr int kItemTypeCount = 71;

// "Cookie1ColumnBreaker" and so on; "" for a number outside the enumeration.
std::string_view ItemTypeName(ItemType t);
// The kind with that exact name, or None (and false) when no kind has it.
bool ItemTypeFromName(std::string_view name, ItemType& out);

constexpr int ToInt(ItemType t) { return static_cast<int>(t); }
constexpr bool IsValidItemType(int n) { return n >= 0 && n < kItemTypeCount; }

// Kind arithmetic. Colours are 1..6.
constexpr ItemType CookieOf(int color) { return static_cast<ItemType>(2 + 4 * (color - 1)); }
// Each colour owns four numbers in a row, hence the step of 4: colour 3 gives 3 + 4 * 2 = 11,
// Cookie3ColumnBreaker.
constexpr ItemType ColumnBreakerOf(int color) { return static_cast<ItemType>(3 + 4 * (color - 1)); }
constexpr ItemType RowBreakerOf(int color) { return static_cast<ItemType>(4 + 4 * (color - 1)); }
constexpr ItemType BombBreakerOf(int color) { return static_cast<ItemType>(5 + 4 * (color - 1)); }
// The colour is not checked: 1 gives 54, Butterfly1, but 7 would give 60, EggRandom.
constexpr ItemType ButterflyOf(int color) { return static_cast<ItemType>(53 + color); }
constexpr ItemType EggOf(int color) { return static_cast<ItemType>(60 + color); }
// Holds for 1 to 5 layers: 5 gives 33, Stone5Layer, while 6 would give StoneOil.
constexpr ItemType StoneOf(int layers) { return static_cast<ItemType>(28 + layers); }
constexpr ItemType MoveStaticStoneOf(int layers) { return static_cast<ItemType>(35 + layers); }
constexpr ItemType CoconutOf(int layers) { return static_cast<ItemType>(40 + layers); }
// Colour of a colour kind 2..25; 0 for any other kind.
constexpr int ColorOfFruit(ItemType t) {
  int n = ToInt(t);
  // The division drops the place within the group of four: Cookie3BombBreaker is 13, and (13 - 2)
  // / 4 + 1 = 3.
  return (n >= 2 && n <= 25) ? (n - 2) / 4 + 1 : 0;
}

// Static family tests on a kind alone.
constexpr bool IsFruitType(ItemType t) { return ToInt(t) >= 2 && ToInt(t) <= 25; }
// The remainder is the place within a colour's group: 0 cookie, 1 column, 2 row, 3 bomb.
// CookieRandom (1) and CookieRainbow (26) lie outside 2..25 and fail all of these tests.
constexpr bool IsCookieType(ItemType t) { return IsFruitType(t) && (ToInt(t) - 2) % 4 == 0; }
constexpr bool IsColumnBreakerType(ItemType t) { return IsFruitType(t) && (ToInt(t) - 2) % 4 == 1; }
constexpr bool IsRowBreakerType(ItemType t) { return IsFruitType(t) && (ToInt(t) - 2) % 4 == 2; }
constexpr bool IsBombBreakerType(ItemType t) { return IsFruitType(t) && (ToInt(t) - 2) % 4 == 3; }
constexpr bool IsColOrRowBreakerType(ItemType t) { return IsColumnBreakerType(t) || IsRowBreakerType(t); }
constexpr bool IsBreakerType(ItemType t) { return IsFruitType(t) && !IsCookieType(t); }
// Takes in StoneOil (34) but not HardStone (35).
constexpr bool IsStoneType(ItemType t) { return ToInt(t) >= 29 && ToInt(t) <= 34; }
constexpr bool IsMoveStaticStoneType(ItemType t) { return ToInt(t) >= 36 && ToInt(t) <= 40; }
constexpr bool IsCoconutType(ItemType t) { return ToInt(t) >= 41 && ToInt(t) <= 45; }
constexpr bool IsChocolateType(ItemType t) { return ToInt(t) >= 46 && ToInt(t) <= 52; }
constexpr bool IsButterflyType(ItemType t) { return ToInt(t) >= 54 && ToInt(t) <= 59; }
constexpr bool IsEggType(ItemType t) { return ToInt(t) >= 61 && ToInt(t) <= 66; }
constexpr bool IsCollectableType(ItemType t) { return t == ItemType::Cat1 || t == ItemType::Cat2; }

}  // namespace game
