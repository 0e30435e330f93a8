#pragma once
// Fixed values the whole game reads and never changes: resource paths, scene names, the names
// reported to the Android side, draw orders, prices, coin awards and the piece lookup tables.
// Everything here is constexpr, so no static initialiser elsewhere can see it unfilled.
//
// Paths are const char* so that they pass straight to Resources::Load and join with
// std::string ("prefix" + std::to_string(n)).
#include <array>
#include <string_view>

#include "core/BoosterType.h"
#include "core/ItemType.h"
#include "core/StaticTable.h"

namespace game {

struct Configure {
#define CONFIG_PATH(name, value) static constexpr const char* name = value;
#define CONFIG_FOLDER(name, value) CONFIG_PATH(name, value)
#define CONFIG_NAME(name, value) CONFIG_PATH(name, value)
#include "core/ConfigurePaths.inc"
#undef CONFIG_PATH
#undef CONFIG_FOLDER
#undef CONFIG_NAME

  // Accessors for the same object paths. Nothing in the game calls them; kept for tools.
  static constexpr const char* Cookie1ColumnBreaker() { return cookie1ColumnBreaker; }
  static constexpr const char* Cookie1RowBreaker() { return cookie1RowBreaker; }
  static constexpr const char* Cookie2BombBreaker() { return cookie2BombBreaker; }
  static constexpr const char* Cookie2ColumnBreaker() { return cookie2ColumnBreaker; }
  static constexpr const char* Cookie2RowBreaker() { return cookie2RowBreaker; }
  static constexpr const char* Cookie3ColumnBreaker() { return cookie3ColumnBreaker; }
  static constexpr const char* Cookie3RowBreaker() { return cookie3RowBreaker; }
  static constexpr const char* Cookie4ColumnBreaker() { return cookie4ColumnBreaker; }
  static constexpr const char* Cookie4RowBreaker() { return cookie4RowBreaker; }
  static constexpr const char* Cookie5ColumnBreaker() { return cookie5ColumnBreaker; }
  static constexpr const char* Cookie5RowBreaker() { return cookie5RowBreaker; }
  static constexpr const char* Cookie6BombBreaker() { return cookie6BombBreaker; }
  static constexpr const char* Cookie6ColumnBreaker() { return cookie6ColumnBreaker; }
  static constexpr const char* Cookie6RowBreaker() { return cookie6RowBreaker; }
  static constexpr const char* CookieRainbow() { return rainbow; }

  // --- Draw order of the layers inside a cell ---
  static constexpr int orderTIle = 0;
  static constexpr int orderBear = 1;
  static constexpr int orderJelly = 2;
  static constexpr int orderItem = 3;
  static constexpr int orderOil = 4;
  static constexpr int orderLock = 5;

  // Stars needed to open the star chest.
  static constexpr int ChestStarTargetAmount = 20;

  // --- Lookup tables ---
  // Skin of the board-symbol skeletal animation for the special kinds.
  static constexpr auto dictSpineSymbolSkinName = MakeTable<ItemType, const char*>({
      {ItemType::CookieRainbow, "same"},
      {ItemType::Cookie1RowBreaker, "row0"}, {ItemType::Cookie2RowBreaker, "row1"},
      {ItemType::Cookie3RowBreaker, "row2"}, {ItemType::Cookie4RowBreaker, "row3"},
      {ItemType::Cookie5RowBreaker, "row4"}, {ItemType::Cookie6RowBreaker, "row5"},
      {ItemType::Cookie1ColumnBreaker, "col0"}, {ItemType::Cookie2ColumnBreaker, "col1"},
      {ItemType::Cookie3ColumnBreaker, "col2"}, {ItemType::Cookie4ColumnBreaker, "col3"},
      {ItemType::Cookie5ColumnBreaker, "col4"}, {ItemType::Cookie6ColumnBreaker, "col5"},
      {ItemType::Cookie1BombBreaker, "bomb0"}, {ItemType::Cookie2BombBreaker, "bomb1"},
      {ItemType::Cookie3BombBreaker, "bomb2"}, {ItemType::Cookie4BombBreaker, "bomb3"},
      {ItemType::Cookie5BombBreaker, "bomb4"}, {ItemType::Cookie6BombBreaker, "bomb5"},
  });

