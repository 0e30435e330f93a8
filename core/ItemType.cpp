/*
 * Translates item types to names and back through one table, in which a name's position is the
 * item's integer code. Both directions share that table, so a name found by one maps back through
 * the other.
 */
#include "core/ItemType.h"

#include <array>

namespace game {
namespace {
// The order must follow the enum's values: "None" is 0, "Cookie1" 2 and "Cookie2" 6. A name put in
// the middle shifts the codes of those after it.
constexpr std::array<std::string_view, kItemTypeCount> kNames = {
    "None", "CookieRandom",
    "Cookie1", "Cookie1ColumnBreaker", "Cookie1RowBreaker", "Cookie1BombBreaker",
    "Cookie2", "Cookie2ColumnBreaker", "Cookie2RowBreaker", "Cookie2BombBreaker",
    "Cookie3", "Cookie3ColumnBreaker", "Cookie3RowBreaker", "Cookie3BombBreaker",
    "Cookie4", "Cookie4ColumnBreaker", "Cookie4RowBreaker", "Cookie4BombBreaker",
    "Cookie5", "Cookie5ColumnBreaker", "Cookie5RowBreaker", "Cookie5BombBreaker",
    "Cookie6", "Cookie6ColumnBreaker", "Cookie6RowBreaker", "Cookie6BombBreaker",
    "CookieRainbow", "Cat1", "Cat2",
    "Stone1Layer", "Stone2Layer", "Stone3Layer", "Stone4Layer", "Stone5Layer", "StoneOil", "HardStone",
    "MoveStaticStone1", "MoveStaticStone2", "MoveStaticStone3", "MoveStaticStone4", "MoveStaticStone5",
    "Coconut1Layer", "Coconut2Layer", "Coconut3Layer", "Coconut4Layer", "Coconut5Layer",
    "Chocolate", "Chocolate1Layer", "Chocolate2Layer", "Chocolate3Layer", "Chocolate4Layer", "Chocolate5Layer",
    "Chocolate6Layer", "Monster",
    "Butterfly1", "Butterfly2", "Butterfly3", "Butterfly4", "Butterfly5", "Butterfly6",
    "EggRandom", "Egg1", "Egg2", "Egg3", "Egg4", "Egg5", "Egg6",
    "Timebomb", "Factory", "Cake", "FireflyBox",
};
}  // namespace

std::string_view ItemTypeName(ItemType t) {
  int n = ToInt(t);
  // The range test comes before the indexing; a code outside the table gives an empty view.
  return IsValidItemType(n) ? kNames[static_cast<size_t>(n)] : std::string_view{};
}

bool ItemTypeFromName(std::string_view name, ItemType& out) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) {
      out = static_cast<ItemType>(i);
      return true;
    }
  // The output is written on failure too, so only the return value tells an unknown name from
  // "None".
  out = ItemType::None;
  return false;
}

}  // namespace game
