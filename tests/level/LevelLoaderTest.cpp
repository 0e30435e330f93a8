// Whole level files read into the level data: the worked examples and a 10 x 10 file that
// uses every section.
#include <gmock/gmock.h>

#include "tests/level/LevelFixture.h"

namespace {

using namespace game;
using leveltest::LevelTest;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Loads sound level files and checks the loader's public fields against values worked out by hand
// from the fixtures. Lists with one entry per cell run row by row, so a cell's index is row *
// columns + column, and a GridPos gives the row first. A first ASSERT on the load guards the
// checks that index into the data. Later tests cover loading the same file twice, the separate
// folder for test levels, and refusal of bare line feeds.
constexpr auto D = TileType::DarkTile;
constexpr auto L = TileType::LightTile;
// A hole in the map: no tile, and in the item lists below such a cell holds no piece.
constexpr auto O = TileType::None;

// Turns the kinds into plain numbers, so a whole grid can be compared with a short list and a
// mismatch prints readable values.
std::vector<int> Kinds(const std::vector<ItemType>& v) {
  std::vector<int> out;
  for (auto k : v) out.push_back(ToInt(k));
  return out;
}

// Compares the five fields with EXPECT, so one call reports each field that differs.
void ExpectGoal(const GameTarget& g, GameTargetType type, ItemType item, int color, int amount, const std::string& sprite) {
  EXPECT_EQ(g.type, type);
  EXPECT_EQ(g.itemType, item);
  EXPECT_EQ(g.color, color);
  EXPECT_EQ(g.amount, amount);
  EXPECT_EQ(g.spritePath, sprite);
}

TEST_F(LevelTest, MinimalLevel) {
  ASSERT_TRUE(LoadFixture("example_a"));
  EXPECT_EQ(loader.level, 901);
  EXPECT_EQ(loader.row, 3);
  EXPECT_EQ(loader.column, 4);
  EXPECT_EQ(loader.ColorCount, 4);
  EXPECT_EQ(loader.moves, 15);
  EXPECT_EQ(loader.timeTotal, 0);
  EXPECT_FALSE(loader.timeMode);
  EXPECT_EQ(loader.magicChargePoint, 200);
  // In this list the shade follows the parity of the cell index: 4 and 6 are dark, 7 is light.
  // With four columns each column therefore keeps one shade, instead of the rows alternating as on
  // a chessboard. Cell 5 is the hole.
  EXPECT_THAT(loader.tileLayerData, ElementsAre(D, L, D, L, D, O, D, L, D, L, D, L));
  EXPECT_THAT(loader.spawnerTileData, ElementsAre(0, 1, 2, 3));
  EXPECT_THAT(Kinds(loader.itemLayerData), ElementsAre(1, 1, 29, 1, 1, 0, 1, 1, 2, 6, 2, 10));
  std::vector<int> random;
  for (size_t i = 0; i < loader.itemDetailedInfomation.size(); ++i)
    if (loader.itemDetailedInfomation[i].isOriginalRandom) random.push_back(static_cast<int>(i));
  // These are exactly the cells whose kind is 1 in the list above; pieces written out in the file,
  // such as the 29 at cell 2, do not carry the flag.
  EXPECT_THAT(random, ElementsAre(0, 1, 3, 4, 6, 7));
  using J = JellyType;
  EXPECT_THAT(loader.jellyLayerData, ElementsAre(J::None, J::None, J::None, J::None, J::None, J::None, J::None, J::None,
                                                 J::Jelly1, J::Jelly1, J::Jelly2, J::None));
  ASSERT_EQ(loader.gameTargetData->size(), 2u);
  ExpectGoal((*loader.gameTargetData)[0], GameTargetType::Cookie, ItemType::None, 2, 12, "Prefabs/Cookies/f1");
  // The amount 3 matches the number of cells with jelly (8, 9 and 10), not the sum of their layer
  // digits, 1 + 1 + 2 = 4.
  ExpectGoal((*loader.gameTargetData)[1], GameTargetType::Jelly, ItemType::None, 99, 3, "Prefabs/JellyBear/jelly1");
  EXPECT_TRUE(loader.ratioDict.empty());
  EXPECT_TRUE(loader.magicSelectList.empty());
  // With nothing hidden the list still has one entry per cell, so it can be indexed without asking
  // whether a hidden layer was given.
  EXPECT_EQ(loader.hideConfigItemLayerData, std::vector<ItemType>(12, ItemType::None));
  // These four are optionals: a section that was not given stays without a value, which differs
  // from a section full of zeros.
  EXPECT_FALSE(loader.timebombValue.has_value());
  EXPECT_FALSE(loader.timebommValueMatrix.has_value());
  EXPECT_FALSE(loader.footclothValue.has_value());
  EXPECT_FALSE(loader.bearTypes.has_value());
  EXPECT_FALSE(loader.hasHelp);
  EXPECT_THAT(loader.bRoadData, ElementsAreArray(std::vector<bool>(12, false)));
}

TEST_F(LevelTest, MostLayersWithAHiddenFile) {
  ASSERT_TRUE(LoadFixture("example_b"));
  EXPECT_EQ(loader.moves, 30);
  EXPECT_FALSE(loader.timeMode);
  EXPECT_EQ(loader.magicChargePoint, 150);
  // Cell 14 is row 2, column 4 of a grid with five columns. Its map value 0 must give both an
  // empty tile and an empty item.
  EXPECT_EQ(loader.mapValue[14], 0);
  EXPECT_EQ(loader.tileLayerData[14], O);
  // Columns 0 and 1, whose top cells are covered by the cake, get no spawner.
  EXPECT_THAT(loader.spawnerTileData, ElementsAre(2, 3, 4));
  auto& k = loader.itemLayerData;
  using I = ItemType;
  EXPECT_THAT(std::vector<I>(k.begin(), k.begin() + 10),
              ElementsAre(I::Cake, I::Cake, I::Cat1, I::CookieRandom, I::CookieRandom, I::Cake, I::Cake, I::Chocolate,
                          I::Stone2Layer, I::CookieRandom));
  // Only the family is checked here, so a row breaker of whichever colour passes.
  EXPECT_TRUE(IsRowBreakerType(k[11]));
  EXPECT_THAT(std::vector<I>(k.begin() + 12, k.end()),
              ElementsAre(I::CookieRandom, I::Timebomb, I::None, I::CookieRandom, I::CookieRandom, I::Cookie4BombBreaker,
                          I::Factory, I::CookieRandom));
  auto& d = loader.itemDetailedInfomation;
  // Pairs of cell and cake part. A cake covers two by two cells and its parts count along the
  // rows: cell 6 is one row down and one column right of the corner, so its part is 2 * 1 + 1 = 3.
  const std::pair<int, int> cake[] = {{0, 0}, {1, 1}, {5, 2}, {6, 3}};
  for (auto [cell, part] : cake) {
    SCOPED_TRACE(cell);
    EXPECT_EQ(d[cell].type, I::Cake);
    EXPECT_EQ(d[cell].color, 99);
    EXPECT_EQ(d[cell].layerNumber, 3);
    EXPECT_EQ(d[cell].cakePart, part);
    EXPECT_EQ(d[cell].cakeIndex, 0);
  }
  EXPECT_EQ(d[7].type, I::Chocolate);
  EXPECT_EQ(d[7].layerNumber, 1);
  EXPECT_EQ(d[13].type, I::Timebomb);
  EXPECT_EQ(d[13].color, -1);
  EXPECT_TRUE(d[13].isOriginalRandom);  // the timer keeps the flag of the piece it replaces
  EXPECT_EQ(d[18].type, I::Factory);
  EXPECT_EQ(d[18].color, 2);
  EXPECT_EQ(d[18].layerNumber, -1);
  std::vector<int> locked;
  for (size_t i = 0; i < loader.lockLayerData.size(); ++i)
    if (loader.lockLayerData[i] != LockType::None) locked.push_back(static_cast<int>(i));
  EXPECT_THAT(locked, ElementsAre(12));  // cell 7 holds chocolate
  ASSERT_TRUE(loader.timebombValue.has_value());
  EXPECT_EQ(loader.timebombValue->size(), 20u);
  EXPECT_EQ((*loader.timebombValue)[13], "9");
  // The same values are kept twice, flat and by rows: flat index 13 is 2 * 5 + 3, so it appears as
  // entry 3 of row 2.
  EXPECT_THAT((*loader.timebommValueMatrix)[2], ElementsAre("0", "0", "0", "9", "0"));
  ASSERT_EQ(loader.fromToDict.size(), 1u);
  // The entrance is the key and the exit the value. This portal joins the cells just above and
  // just below the hole at row 2, column 4.
  EXPECT_EQ(loader.fromToDict.begin()->first, (GridPos{1, 4}));
  EXPECT_EQ(loader.fromToDict.begin()->second, (GridPos{3, 4}));
  EXPECT_FALSE(loader.fromOneToMulti);
  ASSERT_EQ(loader.barData.size(), 1u);
  EXPECT_THAT(loader.barData[0], ElementsAre(GridPos{1, 3}, GridPos{2, 3}));
  EXPECT_THAT(loader.mapExitData, ElementsAre(GridPos{3, 0}));
  // An absent jelly or oil layer is an empty list, not a list of None, so code must test for
  // emptiness before indexing by cell.
  EXPECT_TRUE(loader.jellyLayerData.empty());
  EXPECT_TRUE(loader.oilLayerData.empty());
  ASSERT_EQ(loader.gameTargetData->size(), 2u);
  ExpectGoal((*loader.gameTargetData)[0], GameTargetType::Stone, I::None, -1, 1, "Prefabs/Items/stone1");
  ExpectGoal((*loader.gameTargetData)[1], GameTargetType::Cat, I::Cat1, 1, 1, "Prefabs/Items/f12");
  ASSERT_EQ(loader.ratioDict.size(), 1u);
  EXPECT_EQ(*loader.ratioDict.Find("radio_color_0"), 50);
  EXPECT_THAT(loader.magicSelectList, ElementsAre(0, 2));
  std::vector<I> hidden(20, I::None);
  // The hidden piece lies at cell 7, under the chocolate checked above; the other cells must stay
  // None.
  hidden[7] = I::Cookie4;
  EXPECT_EQ(loader.hideConfigItemLayerData, hidden);
}

TEST_F(LevelTest, EverySectionOfTenByTen) {
  ASSERT_TRUE(LoadFixture("every_layer"));
  using I = ItemType;
  // The grid is ten wide, so the index is r * 10 + c. The data helper below returns a copy of the
  // entry, so changing its result would not touch the loader.
  auto at = [&](int r, int c) { return loader.itemLayerData[static_cast<size_t>(r * 10 + c)]; };
  auto data = [&](int r, int c) { return loader.itemDetailedInfomation[static_cast<size_t>(r * 10 + c)]; };
  auto lock = [&](int r, int c) { return loader.lockLayerData[static_cast<size_t>(r * 10 + c)]; };
  // A time limit switches timeMode on, yet the number of moves is still read and kept.
  EXPECT_TRUE(loader.timeMode);
  EXPECT_EQ(loader.timeTotal, 120);
  EXPECT_EQ(loader.moves, 40);
  EXPECT_EQ(loader.magicChargePoint, 300);
  EXPECT_THAT(loader.spawnerTileData, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));