  // Sprite of a piece kind.
  static constexpr auto TypeResourcePathDict = MakeTable<ItemType, const char*>({
      {ItemType::Cookie1BombBreaker, "Textures/symbol/bomb0"},
      {ItemType::Cookie2BombBreaker, "Textures/symbol/bomb1"},
      {ItemType::Cookie3BombBreaker, "Textures/symbol/bomb2"},
      {ItemType::Cookie4BombBreaker, "Textures/symbol/bomb3"},
      {ItemType::Cookie5BombBreaker, "Textures/symbol/bomb4"},
      {ItemType::Cookie6BombBreaker, "Textures/symbol/bomb5"},
      {ItemType::Cookie1RowBreaker, "Textures/symbol/row0"},
      {ItemType::Cookie2RowBreaker, "Textures/symbol/row1"},
      {ItemType::Cookie3RowBreaker, "Textures/symbol/row2"},
      {ItemType::Cookie4RowBreaker, "Textures/symbol/row3"},
      {ItemType::Cookie5RowBreaker, "Textures/symbol/row4"},
      {ItemType::Cookie6RowBreaker, "Textures/symbol/row5"},
      {ItemType::Cookie1ColumnBreaker, "Textures/symbol/col0"},
      {ItemType::Cookie2ColumnBreaker, "Textures/symbol/col1"},
      {ItemType::Cookie3ColumnBreaker, "Textures/symbol/col2"},
      {ItemType::Cookie4ColumnBreaker, "Textures/symbol/col3"},
      {ItemType::Cookie5ColumnBreaker, "Textures/symbol/col4"},
      {ItemType::Cookie6ColumnBreaker, "Textures/symbol/col5"},
      {ItemType::Chocolate, "Textures/symbol/chocolate1"},
      // Butterfly sprites count from 1, unlike the butterfly objects.
      {ItemType::Butterfly1, "Textures/symbol/fish1"},
      {ItemType::Butterfly2, "Textures/symbol/fish2"},
      {ItemType::Butterfly3, "Textures/symbol/fish3"},
      {ItemType::Butterfly4, "Textures/symbol/fish4"},
      {ItemType::Butterfly5, "Textures/symbol/fish5"},
      {ItemType::Butterfly6, "Textures/symbol/fish6"},
  });

  // Prefix to which a caller appends a layer count or a colour number.
  static constexpr auto typePrefixDict = MakeTable<ItemType, const char*>({
      {ItemType::Timebomb, "Prefabs/Items/timer_bomb"},
      {ItemType::Chocolate, "Textures/symbol/chocolate"},
      {ItemType::HardStone, "Sprites/hardstone"},
      {ItemType::Butterfly1, "Prefabs/Items/fish"},
      {ItemType::Butterfly2, "Prefabs/Items/fish"},
      {ItemType::Butterfly3, "Prefabs/Items/fish"},
      {ItemType::Butterfly4, "Prefabs/Items/fish"},
      {ItemType::Butterfly5, "Prefabs/Items/fish"},
      {ItemType::Butterfly6, "Prefabs/Items/fish"},
      {ItemType::Cookie1BombBreaker, "Textures/symbol/bomb0"},
      {ItemType::Cookie2BombBreaker, "Textures/symbol/bomb1"},
      {ItemType::Cookie3BombBreaker, "Textures/symbol/bomb2"},
      {ItemType::Cookie4BombBreaker, "Textures/symbol/bomb3"},
      {ItemType::Cookie5BombBreaker, "Textures/symbol/bomb4"},
      {ItemType::Cookie6BombBreaker, "Textures/symbol/bomb5"},
      {ItemType::Cookie1RowBreaker, "Textures/symbol/row0"},
      {ItemType::Cookie2RowBreaker, "Textures/symbol/row1"},
      {ItemType::Cookie3RowBreaker, "Textures/symbol/row2"},
      {ItemType::Cookie4RowBreaker, "Textures/symbol/row3"},
      {ItemType::Cookie5RowBreaker, "Textures/symbol/row4"},
      {ItemType::Cookie6RowBreaker, "Textures/symbol/row5"},
      {ItemType::Cookie1ColumnBreaker, "Textures/symbol/col0"},
      {ItemType::Cookie2ColumnBreaker, "Textures/symbol/col1"},
      {ItemType::Cookie3ColumnBreaker, "Textures/symbol/col2"},
      {ItemType::Cookie4ColumnBreaker, "Textures/symbol/col3"},
      {ItemType::Cookie5ColumnBreaker, "Textures/symbol/col4"},
      {ItemType::Cookie6ColumnBreaker, "Textures/symbol/col5"},
  });

