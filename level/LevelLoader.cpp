/*
 * Turns the text of one level into the board's data: per-cell lists in row-major order, portals,
 * roads, goals, refill weights and help. LoadLevel clears the previous level's lists and then runs
 * ReadLevel, which parses the visible layers before applying them in a fixed order, so that later
 * layers can overwrite or inspect what earlier ones left in itemLayerData. Goals are counted after
 * the board has its final kinds, and the hidden layer is read last. A fault in the text is thrown
 * as LevelLoadError from whichever step finds it, then logged and turned into a false result in
 * LoadLevelConfig, which leaves the lists partly filled.
 */
#include "level/LevelLoader.h"

#include <array>
#include <cctype>

#include "core/Configure.h"
#include "engine/Application.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "level/ConfigReader.h"

namespace game {
namespace {

using Text = ConfigReader::Text;

// The refill weights are read in this order, which is also the order the refill table is
// built in.
constexpr std::array<std::string_view, 38> kRatioKeys = {
    "radio_tool_1",        "radio_bomb_timer_5",  "radio_color_0",      "radio_stone_1",        "radio_chocolate_1",
    "radio_color2",        "radio_fruit_12",      "radio_tool_2",       "radio_bomb_timer_7",   "radio_color_1",
    "radio_stone_2",       "radio_chocolate_2",   "radio_coin_1",       "radio_fruit_13",       "radio_tool_3",
    "radio_bomb_timer_9",  "radio_color_2",       "radio_stone_3",      "radio_move_stone_1",   "radio_coin_2",
    "radio_tool_4",        "radio_bomb_timer_12", "radio_color_3",      "radio_stone_4",        "radio_move_stone_2",
    "radio_tool_5",        "radio_bomb_timer_15", "radio_color_4",      "radio_stone_5",        "radio_tool_6",
    "radio_bomb_timer_20", "radio_color_5",       "radio_tool_7",       "radio_bomb_timer_30",  "radio_tool_8",
    "radio_tool_9",        "radio_tool_11",       "radio_tool_12",
};

// The refill-weight reader logs in a form of its own.
class RatioError : public LevelLoadError {
 public:
  using LevelLoadError::LevelLoadError;
};

// The cast to unsigned char is needed because toupper is undefined for a negative char, which a
// non-ASCII byte can be.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// Both messages start with the bracketed key or with "missing [", the two forms InSection
// recognises as already naming their section.
int RequiredInt(const Text& scope, std::string_view key) {
  Text t = ConfigReader::ReadKey(scope, key);
  if (!t) throw LevelLoadError("missing [" + std::string(key) + "]");
  return ConfigReader::ParseInt(*t, "[" + std::string(key) + "]");
}

// The result holds a value whenever this returns, so a caller need not test it again.
Text RequiredSection(const Text& scope, std::string_view key) {
  Text t = ConfigReader::ReadKey(scope, key);
  if (!t) throw LevelLoadError("missing [" + std::string(key) + "]");
  return t;
}

// This is a plain substring search, so a word is also found inside a longer key; absent text gives
// false.
bool Contains(const Text& t, std::string_view word) { return t && t->find(word) != std::string::npos; }

// Runs a reader of one section; an error that does not name a section yet gets this one.
template <class F>
void InSection(std::string_view key, F&& read) {
  // Sections can be nested: a bad token in help_points gets "[help_points] " from the inner call,
  // and the outer call for "help" then sees the leading bracket and passes the error on as it is.
  try {
    read();
  } catch (const RatioError&) {
    // RatioError derives from LevelLoadError, so it has to be caught first; the handler below
    // would replace it with a plain LevelLoadError and lose the separate log form.
    throw;
  } catch (const LevelLoadError& e) {
    const std::string what = e.what();
    // rfind with position 0 can match at the very start and nowhere else, which makes it a prefix
    // test.
    if (what.rfind("[", 0) == 0 || what.rfind("missing [", 0) == 0) throw;
    throw LevelLoadError("[" + std::string(key) + "] " + what);
  }
}

// Kinds that never move or swap: a board of nothing else can never end.
bool IsFixedBlocker(ItemType k) {
  // Asked once all layers are applied, because factories, hard stones and firefly boxes replace
  // kinds late in the load.
  return IsStoneType(k) || k == ItemType::HardStone || IsMoveStaticStoneType(k) || IsChocolateType(k) ||
         k == ItemType::Factory || k == ItemType::Cake || k == ItemType::FireflyBox;
}

// Blank- or line-separated positions ("new", and "help_points", which is trimmed first).
std::vector<std::string> PositionTokens(const std::string& text, bool trim) {
  // Line ends become blanks so that one split handles both separators; runs of blanks then yield
  // empty tokens, which are dropped below.
  std::string s = ConfigReader::Replace(text, "\r\n", " ");
  if (trim) s = ConfigReader::Trim(s);
  std::vector<std::string> out;
  for (auto& tok : ConfigReader::Split(s, " "))
    if (!tok.empty()) out.push_back(tok);
  return out;
}

}  // namespace

// The goal list is allocated once and later emptied in place, so whoever shares the pointer sees
// the goals of the next level without fetching it again.
LevelLoader::LevelLoader() : gameTargetData(std::make_shared<std::vector<GameTarget>>()) {}

// The number is stored first because the paths and log lines are built from it. Clearing has to
// come before loading, since the layers are appended with push_back and would otherwise continue
// the old level's lists.
bool LevelLoader::LoadLevel(int levelNumber) {
  level = levelNumber;
  ClearDatas();
  return LoadLevelConfig();
}

void LevelLoader::ClearDatas() {
  tileLayerData.clear();
  spawnerTileData.clear();
  itemLayerData.clear();
  hideConfigItemLayerData.clear();
  itemDetailedInfomation.clear();
  jellyLayerData.clear();
  bearLayerData.clear();
  lockLayerData.clear();
  oilLayerData.clear();
  // emplace() leaves an optional holding an empty value, not disengaged, so a test for presence
  // succeeds on it until ReadLevel assigns the parsed result.
  footclothValue.emplace();
  gameTargetData->clear();
  fromToDict.Clear();
  dictMultipleFromTo.Clear();
  ratioDict.Clear();
  roadData.clear();
  barData.clear();
  mapExitData.clear();
  timebombValue.emplace();
  timebommValueMatrix.emplace();
  mapValue.clear();
  helpScreen.emplace();
  helpPointsList.clear();
  magicSelectList.clear();
  bRoadData.clear();
  bearTypes.emplace();
  AutoOilTarget = false;
  helpMagic.clear();
  // This value stands when the level has no magic_charge_need key.
  magicChargePoint = 200;
  fromOneToMulti = false;
}

bool LevelLoader::LoadLevelConfig() {
  // Forgetting the earlier file name keeps an error raised before the new file is found from being
  // blamed on the old one.
  file_.clear();
  try {
    ReadLevel();
    return true;
  } catch (const RatioError& e) {
    // The handler for the derived type must stand first, or the general one below would take these
    // errors too.
    engine::Log::Error("LevelLoader:" + std::to_string(level) + " " + FilePrefix() + e.what());
  } catch (const LevelLoadError& e) {
    engine::Log::Error(std::to_string(level) + ": " + FilePrefix() + e.what());
  }
  return false;
}

// Empty until ReadLevel has found its file; ReadHideLayer later switches the name, so messages
// from then on point at the hidden-layer file.
std::string LevelLoader::FilePrefix() const { return file_.empty() ? "" : file_ + ": "; }

// Logs in the same form as an error but does not stop the load.
void LevelLoader::Warn(const std::string& what) const {
  engine::Log::Warning(std::to_string(level) + ": " + FilePrefix() + what);
}

void LevelLoader::CheckLineEnds(const std::string& text) const {
  // The two rejections concern text without a single CR LF; text that is one line with no break at
  // all passes.
  if (text.find("\r\n") == std::string::npos) {
    // Every reader would see one long line, and say something that is not the cause.
    if (text.find('\n') != std::string::npos) throw LevelLoadError("the line ends are LF, not CR LF");
    if (text.find('\r') != std::string::npos) throw LevelLoadError("the line ends are CR, not CR LF");
    return;
  }
  if (text.find("\r\r\n") != std::string::npos)
    Warn("some lines end in CR CR LF: the extra CR is read as part of the line and can move or drop cells");
}

void LevelLoader::ReadLevel() {
  const std::string path = ConfigReader::LevelPath(level);
  const Text whole = ConfigReader::ReadConfig(level);
  if (!whole) {
    // A folder with the level's name, with or without the extension, gets a message of its own
    // instead of a plain "no level file".
    for (const char* ext : {".txt", ""})
      if (const std::string p = engine::Application::assetPath() + "/" + path + ext; engine::FileSystem::IsDirectory(p))
        throw LevelLoadError(p + " is a folder, not a level file");
    throw LevelLoadError("no level file " + path);
  }
  // Set as soon as the text is in hand, so that every later error of this load names its file.
  file_ = ConfigReader::SourceName(path);
  CheckLineEnds(*whole);

  // Fetching the raw texts does not judge them: an absent layer stays an empty optional, and the
  // appliers return at once for it. The map and symbol layers are the ones insisted on below.
  const Text screen = ConfigReader::ReadKey(whole, "screen");
  const Text config = RequiredSection(whole, "config");
  const Text help = ConfigReader::ReadKey(whole, "help");
  auto layer = [&](std::string_view key) { return ConfigReader::ReadKey(screen, key); };
  const Text mapText = layer("map");
  const Text newText = layer("new");
  const Text fromText = layer("from");
  const Text exitText = layer("exit");
  const Text symbolText = layer("symbol");
  const Text mssText = layer("move_static_stone");
  const Text toolText = layer("tool");
  const Text jellyText = layer("jelly");
  const Text oilText = layer("oil");
  const Text lockText = layer("lock");
  const Text barText = layer("bar");
  const Text timerText = layer("timer");
  const Text factoryText = layer("factory_symbol");
  const Text hardstoneText = layer("hardstone");
  const Text fireflyText = layer("firefly");
  const Text moveoilText = layer("moveoil");
  const Text footclothText = layer("footcloth");
  const Text roadText = layer("road");

  // The size comes before any layer because the parsers and the position reader take row and
  // column to fit and check their input.
  row = RequiredInt(config, "row_count");
  column = RequiredInt(config, "column_count");
  ColorCount = RequiredInt(config, "color_count");
  // Positions are single digits, so no layer can address more than 10 x 10; the bound also
  // keeps R x C from overflowing. Colours beyond 6 have no piece kinds.
  if (row < 1 || row > 10 || column < 1 || column > 10)
    throw LevelLoadError("[config] grid " + std::to_string(row) + "x" + std::to_string(column) + " is outside 1..10");
  if (ColorCount < 1 || ColorCount > 6)
    throw LevelLoadError("[color_count] " + std::to_string(ColorCount) + " is outside 1..6");

  if (Text charge = ConfigReader::ReadKey(whole, "magic_charge_need")) {
    magicChargePoint = ConfigReader::ParseInt(*charge, "[magic_charge_need]");
    // The meter divides by it.
    if (magicChargePoint < 1)
      throw LevelLoadError("[magic_charge_need] " + std::to_string(magicChargePoint) + " is below 1");
  }

  // Sized here and not in ApplyRoads, because ApplyJelly indexes it for each cell even when the
  // level has no road section.
  bRoadData.assign(static_cast<size_t>(CellCount()), false);

  // Help positions are checked against the grid, so this has to follow the reading of row and
  // column.
  InSection("help", [&] { ReadHelp(help); });

  // The substring test makes the key optional, and a level without it gets 0. Time mode follows
  // from the total: 60 turns it on, 0 or a negative number leaves it off.
  timeTotal = Contains(config, "time_total") ? RequiredInt(config, "time_total") : 0;
  timeMode = timeTotal > 0;

  // The map is not optional in practice: every other layer consults it.
  if (!mapText || mapText->empty()) throw LevelLoadError("missing [map]");
  WarnOfMapRowsWithoutComma(*mapText);
  // The rows are flattened into mapValue in reading order. The list may still be one row too long
  // here; ApplyMap drops that row before the other layers use it.
  const auto mapRows = ConfigReader::ParseMatrixStringV3(mapText, column);
  for (auto& r : *mapRows)
    for (auto& token : r) mapValue.push_back(ConfigReader::ParseInt(token, "[map] value"));

  // Every layer is read before any is applied.
  if (!symbolText || symbolText->empty()) throw LevelLoadError("missing [symbol]");
  // InSection returns nothing, so the parsed layers are declared outside and assigned from within
  // the lambdas.
  std::optional<std::vector<std::string>> symbols;
  InSection("symbol", [&] { symbols = ConfigReader::ParseMatrixString(symbolText, row, column); });
  std::optional<std::vector<int>> mss, jelly, firefly, moveoil, footcloth;
  InSection("move_static_stone", [&] { mss = ConfigReader::ParseMatrix(mssText); });
  InSection("jelly", [&] { jelly = ConfigReader::ParseMatrix(jellyText); });
  InSection("firefly", [&] { firefly = ConfigReader::ParseMatrix(fireflyText); });
  InSection("moveoil", [&] { moveoil = ConfigReader::ParseMatrix(moveoilText); });
  InSection("footcloth", [&] { footcloth = ConfigReader::ParseMatrix(footclothText); });
  const auto tools = ConfigReader::ParseMatrixStringV2(toolText);
  const auto oil = ConfigReader::ParseIntMatrix(oilText, row, column);
  const auto locks = ConfigReader::ParseIntMatrix(lockText, row, column);
  // The same text is read twice, once as a flat list and once as rows; ApplyTimers compares the
  // two for each timebomb.
  timebombValue = ConfigReader::ParseMatrixStringV2(timerText);
  timebommValueMatrix = ConfigReader::ParseMatrixStringV3(timerText, column);
  const auto factories = ConfigReader::ParseMatrixString(factoryText);
  const auto hardstones = ConfigReader::ParseMatrixString(hardstoneText);

  // First of the appliers, because it lines mapValue up with the cells and builds the tiles that
  // the spawner, jelly and blocker rules look at.
  ApplyMap();
  InSection("new", [&] { ApplySpawners(newText); });
  // The symbols create the one-entry-per-cell lists that the later appliers index. Cakes are
  // expanded straight away so that the static stone, lock and timer rules see all four cells of a
  // cake.
  InSection("symbol", [&] {
    ApplySymbols(*symbols);
    GroupCakes();
  });
  ApplyMoveStaticStones(mss);
  // Tools turn the kind already in the cell into another, a red piece into its row breaker for
  // example, so they need the symbols and static stones in place.
  ApplyTools(tools);
  // Roads go before the jelly, which is removed from the cells marked here.
  InSection("road", [&] { ApplyRoads(roadText); });
  ApplyJelly(jelly);
  ApplyOil(oil);
  // Locks look at the kinds set so far. The blockers applied after this point take the lock off
  // their own cell through RemoveLock.
  ApplyLocks(locks);
  InSection("from", [&] { ApplyPortals(fromText); });
  InSection("exit", [&] { ApplyExits(exitText); });
  InSection("bar", [&] { ApplyBars(barText); });
  ApplyTimers();
  ApplyFactories(factories);
  ApplyHardStones(hardstones);
  ApplyFireflies(firefly);
  ApplyMovingOil(moveoil);
  ApplyFootcloth(footcloth);
  // Runs after the last step that can change a kind; earlier, a board later filled with factories
  // or hard stones could still pass.
  CheckBoardCanBePlayed();

  moves = RequiredInt(config, "moves_total");
  // Shown as negative moves, and the first swap would fail the level.
  if (moves < 1) throw LevelLoadError("[moves_total] " + std::to_string(moves) + " is below 1");

  // Bears are sorted out before the targets, which count the entries kept here. The jelly flag
  // says that the section had values, even if all of them were 0.
  ApplyBears(screen);
  ReadTargets(whole, jelly.has_value() && !jelly->empty());
  // A level without a goal is won at its first check, with no move made.
  bool anyGoal = false;
  // A list that is not empty is no proof of a goal: a footcloth goal can have the amount 0 when
  // the cloth already covers the whole map.
  for (const GameTarget& g : *gameTargetData) anyGoal = anyGoal || g.amount > 0;
  if (!anyGoal)
    throw LevelLoadError("[target] sets no goal (a tag misspelt, an amount of 0 or less, or nothing on the board to count)");
  ReadRatios(whole);
  ReadMagicSelect(whole);
  // Comes last because it changes the file name used in messages. An error in the hidden layer
  // still fails the whole load.
  ReadHideLayer();
}

void LevelLoader::WarnOfMapRowsWithoutComma(const std::string& map) const {
  for (const std::string& line : ConfigReader::Split(ConfigReader::Trim(map), "\r\n")) {
    // Looks for text after the last comma: "1,1,0" triggers the warning and "1,1,0," does not.
    // Lines without any comma are passed over, and one warning is given for the whole map however
    // many rows match.
    const size_t comma = line.rfind(',');
    if (comma != std::string::npos && !ConfigReader::Trim(std::string_view(line).substr(comma + 1)).empty()) {
      Warn("[map] has rows without a trailing comma: the last value of such a row is not read, and its cell is a hole");
      return;
    }
  }
}

void LevelLoader::CheckBoardCanBePlayed() const {
  bool anyCell = false, anyPiece = false;
  for (int i = 0; i < CellCount(); ++i) {
    // Holes do not count either way, so blockers around them cannot hide the fact that no cell
    // holds a movable piece.
    if (MapValueAt(i) != 1) continue;
    anyCell = true;
    anyPiece = anyPiece || !IsFixedBlocker(itemLayerData[static_cast<size_t>(i)]);
  }
  if (!anyCell) throw LevelLoadError("[map] has no cell to play on");
  if (!anyPiece) throw LevelLoadError("every cell of the board holds a blocker: no piece could ever move");
}

void LevelLoader::ReadHelp(const Text& help) {
  // The other help fields are left alone here, so hasHelp is what tells whether they belong to
  // this level.
  if (!help) {
    hasHelp = false;
    return;
  }
  hasHelp = true;
  helpImage = ConfigReader::ReadKey(help, "help_png_begin");
  // The inner section name wins over the "help" that ReadLevel wraps around this method, so a
  // message points at the exact key.
  InSection("help_screen", [&] { helpScreen = ConfigReader::ParseMatrix(ConfigReader::ReadKey(help, "help_screen")); });
  if (Text points = ConfigReader::ReadKey(help, "help_points"))
    InSection("help_points", [&] {
      for (auto& tok : PositionTokens(*points, true)) helpPointsList.push_back(GridPos::FromFileToken(tok, row, column));
    });
  if (Contains(help, "helping_magic_gaming")) {
    // The word also occurs inside "helping_magic_gaming_points"; without a section of its
    // own the lesson is simply not a booster lesson.
    helpMagic = ConfigReader::ReadKey(help, "helping_magic_gaming").value_or("");
    // The lesson point is read when a booster is named and skipped otherwise. Line ends inside it
    // are removed first, so it is parsed as a single position token.
    if (!helpMagic.empty()) {
      helpMagic = ConfigReader::Trim(helpMagic);
      Text point = ConfigReader::ReadKey(help, "helping_magic_gaming_points");
      std::string p = point ? ConfigReader::Trim(ConfigReader::Replace(*point, "\r\n", "")) : "";
      InSection("helping_magic_gaming_points", [&] { helpMagicPoint = GridPos::FromFileToken(p, row, column); });
    }
  }
}

// Afterwards tileLayerData has exactly one tile per cell. A short map is filled up with holes
// there, while mapValue itself stays short, which is why several appliers compare their index with
// mapValue.size().
void LevelLoader::ApplyMap() {
  const size_t cells = static_cast<size_t>(CellCount());
  // Drops one leading row: on a 9 x 9 grid a map of 90 values loses its first 9 and lines up with
  // the 81 cells.
  if (mapValue.size() > cells) mapValue.erase(mapValue.begin(), mapValue.begin() + column);
  // A map with more than one extra leading row would no longer line up with the layers,
  // which drop every extra row.
  if (mapValue.size() > cells) throw LevelLoadError("[map] has more rows than the grid");
  // The shade follows the flat index. In a grid 9 wide, cell 0 is dark and cell 9 below it is
  // light, which gives a chequered pattern; with an even width the cells of one column share a
  // shade.
  for (size_t k = 0; k < mapValue.size(); ++k) {
    int v = mapValue[k];
    if (v == 1)
      tileLayerData.push_back(k % 2 == 0 ? TileType::DarkTile : TileType::LightTile);
    else if (v == 0)
      tileLayerData.push_back(TileType::None);
    else  // any other value would leave the tiles out of line with their cells
      throw LevelLoadError("[map] value " + std::to_string(v) + " is not 0 or 1");
  }
  while (tileLayerData.size() < cells) tileLayerData.push_back(TileType::None);
}

// Positions listed in the level take precedence. Without any, new pieces enter through the topmost
// row that has a tile, at each tile of that row.
void LevelLoader::ApplySpawners(const Text& text) {
  if (text)
    for (auto& tok : PositionTokens(*text, false)) spawnerTileData.push_back(GridPos::FromFileToken(tok, row, column).Index(column));
  if (!spawnerTileData.empty()) return;
  for (int r = 0; r < row; ++r) {
    bool any = false;
    for (int c = 0; c < column; ++c) {
      TileType t = tileLayerData[static_cast<size_t>(r * column + c)];
      if (t == TileType::LightTile || t == TileType::DarkTile) any = true;
    }
    // Rows made of holes alone are passed over. With row 0 empty and tiles in columns 2 to 6 of
    // row 1 on a grid 9 wide, the spawners become cells 11 to 15.
    if (!any) continue;
    for (int c = 0; c < column; ++c)
      if (tileLayerData[static_cast<size_t>(r * column + c)] != TileType::None) spawnerTileData.push_back(r * column + c);
    // Stops after the first row with a tile; going on would make every lower row a spawner as
    // well.
    return;
  }
}

// Adds one entry to the kind list and one to the detail list for each cell, so both can be indexed
// by row * column + c. The later appliers rely on that and do no resizing.
void LevelLoader::ApplySymbols(const std::vector<std::string>& symbols) {
  if (symbols.size() != static_cast<size_t>(CellCount()))
    throw LevelLoadError("[symbol] has fewer rows than the grid");
  for (size_t i = 0; i < symbols.size(); ++i) {
    // Letters are accepted in either case.
    const std::string s = Upper(symbols[i]);
    const int map = MapValueAt(static_cast<int>(i));
    ItemType kind = ItemType::CookieRandom;
    ItemData data;
    bool random = false;
    // The length test keeps "12", a cat, from being taken for the piece "1". Colours are counted
    // from 1 in CookieOf, so "3" becomes CookieOf(4).
    if (s.size() == 1 && s[0] >= '0' && s[0] <= '5') {
      kind = CookieOf(s[0] - '0' + 1);
    } else if (s == "8") {
      kind = ItemType::CookieRainbow;
    } else if (s.size() == 1 && s[0] >= 'A' && s[0] <= 'E') {
      // "A" to "E" give stones 1 to 5, and a stone written on a hole leaves the cell empty instead
      // of failing the level.
      kind = map != 0 ? StoneOf(s[0] - 'A' + 1) : ItemType::None;
    } else if (s == "F") {
      kind = ItemType::StoneOil;
    } else if (s == "H" || s == "I") {
      kind = ItemType::Chocolate;
      // Both letters give the same kind; the number 1 or 2 in the detail entry is what tells them
      // apart.
      data = ItemData(ItemType::Chocolate, 99, s == "H" ? 1 : 2, false);
    } else if (s == "J" || s == "K" || s == "O" || s == "P" || s == "Q") {
      static constexpr std::string_view kCoconuts = "JKOPQ";
      // The place in the string gives the number: "O" is at index 2 and becomes CoconutOf(3). The
      // condition above ensures that the letter is found.
      kind = CoconutOf(static_cast<int>(kCoconuts.find(s[0])) + 1);
    } else if (s == "N") {
      kind = ItemType::Monster;
    } else if (s == "12" || s == "X") {
      kind = ItemType::Cat1;
    } else if (s == "Y") {
      kind = ItemType::Cat2;
    } else if (s == "Z") {
      kind = ItemType::None;
    } else if (s == "G" && map == 1) {
      kind = ItemType::Cake;
    } else {
      // Takes any symbol not matched above, including a "G" on a hole. Such a cell keeps the kind
      // CookieRandom and is marked in its detail entry, so it can be told from a cell whose piece
      // was written out.
      random = true;
    }
    if (random) data.isOriginalRandom = true;
    itemLayerData.push_back(kind);
    itemDetailedInfomation.push_back(data);
  }
}

void LevelLoader::GroupCakes() {
  auto isCake = [&](int r, int c) {
    return r >= 0 && r < row && c >= 0 && c < column && itemLayerData[static_cast<size_t>(r * column + c)] == ItemType::Cake;
  };
  // Only the left and lower neighbours are tested, so a cake may be marked on all four
  // cells or on its bottom-left cell alone.
  std::vector<int> anchors;
  // Cells turned back into random pieces no longer count as cake for the cells after them. With
  // marks at (3,4), (3,5), (4,4) and (4,5), the upper two fall to the cake below or diagonally
  // below them, (4,4) finds no neighbour and becomes the anchor, and (4,5) falls to (4,4) on its
  // left.
  for (int r = 0; r < row; ++r)
    for (int c = 0; c < column; ++c) {
      if (!isCake(r, c)) continue;
      size_t i = static_cast<size_t>(r * column + c);
      if (isCake(r, c - 1) || isCake(r + 1, c - 1) || isCake(r + 1, c) || isCake(r + 1, c + 1)) {
        itemLayerData[i] = ItemType::CookieRandom;
        itemDetailedInfomation[i].type = ItemType::CookieRandom;
      } else {
        anchors.push_back(static_cast<int>(i));
      }
    }
  // The position in the anchor list becomes the cakeIndex shared by the four cells of one cake,
  // which ties them together.
  for (size_t n = 0; n < anchors.size(); ++n) {
    const int a = anchors[n];
    const int r = a / column, c = a % column;
    // A cake anchored in the top row or the last column has no room above or to its right.
    if (r < 1 || c + 1 >= column) throw LevelLoadError("cake at cell " + std::to_string(a) + " does not fit the grid");
    // Parts are numbered 0 and 1 for the upper row and 2 and 3 for the lower. An anchor at cell 40
    // on a grid 9 wide covers 40, 41, 31 and 32.
    const std::array<std::pair<int, int>, 4> parts = {{{a, 2}, {a + 1, 3}, {a - column, 0}, {a - column + 1, 1}}};
    for (auto [cell, part] : parts)
      if (MapValueAt(cell) != 1) throw LevelLoadError("cake at cell " + std::to_string(a) + " covers a hole");
    for (auto [cell, part] : parts) {
      // Replaces whatever the symbol layer put on the other three cells, which is how a cake
      // marked on its anchor alone grows to full size.
      itemLayerData[static_cast<size_t>(cell)] = ItemType::Cake;
      ItemData d(ItemType::Cake, 99, 3, false);
      d.cakePart = part;
      d.cakeIndex = static_cast<int>(n);
      itemDetailedInfomation[static_cast<size_t>(cell)] = d;
    }
  }
}

void LevelLoader::ApplyMoveStaticStones(const std::optional<std::vector<int>>& digits) {
  if (!digits) return;
  for (size_t k = 0; k < digits->size(); ++k) {
    int d = (*digits)[k];
    // Zeros are skipped before the bound check, so a layer may run past the map as long as the
    // surplus is zeros.
    if (d == 0) continue;
    if (d > 5) throw LevelLoadError("[move_static_stone] digit " + std::to_string(d) + " is above 5");
    // mapValue is no longer than itemLayerData, so this one bound covers both lists.
    if (k >= mapValue.size()) throw LevelLoadError("[move_static_stone] reaches beyond the map");
    // Stones are not placed on holes or on cakes, which would otherwise lose one of their four
    // parts.
    if (mapValue[k] > 0 && itemLayerData[k] != ItemType::Cake) itemLayerData[k] = MoveStaticStoneOf(d);
  }
}

namespace {
// Tools on a cell's kind. `eggColors` is how many eggs a random cell draws from.
ItemType ApplyTool(const std::string& token, ItemType kind, int eggColors) {
  // Returns the new kind and leaves storing it to the caller, so the board and the hidden layer
  // share the same rules. A tool that does not fit the kind returns it unchanged: a row breaker on
  // a stone leaves the stone.
  if (token == "1" || token == "2") {
    auto breaker = token == "1" ? RowBreakerOf : ColumnBreakerOf;
    if (IsCookieType(kind)) return breaker(ColorOfFruit(kind));
    // The upper bound is treated as exclusive, so a random cell draws one of colours 1 to 6,
    // whatever the level's colour count is.
    if (kind == ItemType::CookieRandom) return breaker(engine::Random::Range(1, 7));
    return kind;
  }
  if (token == "4") {
    // Everything that is not a plain piece of another colour becomes the colour-4 bomb.
    if (IsCookieType(kind) && kind != ItemType::Cookie4) return BombBreakerOf(ColorOfFruit(kind));
    return ItemType::Cookie4BombBreaker;
  }
  if (token == "5") return ItemType::CookieRainbow;
  if (token == "6") {
    if (IsCookieType(kind)) return ButterflyOf(ColorOfFruit(kind));
    if (kind == ItemType::CookieRandom)
      return Configure::butterflyTypeList[static_cast<size_t>(
          engine::Random::Range(0, static_cast<int>(Configure::butterflyTypeList.size())))];
    return kind;
  }
  if (token == "11") {
    if (IsCookieType(kind)) return EggOf(ColorOfFruit(kind));
    // The draw starts at 0 and is shifted by one because colours count from 1: with four egg
    // colours the result lies in 1 to 4.
    if (kind == ItemType::CookieRandom) return EggOf(engine::Random::Range(0, eggColors) + 1);
    return kind;
  }
  // ReadHideLayer hands over its tokens unfiltered and depends on unknown ones leaving the kind as
  // it was.
  return kind;
}

// Has to list the same tokens as ApplyTool; one added there but not here would be skipped on the
// board while still working in the hidden layer.
bool IsToolToken(const std::string& t) { return t == "1" || t == "2" || t == "4" || t == "5" || t == "6" || t == "11"; }
}  // namespace

void LevelLoader::ApplyTools(const std::optional<std::vector<std::string>>& tools) {
  if (!tools) return;
  const size_t cells = static_cast<size_t>(CellCount());
  for (size_t i = 0; i < tools->size(); ++i) {
    const std::string& t = (*tools)[i];
    // Filtering before the bound check lets "0" and other fillers lie past the grid without
    // failing the level.
    if (!IsToolToken(t)) continue;
    // Rows written with a trailing comma push the list past the grid.
    if (i >= cells) throw LevelLoadError("[tool] entry " + std::to_string(i) + " lies beyond the grid");
    itemLayerData[i] = ApplyTool(t, itemLayerData[i], ColorCount);
  }
}

// Each line is one road, written as alternating row and column numbers: "3,4,3,5" is a road of two
// positions, kept in the order given.
void LevelLoader::ApplyRoads(const Text& text) {
  if (!text) return;
  for (auto& line : ConfigReader::Split(ConfigReader::Trim(*text), "\r\n")) {
    std::vector<std::string> tokens = ConfigReader::Split(line, ",");
    // An odd count (a trailing comma, an empty line) ends the road reading for good.
    if (tokens.size() % 2 != 0) break;
    std::vector<GridPos> road;
    for (size_t k = 0; k < tokens.size(); k += 2) {
      int r = ConfigReader::ParseInt(tokens[k], "[road] value");
      int c = ConfigReader::ParseInt(tokens[k + 1], "[road] value");
      GridPos p = GridPos::FromFile(r, c, row, column);
      road.push_back(p);
      // The flat flags repeat what roadData holds so that ApplyJelly can look a cell up by index.
      bRoadData[static_cast<size_t>(p.Index(column))] = true;
    }
    roadData.push_back(std::move(road));
  }
}

// Takes its own copy because the first pass edits the values.
void LevelLoader::ApplyJelly(std::optional<std::vector<int>> values) {
  if (!values) return;
  const size_t cells = static_cast<size_t>(CellCount());
  bool any = false;
  for (size_t k = 0; k < values->size(); ++k) {
    // Values past the grid or on a road become 0 before the digits are checked, so they cannot
    // fail the level. The bound is tested first, which keeps bRoadData from being read past its
    // end.
    if (k >= cells || bRoadData[k]) (*values)[k] = 0;
    if ((*values)[k] > 0) any = true;
  }
  // Leaves jellyLayerData empty when no jelly remains; ReadTargets takes that as having nothing to
  // count.
  if (!any) return;
  for (size_t k = 0; k < values->size(); ++k) {
    int v = (*values)[k];
    if (v == 0) {
      jellyLayerData.push_back(JellyType::None);
    } else if (v == 1 || v == 2) {
      TileType t = tileLayerData[k];
      bool tile = t == TileType::LightTile || t == TileType::DarkTile;
      // The cast relies on JellyType using the file's digits 1 and 2 as its values. Jelly written
      // on a hole becomes None, yet still takes an entry so the list stays in step with the cells.
      jellyLayerData.push_back(tile ? static_cast<JellyType>(v) : JellyType::None);
    } else {
      throw LevelLoadError("[jelly] digit " + std::to_string(v) + " is not 0, 1 or 2");
    }
  }
}

void LevelLoader::ApplyOil(const std::optional<std::vector<int>>& values) {
  if (!values) return;
  for (int v : *values) {
    // The digit is cast straight to OilType below, so a larger one has to be stopped here.
    if (v > 2) throw LevelLoadError("[oil] digit " + std::to_string(v) + " is not 0, 1 or 2");
    oilLayerData.push_back(static_cast<OilType>(v));
  }
}

void LevelLoader::ApplyLocks(const std::optional<std::vector<int>>& values) {
  if (!values) return;
  for (size_t k = 0; k < values->size(); ++k) {
    int v = (*values)[k];
    // Holes and zeros still add an entry, because RemoveLock and the lock count treat the index as
    // the cell. On a hole the digit is not checked at all.
    if (MapValueAt(static_cast<int>(k)) == 0 || v == 0) {
      lockLayerData.push_back(LockType::None);
      continue;
    }
    if (v > 2) throw LevelLoadError("[lock] digit " + std::to_string(v) + " is not 0, 1 or 2");
    ItemType kind = itemLayerData[k];
    // A lock on one of these kinds is dropped without an error. Factories, hard stones and firefly
    // boxes from their own layers are not on the board yet and clear their locks when they are
    // placed.
    bool blocker = kind == ItemType::Factory || IsStoneType(kind) || IsMoveStaticStoneType(kind) || kind == ItemType::Cake ||
                   kind == ItemType::Chocolate || kind == ItemType::FireflyBox;
    lockLayerData.push_back(blocker ? LockType::None : static_cast<LockType>(v));
  }
}

void LevelLoader::ApplyPortals(const Text& text) {
  if (!text) return;
  std::vector<std::pair<GridPos, GridPos>> portals;  // (exit, entrance)
  for (auto& line : ConfigReader::Split(ConfigReader::Trim(*text), "\r\n")) {
    if (line.empty() || line == "." || line == "\r") continue;
    // A line holds two positions of three characters with one separator between them, 3 + 1 + 3 =
    // 7. The exit is written first and the entrance second, and text after the seventh character
    // is ignored.
    if (line.size() < 7) throw LevelLoadError("bad portal " + ConfigReader::Quote(line));
    GridPos exitPos = GridPos::FromFileToken(std::string_view(line).substr(0, 3), row, column);
    GridPos entrance = GridPos::FromFileToken(std::string_view(line).substr(4, 3), row, column);
    portals.emplace_back(exitPos, entrance);
  }
  // Normally one entrance leads to one exit. A repeated entrance stops this loop, so fromToDict
  // then holds just the portals before the repeat, and fromOneToMulti tells readers to use the
  // other dictionary.
  for (auto& [exitPos, entrance] : portals) {
    if (fromToDict.ContainsKey(entrance)) {
      fromOneToMulti = true;
      break;
    }
    fromToDict[entrance] = exitPos;
  }
  if (!fromOneToMulti) return;
  // Goes through the whole list again: with exits A and B for entrance E, the result for E is A, B
  // in file order. Without a repeated entrance this dictionary stays empty.
  for (auto& [exitPos, entrance] : portals) dictMultipleFromTo[entrance].push_back(exitPos);
}

void LevelLoader::ApplyExits(const Text& text) {
  if (!text) return;
  // Line ends are reduced to LF first and blank lines are skipped; the exits keep their file
  // order.
  for (auto& line : ConfigReader::Split(ConfigReader::Trim(ConfigReader::Replace(*text, "\r\n", "\n")), "\n"))
    if (!line.empty()) mapExitData.push_back(GridPos::FromFileToken(line, row, column));
}

void LevelLoader::ApplyBars(const Text& text) {
  if (!text) return;
  for (auto& line : ConfigReader::Split(ConfigReader::Trim(*text), "\r\n")) {
    // A line beginning with a slash is skipped, so it can hold a remark. The others use the portal
    // layout, two positions of three characters with one separator.
    if (line.empty() || line[0] == '/') continue;
    if (line.size() < 7) throw LevelLoadError("bad bar " + ConfigReader::Quote(line));
    GridPos a = GridPos::FromFileToken(std::string_view(line).substr(0, 3), row, column);
    GridPos b = GridPos::FromFileToken(std::string_view(line).substr(4, 3), row, column);
    barData.push_back({a, b});
  }
}

void LevelLoader::ApplyTimers() {
  if (!timebommValueMatrix) return;
  const auto& rows = *timebommValueMatrix;
  for (size_t l = 0; l < rows.size(); ++l)
    for (size_t k = 0; k < rows[l].size(); ++k) {
      const std::string& token = rows[l][k];
      // A "0" means no timebomb and is skipped before the row check, so spare rows of zeros below
      // the grid do no harm.
      if (token == "0") continue;
      if (l >= static_cast<size_t>(row)) throw LevelLoadError("[timer] has a timebomb below the grid");
      // Row 2, entry 3 on a grid 9 wide is cell 21, the index looked up in the flat reading too.
      const size_t cell = l * static_cast<size_t>(column) + k;
      ItemType kind = itemLayerData[cell];
      // Cakes and numbered stones keep their kind, and their timer value is not even checked.
      if (kind == ItemType::Cake || IsStoneType(kind)) continue;
      // The countdown comes from the flat reading, the number shown from the rows; both must
      // be there, or the board could not make this timebomb.
      int value = 0;
      // The parsed number is not stored here; the two calls just prove that both readings hold an
      // integer for this cell.
      if (!ConfigReader::TryParseInt(token, value) || !timebombValue || cell >= timebombValue->size() ||
          !ConfigReader::TryParseInt((*timebombValue)[cell], value))
        throw LevelLoadError("[timer] value at cell " + std::to_string(cell) + " is not an integer");
      itemLayerData[cell] = ItemType::Timebomb;
      itemDetailedInfomation[cell].type = ItemType::Timebomb;
      // The colour comes from the kind saved before the overwrite. A cell that was not a plain
      // piece, a random one for example, gets -1 because it has no colour yet.
      itemDetailedInfomation[cell].color = IsCookieType(kind) ? ColorOfFruit(kind) : -1;
    }
}

// Does nothing for an index outside the list, which is the usual case in a level without a lock
// layer.
void LevelLoader::RemoveLock(int index) {
  // A removed lock stays in the list as None so that later cells keep their place.
  if (index >= 0 && static_cast<size_t>(index) < lockLayerData.size()) lockLayerData[static_cast<size_t>(index)] = LockType::None;
}

void LevelLoader::ApplyFactories(const std::optional<std::vector<std::string>>& chars) {
  if (!chars) return;
  const size_t cells = static_cast<size_t>(CellCount());
  for (size_t i = 0; i < chars->size(); ++i) {
    // Looks at the first character alone, with "z" in either case meaning no factory.
    char ch = static_cast<char>(std::tolower(static_cast<unsigned char>((*chars)[i][0])));
    if (ch == 'z') continue;
    // A factory makes pieces of its colour; there are six.
    if (ch < '0' || ch > '5') throw LevelLoadError("[factory_symbol] character " + ConfigReader::Quote((*chars)[i]) + " is not z or 0..5");
    if (i >= cells) throw LevelLoadError("[factory_symbol] reaches beyond the grid");
    itemLayerData[i] = ItemType::Factory;
    // The stored number counts from 0, so "0" to "5" become 0 to 5, whereas CookieOf and its
    // relatives count from 1. The whole detail entry is replaced, and whatever an earlier layer
    // put there is gone.
    itemDetailedInfomation[i] = ItemData(ItemType::Factory, ch - '0', -1, false);
    RemoveLock(static_cast<int>(i));
  }
}

void LevelLoader::ApplyHardStones(const std::optional<std::vector<std::string>>& chars) {
  if (!chars) return;
  for (size_t i = 0; i < chars->size(); ++i) {
    char ch = (*chars)[i][0];
    if (ch == '+' || ch == '-' || ch == '.') throw LevelLoadError("[hardstone] character '" + std::string(1, ch) + "'");
    // Zero and any other non-digit mean no hard stone; signs and dots have already been rejected.
    if (!IsDigitChar(ch) || ch == '0') continue;
    // A hard stone on a hole or past the map is ignored, unlike a factory past the grid, which
    // fails the level.
    if (i >= mapValue.size() || mapValue[i] == 0) continue;
    itemLayerData[i] = ItemType::HardStone;
    itemDetailedInfomation[i] = ItemData(ItemType::HardStone, 99, ch - '0', false);
    RemoveLock(static_cast<int>(i));
  }
}

void LevelLoader::ApplyFireflies(const std::optional<std::vector<int>>& digits) {
  if (!digits) return;
  for (size_t i = 0; i < digits->size(); ++i) {
    int n = (*digits)[i];
    if (n == 0) continue;
    if (i >= static_cast<size_t>(CellCount())) throw LevelLoadError("[firefly] reaches beyond the grid");
    if (MapValueAt(static_cast<int>(i)) == 0) continue;
    itemLayerData[i] = ItemType::FireflyBox;
    // The detail entry must carry the type as well, because the automatic firefly goal finds boxes
    // by scanning these entries and adds up their numbers.
    itemDetailedInfomation[i] = ItemData(ItemType::FireflyBox, 99, n, false);
    RemoveLock(static_cast<int>(i));
  }
}

// Adds oil to the piece in the cell and leaves its kind alone. It has to run after the factory,
// hard stone and firefly steps, since they replace the whole detail entry and would wipe the oil.
void LevelLoader::ApplyMovingOil(const std::optional<std::vector<int>>& digits) {
  if (!digits) return;
  for (size_t i = 0; i < digits->size(); ++i) {
    int n = (*digits)[i];
    if (n == 0) continue;
    if (i >= static_cast<size_t>(CellCount())) throw LevelLoadError("[moveoil] reaches beyond the grid");
    if (itemLayerData[i] == ItemType::Factory) continue;
    itemDetailedInfomation[i].movableOil = MovableOilData(n);
    RemoveLock(static_cast<int>(i));
  }
}

// The goal is the number of map cells still uncovered: 81 cells with 5 covered give 76. A layer of
// zeros sets no goal. Being added before ReadTargets, this goal also keeps the jelly goal away
// unless clean_jelly asks for it.
void LevelLoader::ApplyFootcloth(const std::optional<std::vector<int>>& digits) {
  footclothValue = digits;
  if (!digits) return;
  int covered = 0;
  for (int v : *digits)
    if (v != 0) ++covered;
  if (covered == 0) return;
  int cells = 0;
  for (int v : mapValue)
    if (v != 0) ++cells;
  gameTargetData->emplace_back(GameTargetType::Footcloth, 99, cells - covered, "Prefabs/Items/footcloth");
}

void LevelLoader::ApplyBears(const Text& screen) {
  bearTypes = ConfigReader::ParseMatrixString(ConfigReader::ReadKey(screen, "jelly_bear"));
  if (!bearTypes) return;
  for (size_t k = 0; k < bearTypes->size(); ++k) {
    std::string& entry = (*bearTypes)[k];
    static constexpr std::string_view kLetters = "ABCDHIJK";
    char u = static_cast<char>(std::toupper(static_cast<unsigned char>(entry[0])));
    // A letter counts in either case but must stand on a playable cell; everything else becomes
    // "0", which ReadTargets skips when counting. Entries stay in place, so the index remains the
    // cell.
    bool kept = kLetters.find(u) != std::string_view::npos && MapValueAt(static_cast<int>(k)) == 1;
    if (!kept) entry = "0";
  }
}

bool LevelLoader::HasGoal(GameTargetType type) const {
  for (auto& g : *gameTargetData)
    if (g.type == type) return true;
  return false;
}

// Looks at goals of any type. A footcloth that already covers the map produces such a goal, and it
// then blocks the stone and oil goals that ask for this.
bool LevelLoader::HasGoalWithAmountZero() const {
  for (auto& g : *gameTargetData)
    if (g.amount == 0) return true;
  return false;
}

// Goals counted from the board come first, amounts written in the level second, and the bear or
// jelly goal last. The order matters because later steps ask what is already in the list.
void LevelLoader::ReadTargets(const Text& whole, bool hasJellyValues) {
  const Text target = RequiredSection(whole, "target");
  auto& goals = *gameTargetData;
  auto countKinds = [&](auto pred) {
    int n = 0;
    for (ItemType k : itemLayerData)
      if (pred(k)) ++n;
    return n;
  };

  // The amount is the sum of the boxes' numbers, not the number of boxes: two boxes of 2 and 3 ask
  // for 5.
  if (Contains(target, "target_firefly_auto")) {
    int boxes = 0, layers = 0;
    for (auto& d : itemDetailedInfomation)
      if (d.type == ItemType::FireflyBox) {
        ++boxes;
        layers += d.layerNumber;
      }
    if (boxes > 0) goals.emplace_back(GameTargetType::Firefly, -1, layers, "Prefabs/Items/target_firefly");
  }
  if (Contains(target, "target_stone_0_auto") && !HasGoal(GameTargetType::Stone) && !HasGoalWithAmountZero()) {
    // The range test depends on the five stone kinds lying next to each other in the enum, from
    // Stone1Layer to Stone5Layer.
    int n = countKinds([](ItemType k) { return ToInt(k) >= ToInt(ItemType::Stone1Layer) && ToInt(k) <= ToInt(ItemType::Stone5Layer); });
    if (n > 0) goals.emplace_back(GameTargetType::Stone, -1, n, "Prefabs/Items/stone1");
  }
  if (Contains(target, "target_movestone_auto") && !HasGoal(GameTargetType::Coconut)) {
    int n = countKinds(IsCoconutType);
    if (n > 0) goals.emplace_back(GameTargetType::Coconut, -1, n, "Prefabs/Items/move_stone1");
  }
  if (Contains(target, "target_hardstone1_auto") && !HasGoal(GameTargetType::HardStone)) {
    int n = countKinds([](ItemType k) { return k == ItemType::HardStone; });
    if (n > 0) goals.emplace_back(GameTargetType::HardStone, -1, n, "Prefabs/Items/hard_stone_target_sprite");
  }
  if (Contains(target, "target_oil_auto")) {
    // Set by the tag alone, even when the board starts without oil and no oil goal is added.
    AutoOilTarget = true;
    int n = 0;
    for (OilType o : oilLayerData)
      if (o != OilType::None) ++n;
    if (n > 0) goals.emplace_back(GameTargetType::Oil, -1, n, "Prefabs/Items/Oil1");
  }
  if (Contains(target, "target_lock_auto")) {
    // Removed locks are None by now, so locks displaced by blockers are not asked for.
    int n = 0;
    for (LockType l : lockLayerData)
      if (l != LockType::None) ++n;
    if (n > 0) goals.emplace_back(GameTargetType::Lock, -1, n, "Prefabs/Items/lock1");
  }
  if (Contains(target, "target_move_static_stone_auto")) {
    int n = countKinds(IsMoveStaticStoneType);
    if (n > 0)
      goals.emplace_back(GameTargetType::MoveStaticStone, -1, n, "Prefabs/Items/move_static_stone_target_sprite");
  }

  // A missing key or an amount of 0 or less adds nothing, while an amount that is not a number
  // fails the level.
  auto explicitGoal = [&](std::string_view key, auto make) {
    Text t = ConfigReader::ReadKey(target, key);
    if (!t) return;
    int amount = ConfigReader::ParseInt(*t, "[" + std::string(key) + "]");
    if (amount > 0) goals.push_back(make(amount));
  };
  // The keys count colours from 0 and the goal from 1: target_s2 asks for colour 3 and uses the
  // picture f2.
  for (int c = 0; c < 6; ++c) {
    std::string d = std::to_string(c);
    explicitGoal("target_s" + d, [&](int a) {
      return GameTarget(GameTargetType::Cookie, ItemType::None, c + 1, a, "Prefabs/Cookies/f" + d);
    });
  }
  if (!HasGoal(GameTargetType::Stone) && !HasGoalWithAmountZero())
    explicitGoal("target_stone_0", [](int a) { return GameTarget(GameTargetType::Stone, 0, a, "Prefabs/Items/stone1"); });
  if (!HasGoal(GameTargetType::Oil) && !HasGoalWithAmountZero())
    explicitGoal("target_oil", [](int a) { return GameTarget(GameTargetType::Oil, 0, a, "Prefabs/Items/Oil1"); });
  if (!HasGoal(GameTargetType::Coconut))
    explicitGoal("target_movestone", [](int a) { return GameTarget(GameTargetType::Coconut, 0, a, "Prefabs/Items/move_stone1"); });
  explicitGoal("target_s12", [](int a) { return GameTarget(GameTargetType::Cat, ItemType::Cat1, 1, a, "Prefabs/Items/f12"); });
  explicitGoal("target_s13", [](int a) { return GameTarget(GameTargetType::Cat, ItemType::Cat2, 2, a, "Prefabs/Items/f13"); });
  explicitGoal("target_lock", [](int a) { return GameTarget(GameTargetType::Lock, 99, a, "Prefabs/Items/lock1"); });
  explicitGoal("target_chocolate", [](int a) { return GameTarget(GameTargetType::Chocolate, 99, a, "Prefabs/Items/chocolate1"); });
  explicitGoal("target_firefly", [](int a) { return GameTarget(GameTargetType::Firefly, 99, a, "Prefabs/Items/target_firefly"); });
  explicitGoal("target_bomb", [](int a) { return GameTarget(GameTargetType::Bomb, 99, a, "Prefabs/Target/target_bomb"); });
  explicitGoal("target_line", [](int a) { return GameTarget(GameTargetType::Line, 99, a, "Prefabs/Target/target_Line"); });
  explicitGoal("target_same", [](int a) { return GameTarget(GameTargetType::Same, 99, a, "Prefabs/Target/target_same"); });
  if (!HasGoal(GameTargetType::MoveStaticStone))
    explicitGoal("target_move_static_stone", [](int a) {
      return GameTarget(GameTargetType::MoveStaticStone, 0, a, "Prefabs/Items/move_static_stone_target_sprite");
    });

  const bool cleanJelly = ConfigReader::ReadKeyBool(target, "clean_jelly");
  // The goal is added when nothing else was asked for, or when clean_jelly wants it on top; either
  // way the level must have jelly values.
  if (!(goals.empty() || cleanJelly) || !hasJellyValues) return;
  if (bearTypes && !bearTypes->empty()) {
    int n = 0;
    for (auto& b : *bearTypes)
      if (b != "0" && b != "1" && b != "2") ++n;
    // A bear layer without a single bear ends here and does not fall back to a jelly goal.
    if (n <= 0) return;
    goals.emplace_back(GameTargetType::Bear, 99, n, "Prefabs/JellyBear/jellybear");
    // Adds an entry for the "0" cells too, so that the position in bearLayerData matches the cell
    // number.
    for (size_t k = 0; k < bearTypes->size(); ++k) bearLayerData.emplace_back((*bearTypes)[k], std::vector<engine::Ref<Node>>{}, static_cast<int>(k));
    return;
  }
  if (!jellyLayerData.empty()) {
    int n = 0;
    for (JellyType j : jellyLayerData)
      if (j != JellyType::None) ++n;
    if (n > 0) goals.emplace_back(GameTargetType::Jelly, 99, n, "Prefabs/JellyBear/jelly1");
  }
}

void LevelLoader::ReadRatios(const Text& whole) {
  const Text radio = ConfigReader::ReadKey(whole, "radio");
  // Without this section the table stays empty and the load goes on.
  if (!radio || radio->empty()) return;
  for (std::string_view key : kRatioKeys) {
    Text t = ConfigReader::ReadKey(radio, key);
    if (!t || t->empty()) continue;
    int v = 0;
    if (!ConfigReader::TryParseInt(*t, v))
      throw RatioError("[" + std::string(key) + "] " + ConfigReader::Quote(*t) + " is not an integer");
    // Weights of 0 or less are left out, so a key's absence from the table covers both "not
    // written" and "switched off".
    if (v > 0) ratioDict[std::string(key)] = v;
  }
}

void LevelLoader::ReadMagicSelect(const Text& whole) {
  const Text t = ConfigReader::ReadKey(whole, "magic_select");
  if (!t || t->empty()) return;
  // Returns -1 for an unknown word, which both callers below drop silently.
  auto code = [](const std::string& word) {
    if (word == "beforelineline") return 0;
    if (word == "beforebombbomb") return 1;
    if (word == "beforesame") return 2;
    return -1;
  };
  if (t->find(',') == std::string::npos) {
    // Compared as written, blanks and all.
    if (int c = code(*t); c >= 0) magicSelectList.push_back(c);
    return;
  }
  // The list is trimmed at its two ends but not around each comma, so a word with a blank before
  // it does not match. Order and repeated words are kept.
  for (auto& tok : ConfigReader::Split(ConfigReader::Trim(*t), ","))
    if (int c = code(tok); c >= 0) magicSelectList.push_back(c);
}

void LevelLoader::ReadHideLayer() {
  const size_t cells = static_cast<size_t>(CellCount());
  // Gives the list one None per cell up front, so it can be indexed even when the level has no
  // hidden-layer file or that file has no symbols.
  hideConfigItemLayerData.assign(cells, ItemType::None);
  const Text hide = ConfigReader::ReadHideConfig(level);
  if (!hide) return;
  file_ = ConfigReader::SourceName(ConfigReader::HidePath(level));
  CheckLineEnds(*hide);
  const Text screen = ConfigReader::ReadKey(hide, "screen");
  const Text symbolText = ConfigReader::ReadKey(screen, "symbol");
  if (!symbolText || symbolText->empty()) return;

  std::optional<std::vector<std::string>> symbols;
  InSection("symbol", [&] { symbols = ConfigReader::ParseMatrixString(symbolText, row, column); });
  if (symbols->size() != cells) throw LevelLoadError("[symbol] has fewer rows than the grid");
  // The Nones are removed because the loop below appends a kind for each cell.
  hideConfigItemLayerData.clear();
  for (size_t i = 0; i < symbols->size(); ++i) {
    // Reads the same symbols as ApplySymbols but keeps just the kind, so a new symbol has to be
    // added in both places. Here "G" is accepted on any cell, and cakes are not expanded to four
    // cells.
    const std::string s = Upper((*symbols)[i]);
    ItemType kind = ItemType::CookieRandom;
    if (s.size() == 1 && s[0] >= '0' && s[0] <= '5') kind = CookieOf(s[0] - '0' + 1);
    else if (s == "8") kind = ItemType::CookieRainbow;
    else if (s.size() == 1 && s[0] >= 'A' && s[0] <= 'E') kind = MapValueAt(static_cast<int>(i)) != 0 ? StoneOf(s[0] - 'A' + 1) : ItemType::None;
    else if (s == "F") kind = ItemType::StoneOil;
    else if (s == "H" || s == "I") kind = ItemType::Chocolate;
    else if (s == "J" || s == "K" || s == "O" || s == "P" || s == "Q") kind = CoconutOf(static_cast<int>(std::string_view("JKOPQ").find(s[0])) + 1);
    else if (s == "N") kind = ItemType::Monster;
    else if (s == "12" || s == "X") kind = ItemType::Cat1;
    else if (s == "Y") kind = ItemType::Cat2;
    else if (s == "Z") kind = ItemType::None;
    else if (s == "G") kind = ItemType::Cake;
    hideConfigItemLayerData.push_back(kind);
  }

  // Fitted to this grid: a fixed 9 x 9 reading would not line up with other grid sizes and
  // would run past the lists of smaller ones.
  if (auto mss = ConfigReader::ParseIntMatrix(ConfigReader::ReadKey(screen, "move_static_stone"), row, column))
    for (size_t k = 0; k < mss->size(); ++k) {
      int d = (*mss)[k];
      if (d == 0) continue;
      if (d > 5) throw LevelLoadError("[move_static_stone] digit " + std::to_string(d) + " is above 5");
      // The parser was given the grid size, so k stays within the list; stones on holes are left
      // out.
      if (MapValueAt(static_cast<int>(k)) > 0) hideConfigItemLayerData[k] = MoveStaticStoneOf(d);
    }

  // Applied last, as on the board, so that tools act on the finished kinds. Random cells with eggs
  // draw from all six colours here instead of from the level's colour count.
  if (auto tools = ConfigReader::ParseMatrixString(ConfigReader::ReadKey(screen, "tool"), row, column))
    for (size_t i = 0; i < tools->size() && i < cells; ++i)
      hideConfigItemLayerData[i] = ApplyTool((*tools)[i], hideConfigItemLayerData[i], 6);
}

}  // namespace game