  EXPECT_EQ(at(0, 0), I::Stone1Layer);
  EXPECT_EQ(at(0, 2), I::StoneOil);
  EXPECT_EQ(at(1, 2), I::Coconut1Layer);
  EXPECT_EQ(at(1, 3), I::Monster);
  EXPECT_EQ(at(1, 4), I::Cat1);
  EXPECT_EQ(at(1, 5), I::Cat2);
  EXPECT_EQ(at(1, 6), I::CookieRainbow);
  EXPECT_EQ(at(1, 7), I::Cookie4);
  EXPECT_EQ(at(9, 0), I::None);
  EXPECT_EQ(data(1, 1).layerNumber, 2);  // "I": two-layer chocolate
  // Move-static stones, except on a cake.
  EXPECT_EQ(at(2, 0), I::MoveStaticStone3);
  // The cake wins over a stone digit on the same cell; the item kind must not be overwritten.
  EXPECT_EQ(at(2, 1), I::Cake);
  // Two cakes, numbered in scan order.
  EXPECT_EQ(data(2, 1).cakeIndex, 0);
  EXPECT_EQ(data(3, 2).cakePart, 3);
  EXPECT_EQ(data(5, 8).cakeIndex, 1);
  // Part 1 is the upper right quarter, so the second cake starts at row 5, column 7 and also
  // covers 6,7, whose lock is checked below.
  EXPECT_EQ(data(5, 8).cakePart, 1);
  // Tools on row 4.
  EXPECT_TRUE(IsRowBreakerType(at(4, 0)));
  EXPECT_TRUE(IsColumnBreakerType(at(4, 1)));
  EXPECT_EQ(at(4, 2), I::Cookie3BombBreaker);
  EXPECT_EQ(at(4, 3), I::CookieRainbow);
  EXPECT_TRUE(IsButterflyType(at(4, 4)));
  EXPECT_EQ(at(4, 5), I::Egg2);
  // Roads clear their jelly.
  ASSERT_EQ(loader.roadData.size(), 2u);
  EXPECT_THAT(loader.roadData[0], ElementsAre(GridPos{8, 1}, GridPos{8, 2}, GridPos{8, 3}, GridPos{8, 4}));
  EXPECT_THAT(loader.roadData[1], ElementsAre(GridPos{7, 6}, GridPos{7, 7}));
  EXPECT_TRUE(loader.bRoadData[81]);
  // Cell 80, just left of the road, keeps its jelly, which shows that only the road's own cells
  // are cleared.
  EXPECT_EQ(loader.jellyLayerData[80], JellyType::Jelly1);
  EXPECT_EQ(loader.jellyLayerData[81], JellyType::None);
  EXPECT_EQ(loader.jellyLayerData[55], JellyType::Jelly2);
  // Oil and locks; blockers and later layers take the lock away.
  EXPECT_EQ(loader.oilLayerData[70], OilType::Oil1);
  EXPECT_EQ(loader.oilLayerData[71], OilType::Oil2);
  // Cell 70 also carries Oil1: the oil layer and a lock can share a cell, unlike moving oil, which
  // removes the lock.
  EXPECT_EQ(lock(7, 0), LockType::Lock1);
  EXPECT_EQ(lock(0, 0), LockType::None);  // stone
  EXPECT_EQ(lock(1, 0), LockType::None);  // chocolate
  EXPECT_EQ(lock(6, 7), LockType::None);  // cake
  EXPECT_EQ(lock(6, 0), LockType::Lock2);
  EXPECT_EQ(lock(7, 2), LockType::None);  // hard stone
  EXPECT_EQ(lock(7, 3), LockType::None);  // firefly box
  EXPECT_EQ(lock(7, 5), LockType::None);  // moving oil
  EXPECT_EQ(lock(6, 5), LockType::None);  // factory
  // Portals: one entrance twice gives the one-to-many table.
  EXPECT_TRUE(loader.fromOneToMulti);
  // Both tables are keyed by entrance, so two exits from 6,1 make one entry. The second table
  // keeps both exits, in order.
  ASSERT_EQ(loader.fromToDict.size(), 2u);
  ASSERT_EQ(loader.dictMultipleFromTo.size(), 2u);
  EXPECT_THAT(*loader.dictMultipleFromTo.Find(GridPos{6, 1}), ElementsAre(GridPos{4, 1}, GridPos{4, 2}));
  EXPECT_THAT(loader.mapExitData, ElementsAre(GridPos{9, 3}, GridPos{9, 4}));
  ASSERT_EQ(loader.barData.size(), 2u);
  EXPECT_THAT(loader.barData[1], ElementsAre(GridPos{5, 8}, GridPos{6, 8}));
  // Timebombs take the colour of the plain piece under them.
  EXPECT_EQ(at(5, 3), I::Timebomb);
  // As in example_b, a timebomb over a piece without a fixed colour gets -1, while its neighbour
  // at 5,4 takes colour 4 from the plain piece.
  EXPECT_EQ(data(5, 3).color, -1);
  EXPECT_EQ(data(5, 4).color, 4);
  EXPECT_EQ((*loader.timebombValue)[53], "15");
  // Factory (an upper-case Z is no factory), hard stones on cells only, firefly boxes, moving oil.
  EXPECT_EQ(at(6, 5), I::Factory);
  EXPECT_EQ(data(6, 5).color, 3);
  EXPECT_FALSE(data(6, 5).movableOil.has_value());
  EXPECT_NE(at(6, 6), I::Factory);
  EXPECT_EQ(at(7, 2), I::HardStone);
  EXPECT_EQ(data(7, 2).layerNumber, 2);
  EXPECT_EQ(at(9, 0), I::None);
  EXPECT_EQ(at(7, 4), I::FireflyBox);
  EXPECT_EQ(data(7, 4).layerNumber, 3);
  ASSERT_TRUE(data(7, 5).movableOil.has_value());
  // Moving oil is stored inside the cell's detail entry as an optional part, with a layer number
  // of its own.
  EXPECT_EQ(data(7, 5).movableOil->layerNumber, 1);
  // Bears: letters on cells are kept as written, anything else is "0".
  ASSERT_TRUE(loader.bearTypes.has_value());
  EXPECT_EQ((*loader.bearTypes)[50], "a");
  EXPECT_EQ((*loader.bearTypes)[85], "H");
  EXPECT_EQ((*loader.bearTypes)[55], "0");
  ASSERT_EQ(loader.bearLayerData.size(), 100u);
  EXPECT_EQ(loader.bearLayerData[50].type, "a");
  // The order of a bear entry is its cell index, here 5 * 10 + 0.
  EXPECT_EQ(loader.bearLayerData[50].order, 50);