  // Refill-ratio keys of a level file. "radio_tool_3" maps to None on purpose: the refill
  // table skips it. The tool keys always give colour-1 line breakers and a colour-3 bomb.
  static constexpr auto ratioConfigItemTypeDict = MakeTable<std::string_view, ItemType>({
      {"radio_color_0", ItemType::Cookie1},
      {"radio_color_1", ItemType::Cookie2},
      {"radio_color_2", ItemType::Cookie3},
      {"radio_color_3", ItemType::Cookie4},
      {"radio_color_4", ItemType::Cookie5},
      {"radio_color_5", ItemType::Cookie6},
      {"radio_move_stone_1", ItemType::Coconut1Layer},
      {"radio_fruit_12", ItemType::Cat1},
      {"radio_fruit_13", ItemType::Cat2},
      {"radio_tool_1", ItemType::Cookie1RowBreaker},
      {"radio_tool_2", ItemType::Cookie1ColumnBreaker},
      {"radio_tool_3", ItemType::None},
      {"radio_tool_4", ItemType::Cookie3BombBreaker},
      {"radio_tool_11", ItemType::EggRandom},
  });

  static constexpr std::array<ItemType, 6> cookieTypeList{
      ItemType::Cookie1, ItemType::Cookie2, ItemType::Cookie3,
      ItemType::Cookie4, ItemType::Cookie5, ItemType::Cookie6};
  static constexpr std::array<ItemType, 6> butterflyTypeList{
      ItemType::Butterfly1, ItemType::Butterfly2, ItemType::Butterfly3,
      ItemType::Butterfly4, ItemType::Butterfly5, ItemType::Butterfly6};

  // Skin of the board-symbol animation; "default" for every kind without one of its own.
  static const char* GetSpineSymbolSkinName(ItemType type);

  struct StaticConfigPath {
    static constexpr const char* SKU = "Config/SKUTable";
  };
};

// Every named text of Configure with its kind, for the checks and tools that walk them all.
enum class ConfigEntryKind { Path, Folder, Name };
struct ConfigEntry {
  const char* name;
  const char* value;
  ConfigEntryKind kind;
};
inline constexpr ConfigEntry kConfigEntries[] = {
#define CONFIG_PATH(name, value) {#name, value, ConfigEntryKind::Path},
#define CONFIG_FOLDER(name, value) {#name, value, ConfigEntryKind::Folder},
#define CONFIG_NAME(name, value) {#name, value, ConfigEntryKind::Name},
#include "core/ConfigurePaths.inc"
#undef CONFIG_PATH
#undef CONFIG_FOLDER
#undef CONFIG_NAME
    {"StaticConfigPath::SKU", Configure::StaticConfigPath::SKU, ConfigEntryKind::Path},
};

// A second row for a key would never be found; catch it at compile time.
static_assert(Configure::dictSpineSymbolSkinName.HasUniqueKeys());
static_assert(Configure::TypeResourcePathDict.HasUniqueKeys());
static_assert(Configure::typePrefixDict.HasUniqueKeys());
static_assert(Configure::ratioConfigItemTypeDict.HasUniqueKeys());

struct Price {
  static constexpr int OutOfMove1 = 900;
  static constexpr int OutOfMove2 = 1200;
  static constexpr int OutOfMove3 = 1500;
  static constexpr int MagicHammer = 400;
  static constexpr int MagicColRowBreaker = 500;
  static constexpr int MagicSame = 500;
  static constexpr int GameBeforeItemColRow = 400;
  static constexpr int GameBeforeItemBomb = 500;
  static constexpr int GameBeforeItemRainbow = 400;

  // 400 for the hammer, 500 for anything else, out-of-range values included.
  static int GetMagicPrice(BoosterType type);
};

struct CoinAward {
  // Not what a won level pays (that is 20 plus the bonus coins, counted by the top bar);
  // nothing should read it.
  static constexpr int LevelFinish = 10;
  static constexpr int WatchVideo = 30;
  static constexpr int ToonChest = 30;
};

struct SortingOrders {
  static constexpr int S_Footcloth = 1;
  static constexpr int S_Moveoil = 9;
  static constexpr int S_Oil = 10;
  static constexpr int S_Lock = 11;
  static constexpr int UI_Top = 10;
  static constexpr int UI_NewbieHelp = 30;
  static constexpr int UI_Store_InLevelSelect = 40;
  static constexpr int UI_Rank = 40;
  static constexpr int UI_TopLevelSelect = 50;
  static constexpr int UI_BottomLevelSelect = 50;
  static constexpr int UI_BuyGameBeforeItem = 70;
  static constexpr int UI_Store_InLevelPlay = 80;
};

struct MessageEvents {
  // The one message of the event bus; no arguments. Listeners re-read what they show.
  static constexpr const char* UI_Refresh = "UI_Refresh";
};

}  // namespace game