  auto& g = *loader.gameTargetData;
  std::vector<std::pair<GameTargetType, int>> goals;
  for (auto& t : g) goals.emplace_back(t.type, t.amount);
  using T = GameTargetType;
  // The sequence of the goals is part of the check. The two Cat entries look alike as pairs, so
  // goal 10 is compared in full below to confirm that it is the Cat2 one.
  EXPECT_THAT(goals, ElementsAre(std::pair{T::Footcloth, 96}, std::pair{T::Firefly, 5}, std::pair{T::Stone, 2},
                                 std::pair{T::Coconut, 1}, std::pair{T::HardStone, 1}, std::pair{T::Oil, 2},
                                 std::pair{T::Lock, 13}, std::pair{T::MoveStaticStone, 1}, std::pair{T::Cookie, 30},
                                 std::pair{T::Cat, 1}, std::pair{T::Cat, 1}, std::pair{T::Chocolate, 2},
                                 std::pair{T::Bomb, 1}, std::pair{T::Line, 2}, std::pair{T::Same, 3}, std::pair{T::Bear, 2}));
  ExpectGoal(g[10], T::Cat, I::Cat2, 2, 1, "Prefabs/Items/f13");
  ExpectGoal(g[14], T::Same, I::None, 99, 3, "Prefabs/Target/target_same");
  EXPECT_TRUE(loader.AutoOilTarget);

  std::vector<std::pair<std::string, int>> ratios(loader.ratioDict.begin(), loader.ratioDict.end());
  // The weights come out unsorted, since radio_tool_1 precedes the colours, and the key
  // radio_color2 stays as written, without a second underscore.
  EXPECT_THAT(ratios, ElementsAre(std::pair<std::string, int>{"radio_tool_1", 25}, std::pair<std::string, int>{"radio_color2", 5},
                                  std::pair<std::string, int>{"radio_color_5", 10}));
  // The order 2, 1 must survive; sorting the list would fail here.
  EXPECT_THAT(loader.magicSelectList, ElementsAre(2, 1));

  EXPECT_TRUE(loader.hasHelp);
  EXPECT_EQ(loader.helpImage, "help_swap.png");
  ASSERT_TRUE(loader.helpScreen.has_value());
  EXPECT_EQ(loader.helpScreen->size(), 100u);
  // Index 40 is row 4, column 0, on the row that also holds the help points below.
  EXPECT_EQ((*loader.helpScreen)[40], 1);
  EXPECT_THAT(loader.helpPointsList, ElementsAre(GridPos{4, 3}, GridPos{4, 4}, GridPos{4, 5}));
  EXPECT_EQ(loader.helpMagic, "hammer");
  EXPECT_EQ(loader.helpMagicPoint, (GridPos{9, 9}));

  auto& h = loader.hideConfigItemLayerData;
  EXPECT_EQ(h[0], I::Cookie5RowBreaker);
  EXPECT_EQ(h[1], I::Stone5Layer);
  EXPECT_EQ(h[10], I::Cat2);
  EXPECT_TRUE(IsEggType(h[11]));
  // Cell 22 is row 2, column 2, which the first cake covers in the visible layer. The hidden layer
  // keeps its own stone there.
  EXPECT_EQ(h[22], I::MoveStaticStone2);
  EXPECT_EQ(h[99], I::None);
}

TEST_F(LevelTest, SameFileTwiceGivesTheSameDataAndKeepsTheGoalList) {
  // Taken before the first load, so the comparison at the end proves that the loader refills the
  // same list object instead of replacing it. Code that holds on to this pointer relies on that.
  auto goals = loader.gameTargetData;
  ASSERT_TRUE(LoadFixture("example_b"));
  auto first = loader.itemLayerData;
  auto firstGoals = *goals;
  // SetUp seeds the generator with the same number. Without the reseeding, the second load would
  // continue the sequence and could choose different random pieces.
  engine::Random::InitState(1234);
  ASSERT_TRUE(LoadFixture("example_b"));
  EXPECT_EQ(loader.itemLayerData, first);
  EXPECT_EQ(loader.gameTargetData, goals);
  // Loading again must clear the goals first; appending would double the count.
  EXPECT_EQ(goals->size(), firstGoals.size());
}

TEST_F(LevelTest, TestLevelsComeFromTheirOwnFolderButHiddenLayersDoNot) {
  // The callback makes the loader look in TestScreens. TearDown sets it back to nullptr so that
  // later tests read the normal folder.
  game::ConfigReader::SetUseTestScreenSource([] { return true; });
  auto text = leveltest::ReadFixture("example_b");
  engine::Resources::OverrideText("Levels/TestScreens/level_001_905", *text);
  // The hidden text is supplied under Screens only. A loader that looked for it in TestScreens
  // would find nothing, and cell 7 would be None.
  engine::Resources::OverrideText("Levels/Screens/level_001_905.hide", *leveltest::ReadFixture("example_b.hide"));
  ASSERT_TRUE(loader.LoadLevel(905));
  EXPECT_EQ(loader.hideConfigItemLayerData[7], ItemType::Cookie4);
}

TEST_F(LevelTest, AFileWithLineFeedsOnlyIsRefused) {
  auto text = leveltest::ReadFixture("example_a");
  std::string lf;
  // Only the carriage returns are dropped. The text is otherwise example_a, which loads above, so
  // the line ends alone can cause the refusal.
  for (char c : *text)
    if (c != '\r') lf += c;
  EXPECT_FALSE(LoadText(lf));
  // Only the number of errors matters here; the wording is pinned by bad_line_ends_lf in the table
  // of malformed files.
  EXPECT_EQ(ErrorLines().size(), 1u);
}

}  // namespace
