// The encodings of single sections, on small inline levels.
#include <gmock/gmock.h>

#include <set>

#include "tests/level/LevelFixture.h"

namespace {

using namespace game;
using leveltest::LevelTest;
using leveltest::MakeLevel;
using testing::ElementsAre;
using I = ItemType;
using T = GameTargetType;

// A 3 by 3 board with a tile on each cell.
const std::vector<std::string> kMap3 = {"1,1,1,", "1,1,1,", "1,1,1,"};
const std::vector<std::string> kRandom3 = {"*,*,*,", "*,*,*,", "*,*,*,"};

// Reduces the goals to kind and amount in their stored order, which the tests check too. It reads
// the optional list without a test, so a load must have filled it; a load that failed for want of
// a goal still leaves it filled.
std::vector<std::pair<T, int>> Goals(const LevelLoader& l) {
  std::vector<std::pair<T, int>> out;
  for (auto& g : *l.gameTargetData) out.emplace_back(g.type, g.amount);
  return out;
}

// Even cell indices are dark and odd ones light, with the index counted across rows. Cell 4 is
// even but has no tile and gives None.
TEST_F(LevelTest, MapTilesFollowTheCellIndexParity) {
  ASSERT_TRUE(LoadText(MakeLevel(2, 3, {"1,1,1,", "1,0,1,"}, {"*,*,*,", "*,Z,*,"})));
  using TT = TileType;
  EXPECT_THAT(loader.tileLayerData, ElementsAre(TT::DarkTile, TT::LightTile, TT::DarkTile, TT::LightTile, TT::None, TT::LightTile));
  // With an even column count the tiles form stripes.
  ASSERT_TRUE(LoadText(MakeLevel(2, 2, {"1,1,", "1,1,"}, {"*,*,", "*,*,"})));
  EXPECT_THAT(loader.tileLayerData, ElementsAre(TT::DarkTile, TT::LightTile, TT::DarkTile, TT::LightTile));
}

TEST_F(LevelTest, MapDropsOneExtraLeadingRowAndPadsShortMapsWithHoles) {
  // Three map rows for a level of two: the first is dropped and the last two are used.
  ASSERT_TRUE(LoadText(MakeLevel(2, 2, {"0,0,", "1,1,", "1,0,"}, {"*,*,", "*,*,"})));
  EXPECT_THAT(loader.mapValue, ElementsAre(1, 1, 1, 0));
  ASSERT_TRUE(LoadText(MakeLevel(2, 2, {"1,1,"}, {"*,*,", "A,*,"})));
  // A short map stays short here, although the tile layer covers all four cells. An index into
  // mapValue therefore needs a size check, and cells past its end count as holes.
  EXPECT_THAT(loader.mapValue, ElementsAre(1, 1));
  EXPECT_EQ(loader.tileLayerData[3], TileType::None);
  EXPECT_EQ(loader.itemLayerData[2], I::None);  // a stone past the map's end lies on a hole
}

TEST_F(LevelTest, SpawnersDefaultToTheFirstRowWithTiles) {
  ASSERT_TRUE(LoadText(MakeLevel(3, 4, {"0,0,0,0,", "0,1,1,0,", "1,1,1,1,"}, {"Z,Z,Z,Z,", "Z,*,*,Z,", "*,*,*,*,"})));
  // Row 0 has no tiles, so row 1 supplies the spawners: 1 * 4 + 1 = 5 and 6.
  EXPECT_THAT(loader.spawnerTileData, ElementsAre(5, 6));
  ASSERT_TRUE(LoadText(MakeLevel(3, 4, {"1,1,1,1,", "1,1,1,1,", "1,1,1,1,"}, {"*,*,*,*,", "*,*,*,*,", "*,*,*,*,"},
                                 "[new]\n2,3\n1,0  0,0\n[new]\n")));
  // The section gives row and column with rows counted from the bottom: 2,3 is cell 3, 1,0 is cell
  // 4 and 0,0 is cell 8. Both line ends and blanks separate the pairs.
  EXPECT_THAT(loader.spawnerTileData, ElementsAre(3, 4, 8));
}

// Digits count from 0 and cookies from 1, so "0" is Cookie1 and "5" is Cookie6, while 6 and 9 give
// a random piece. On the two holes at the start of the last row the stone A disappears, but G
// leaves a random piece.
TEST_F(LevelTest, SymbolTable) {
  ASSERT_TRUE(LoadText(MakeLevel(3, 9, {"1,1,1,1,1,1,1,1,1,", "1,1,1,1,1,1,1,1,1,", "0,0,1,1,1,1,1,1,1,"},
                                 {"0,5,8,a,E,F,h,I,j,", "Q,n,12,x,y,Z,6,,9,", "A,G,*,*,*,*,*,*,*,"})));
  const std::vector<I> want = {I::Cookie1, I::Cookie6, I::CookieRainbow, I::Stone1Layer, I::Stone5Layer, I::StoneOil,
                               I::Chocolate, I::Chocolate, I::Coconut1Layer, I::Coconut5Layer, I::Monster, I::Cat1,
                               I::Cat1, I::Cat2, I::None, I::CookieRandom, I::CookieRandom, I::CookieRandom,
                               I::None, I::CookieRandom};
  // Compares the first 20 cells; the other seven are plain "*" cells.
  EXPECT_EQ(std::vector<I>(loader.itemLayerData.begin(), loader.itemLayerData.begin() + 20), want);
  EXPECT_EQ(loader.itemDetailedInfomation[6].layerNumber, 1);
  EXPECT_EQ(loader.itemDetailedInfomation[7].layerNumber, 2);
  EXPECT_TRUE(loader.itemDetailedInfomation[16].isOriginalRandom);  // "" is a random piece
  EXPECT_TRUE(loader.itemDetailedInfomation[19].isOriginalRandom);  // "G" on a hole
  EXPECT_FALSE(loader.itemDetailedInfomation[0].isOriginalRandom);
}

// A G at a bottom left cell spreads over a block of two by two. Here the anchor is cell 3, and the
// cake covers cells 0, 1, 3 and 4, whether one or all four of them are marked.
TEST_F(LevelTest, CakesAreAnchoredAtTheirBottomLeftCell) {
  struct Case {
    std::vector<std::string> symbol;
    std::vector<int> anchors;
  };
  const Case cases[] = {
      {{"G,G,0,", "G,G,0,"}, {3}},
      {{"0,0,0,", "G,0,0,"}, {3}},
  };
  for (auto& c : cases) {
    ASSERT_TRUE(LoadText(MakeLevel(2, 3, {"1,1,1,", "1,1,1,"}, c.symbol)));
    EXPECT_THAT(loader.itemLayerData, ElementsAre(I::Cake, I::Cake, I::Cookie1, I::Cake, I::Cake, I::Cookie1));
    // Parts are numbered row by row from the top left; -1 marks the cells beside the cake, which
    // are skipped.
    const int parts[] = {0, 1, -1, 2, 3, -1};
    for (int i = 0; i < 6; ++i)
      if (parts[i] >= 0) {
        EXPECT_EQ(loader.itemDetailedInfomation[i].cakePart, parts[i]);
        EXPECT_EQ(loader.itemDetailedInfomation[i].cakeIndex, 0);
        EXPECT_EQ(loader.itemDetailedInfomation[i].layerNumber, 3);
      }
  }
  // Two cakes side by side get their own index. Their bottom left cells are 8 and 10, and the
  // bottom left cell is part 2 of its cake.
  ASSERT_TRUE(LoadText(MakeLevel(3, 4, {"1,1,1,1,", "1,1,1,1,", "1,1,1,1,"}, {"*,*,*,*,", "G,G,G,G,", "G,G,G,G,"})));
  EXPECT_EQ(loader.itemDetailedInfomation[8].cakeIndex, 0);
  EXPECT_EQ(loader.itemDetailedInfomation[10].cakeIndex, 1);
  EXPECT_EQ(loader.itemDetailedInfomation[10].cakePart, 2);
  // Stacked cakes marked on every cell leave only one cake; the rest are unflagged random pieces.
  ASSERT_TRUE(LoadText(MakeLevel(4, 2, {"1,1,", "1,1,", "1,1,", "1,1,"}, {"G,G,", "G,G,", "G,G,", "G,G,"})));
  EXPECT_EQ(loader.itemLayerData[0], I::CookieRandom);
  // The flag separates these left-over cells from cells written as random, which have it set.
  EXPECT_FALSE(loader.itemDetailedInfomation[0].isOriginalRandom);
  EXPECT_EQ(loader.itemDetailedInfomation[0].type, I::CookieRandom);
  EXPECT_EQ(loader.itemLayerData[6], I::Cake);
}

// Tools are laid over the symbols and some of them draw a colour, so the checks run over several
// seeds. Cell 6 keeps the colour of its piece: "2" is Cookie3 and becomes Cookie3BombBreaker. Cell
// 0 has no fixed colour and becomes the colour 4 bomb.
TEST_F(LevelTest, ToolsChangeOnlyTheKind) {
  const std::string layers = "[tool]\n4,1,5\n11,6,2\n4,0,1\n[tool]\n";
  for (int seed = 0; seed < 20; ++seed) {
    engine::Random::InitState(static_cast<uint64_t>(seed));
    ASSERT_TRUE(LoadText(MakeLevel(3, 3, kMap3, {"*,*,C,", "*,*,*,", "2,A,0,"}, layers, "[target_s0]1[target_s0]\n", "", 3)));
    auto& k = loader.itemLayerData;
    EXPECT_EQ(k[0], I::Cookie4BombBreaker);
    EXPECT_TRUE(IsRowBreakerType(k[1]));
    EXPECT_EQ(k[2], I::CookieRainbow);  // over a stone
    // The level has three colours, and the egg stays within them.
    EXPECT_TRUE(k[3] == I::Egg1 || k[3] == I::Egg2 || k[3] == I::Egg3) << ToInt(k[3]);
    EXPECT_TRUE(IsButterflyType(k[4]));
    EXPECT_TRUE(IsColumnBreakerType(k[5]));
    EXPECT_EQ(k[6], I::Cookie3BombBreaker);
    EXPECT_EQ(k[7], I::Stone1Layer);  // "0" does nothing
    EXPECT_EQ(k[8], I::Cookie1RowBreaker);
    // The detail entry still says random although the kind has been replaced, so the two layers
    // can disagree after a tool.
    EXPECT_TRUE(loader.itemDetailedInfomation[0].isOriginalRandom);
  }
  // A bomb tool turns anything that is not a plain piece of another colour into the colour-4 bomb.
  ASSERT_TRUE(LoadText(MakeLevel(1, 3, {"1,1,1,"}, {"3,H,Z,"}, "[tool]\n4,4,4\n[tool]\n")));
  EXPECT_THAT(loader.itemLayerData, ElementsAre(I::Cookie4BombBreaker, I::Cookie4BombBreaker, I::Cookie4BombBreaker));
}

// The seeds are fixed, so the result is repeatable, and 200 of them are ample to meet six values.
// The level allows two colours, yet breakers and butterflies both come in six.
TEST_F(LevelTest, RandomToolDrawsCoverEveryColour) {
  std::set<int> rows, butterflies;
  for (int seed = 0; seed < 200; ++seed) {
    engine::Random::InitState(static_cast<uint64_t>(seed));
    ASSERT_TRUE(LoadText(MakeLevel(1, 2, {"1,1,"}, {"*,*,"}, "[tool]\n1,6\n[tool]\n", "[target_s0]1[target_s0]\n", "", 2)));
    rows.insert(ColorOfFruit(loader.itemLayerData[0]));
    butterflies.insert(ToInt(loader.itemLayerData[1]));
  }
  EXPECT_EQ(rows, (std::set<int>{1, 2, 3, 4, 5, 6}));  // the colour count does not limit breakers
  EXPECT_EQ(butterflies.size(), 6u);
}

// The digit is the number of the stone. Cell 0 is a hole and ignores its 1, and the 0 at cell 5
// leaves the random piece alone.
TEST_F(LevelTest, MoveStaticStonesNeedACellAndNoCake) {
  ASSERT_TRUE(LoadText(MakeLevel(2, 3, {"0,1,1,", "1,1,1,"}, {"Z,*,*,", "*,*,*,"}, "[move_static_stone]\n115\n210\n[move_static_stone]\n")));
  EXPECT_THAT(loader.itemLayerData, ElementsAre(I::None, I::MoveStaticStone1, I::MoveStaticStone5, I::MoveStaticStone2,
                                                I::MoveStaticStone1, I::CookieRandom));
}

TEST_F(LevelTest, RoadsAndTheirEffectOnJelly) {
  const auto map = std::vector<std::string>(9, "1,1,1,");
  const auto sym = std::vector<std::string>(9, "*,*,*,");
  const std::string jelly = "[jelly]\n111\n000\n000\n000\n000\n000\n000\n000\n000\n[jelly]\n";
  ASSERT_TRUE(LoadText(MakeLevel(9, 3, map, sym, "[road]\n8,0,8,1,8,2\n[road]\n" + jelly)));
  ASSERT_EQ(loader.roadData.size(), 1u);
  // Row 8 of nine counted from the bottom is board row 0, the same row as the first line of the
  // jelly section, which is not flipped.
  EXPECT_THAT(loader.roadData[0], ElementsAre(GridPos{0, 0}, GridPos{0, 1}, GridPos{0, 2}));
  EXPECT_TRUE(loader.bRoadData[0] && loader.bRoadData[1] && loader.bRoadData[2]);
  EXPECT_TRUE(loader.jellyLayerData.empty());  // every jelly value lay on the road
  // An odd token count ends the road reading, later lines included.
  ASSERT_TRUE(LoadText(MakeLevel(9, 3, map, sym, "[road]\n8,0,8,1,8,2,\n7,0,7,1\n[road]\n")));
  // The comma after 8,2 opens a seventh, empty token, which makes the count odd.
  EXPECT_TRUE(loader.roadData.empty());
  ASSERT_TRUE(LoadText(MakeLevel(9, 3, map, sym, "[road]\n7,0,7,1\n\n8,0,8,1\n[road]\n")));
  // One road comes out of the two written around a blank line. The portal section, in contrast,
  // reads on past a blank line.
  EXPECT_EQ(loader.roadData.size(), 1u);
}

TEST_F(LevelTest, JellyNeedsATile) {
  ASSERT_TRUE(LoadText(MakeLevel(1, 3, {"1,0,1,"}, {"*,Z,*,"}, "[jelly]\n121\n[jelly]\n", "")));
  // The 2 in the middle lies on a hole and is lost.
  EXPECT_THAT(loader.jellyLayerData, ElementsAre(JellyType::Jelly1, JellyType::None, JellyType::Jelly1));
  ASSERT_TRUE(LoadText(MakeLevel(1, 3, {"1,1,1,"}, {"*,*,*,"}, "[jelly]\n000\n[jelly]\n")));
  // A layer without any jelly becomes an empty list, not a list of None values, so check for empty
  // before indexing by cell.
  EXPECT_TRUE(loader.jellyLayerData.empty());
}

// The chocolate H and the stone A refuse a lock and so does the hole, while the monster N takes
// one, as do plain and random pieces.
TEST_F(LevelTest, LocksSkipBlockersAndHoles) {
  ASSERT_TRUE(LoadText(MakeLevel(1, 6, {"1,1,1,1,1,0,"}, {"H,0,A,N,*,Z,"}, "[lock]\n121111\n[lock]\n")));
  EXPECT_THAT(loader.lockLayerData, ElementsAre(LockType::None, LockType::Lock2, LockType::None, LockType::Lock1,
                                                LockType::Lock1, LockType::None));
}

// Cell 0 is a hole and still gets its oil, where jelly and locks would be dropped.
TEST_F(LevelTest, OilIgnoresTheTile) {
  ASSERT_TRUE(LoadText(MakeLevel(1, 3, {"0,1,1,"}, {"Z,*,*,"}, "[oil]\n210\n[oil]\n")));
  EXPECT_THAT(loader.oilLayerData, ElementsAre(OilType::Oil2, OilType::Oil1, OilType::None));
}

// A line names the exit first and the entrance second. In 0,0,8,0 the entrance 8,0 is board cell
// (0,0) and the exit 0,0 is board cell (8,0), since rows count from the bottom. The second line
// repeats the entrance, which raises fromOneToMulti; fromToDict keeps the first exit and the
// multiple table has both.
TEST_F(LevelTest, PortalsWithOneEntranceTwice) {
  const auto map = std::vector<std::string>(9, "1,1,");
  const auto sym = std::vector<std::string>(9, "*,*,");
  ASSERT_TRUE(LoadText(MakeLevel(9, 2, map, sym, "[from]\n0,0,8,0\n\n0,1,8,0\n[from]\n")));
  EXPECT_TRUE(loader.fromOneToMulti);
  ASSERT_EQ(loader.fromToDict.size(), 1u);
  EXPECT_EQ(*loader.fromToDict.Find(GridPos{0, 0}), (GridPos{8, 0}));
  EXPECT_THAT(*loader.dictMultipleFromTo.Find(GridPos{0, 0}), ElementsAre(GridPos{8, 0}, GridPos{8, 1}));
}

// The piece is replaced, but its colour moves to the detail entry: "2" is Cookie3 and gives 3, and
// a random piece gives -1. The stone ignores its timer, and a timer of 0 leaves the cookie as it
// is.
TEST_F(LevelTest, TimebombsTakeThePlainPieceColour) {
  ASSERT_TRUE(LoadText(MakeLevel(1, 4, {"1,1,1,1,"}, {"2,*,B,0,"}, "[timer]\n15,3,4,0\n[timer]\n")));
  EXPECT_THAT(loader.itemLayerData, ElementsAre(I::Timebomb, I::Timebomb, I::Stone2Layer, I::Cookie1));
  EXPECT_EQ(loader.itemDetailedInfomation[0].color, 3);
  EXPECT_EQ(loader.itemDetailedInfomation[1].color, -1);
  EXPECT_EQ(loader.itemDetailedInfomation[2].type, I::None);
}

// Several sections claim the same cells, so the order in which the loader applies them matters.
// Cell 2 is written as a hard stone and as a firefly box and ends as the box with 2 layers. The
// factory at cell 0 refuses the moving oil.
TEST_F(LevelTest, FactoriesHardStonesFirefliesAndMovingOil) {
  ASSERT_TRUE(LoadText(MakeLevel(1, 4, {"1,1,1,0,"}, {"*,*,*,Z,"},
                                 "[lock]\n1111\n[lock]\n[factory_symbol]\n5zZz\n[factory_symbol]\n[hardstone]\n0a33\n[hardstone]\n"
                                 "[firefly]\n0020\n[firefly]\n[moveoil]\n2101\n[moveoil]\n")));
  EXPECT_THAT(loader.itemLayerData, ElementsAre(I::Factory, I::CookieRandom, I::FireflyBox, I::None));
  EXPECT_EQ(loader.itemDetailedInfomation[0].color, 5);
  EXPECT_FALSE(loader.itemDetailedInfomation[0].movableOil.has_value());
  EXPECT_EQ(loader.itemDetailedInfomation[1].movableOil->layerNumber, 1);
  EXPECT_EQ(loader.itemDetailedInfomation[2].layerNumber, 2);
  EXPECT_EQ(loader.itemDetailedInfomation[3].movableOil->layerNumber, 1);  // the map is not consulted
  // Four locks were written and none remains, not even at cell 1, where moving oil lies over a
  // random piece.
  EXPECT_THAT(loader.lockLayerData, ElementsAre(LockType::None, LockType::None, LockType::None, LockType::None));
}

TEST_F(LevelTest, FootclothAddsItsGoalFirst) {
  std::vector<std::string> map(4, "1,1,1,1,1,1,1,1,1,1,");
  std::vector<std::string> sym(4, "*,*,*,*,*,*,*,*,*,*,");
  const std::string cloth = "[footcloth]\n1000000000\n0100000000\n0000000000\n0000000001\n[footcloth]\n";
  ASSERT_TRUE(LoadText(MakeLevel(4, 10, map, sym, cloth, "[target_s1]5[target_s1]\n")));
  // The goal is the number of cells not yet covered: 4 * 10 - 3 = 37. It goes in ahead of the
  // colour goal, and the order of the list is part of the result.
  EXPECT_THAT(Goals(loader), ElementsAre(std::pair{T::Footcloth, 37}, std::pair{T::Cookie, 5}));
  EXPECT_EQ((*loader.gameTargetData)[0].color, 99);
  EXPECT_EQ(loader.footclothValue->size(), 40u);
  // A footcloth goal of 0 blocks the stone and oil goals, which leaves the level no goal to
  // play for: the load fails.
  EXPECT_FALSE(LoadText(MakeLevel(1, 2, {"1,1,"}, {"A,*,"}, "[oil]\n11\n[oil]\n[footcloth]\n11\n[footcloth]\n",
                                  "[target_stone_0_auto]\n[target_stone_0]3[target_stone_0]\n[target_oil]2[target_oil]\n")));
  EXPECT_THAT(Goals(loader), ElementsAre(std::pair{T::Footcloth, 0}));
}

TEST_F(LevelTest, BearsOnlyOnCellsAndOnlyWithTheJellyGoal) {
  const std::string jelly = "[jelly]\n1111\n1111\n[jelly]\n";
  const std::string bears = "[jelly_bear]\nA0z0\n0b0C\n[jelly_bear]\n";
  ASSERT_TRUE(LoadText(MakeLevel(2, 4, {"1,1,1,1,", "1,1,1,0,"}, {"*,*,*,*,", "*,*,*,Z,"}, jelly + bears, "")));
  // The letters keep their case. The z is no bear letter and C lies on a hole, so both read "0"
  // and the goal counts the two that are left.
  EXPECT_THAT(*loader.bearTypes, ElementsAre("A", "0", "0", "0", "0", "b", "0", "0"));
  EXPECT_THAT(Goals(loader), ElementsAre(std::pair{T::Bear, 2}));
  // There is one entry per cell, bear or not, and order repeats the cell index.
  ASSERT_EQ(loader.bearLayerData.size(), 8u);
  EXPECT_EQ(loader.bearLayerData[5].type, "b");
  EXPECT_EQ(loader.bearLayerData[5].order, 5);
  // With another goal and no clean_jelly flag, neither bears nor jelly count.
  ASSERT_TRUE(LoadText(MakeLevel(2, 4, {"1,1,1,1,", "1,1,1,0,"}, {"*,*,*,*,", "*,*,*,Z,"}, jelly + bears)));
  EXPECT_THAT(Goals(loader), ElementsAre(std::pair{T::Cookie, 10}));
  EXPECT_TRUE(loader.bearLayerData.empty());
  // Bear letters that are all dropped make no goal at all, not even the jelly one; without
  // a goal the load fails.
  EXPECT_FALSE(LoadText(MakeLevel(1, 2, {"1,1,"}, {"*,*,"}, "[jelly]\n11\n[jelly]\n[jelly_bear]\n00\n[jelly_bear]\n", "")));
  EXPECT_TRUE(loader.gameTargetData->empty());
}

TEST_F(LevelTest, AutomaticGoals) {
  ASSERT_TRUE(LoadText(MakeLevel(1, 8, {"1,1,1,1,1,1,1,1,"}, {"A,E,F,F,F,J,*,*,"}, "[firefly]\n00000023\n[firefly]\n",
                                 "[target_firefly_auto][target_stone_0_auto][target_movestone_auto][target_hardstone1_auto]\n"
                                 "[target_stone_0]5[target_stone_0]\n[target_movestone]4[target_movestone]\n")));
  // An automatic key counts the board and overrides the explicit amount beside it. The fireflies
  // add up their digits, 2 + 3 = 5. The stones A and E make 2, not the written 5, with the three F
  // left out, and J is the one coconut. A kind that is not on the board adds no goal.
  EXPECT_THAT(Goals(loader), ElementsAre(std::pair{T::Firefly, 5}, std::pair{T::Stone, 2}, std::pair{T::Coconut, 1}));
  EXPECT_EQ((*loader.gameTargetData)[1].color, -1);
  // The key word alone raises the oil flag; with no oil there is no goal, and the load fails.
  EXPECT_FALSE(LoadText(MakeLevel(1, 2, {"1,1,"}, {"*,*,"}, "", "[target_oil_auto]\n")));
  EXPECT_TRUE(loader.AutoOilTarget);
  EXPECT_TRUE(loader.gameTargetData->empty());
  // An explicit key and the automatic key of the same kind both count where no skip rule applies.
  ASSERT_TRUE(LoadText(MakeLevel(1, 2, {"1,1,"}, {"*,*,"}, "[lock]\n11\n[lock]\n", "[target_lock_auto][target_lock]3[target_lock]\n")));
  EXPECT_THAT(Goals(loader), ElementsAre(std::pair{T::Lock, 2}, std::pair{T::Lock, 3}));
  ASSERT_TRUE(LoadText(MakeLevel(1, 2, {"1,1,"}, {"*,*,"}, "", "[target_s2]20[target_s2][target_s3]0[target_s3]\n")));
  // The goal with amount 0 is dropped. The key counts colours from 0, so target_s2 becomes colour
  // 3, while the picture name keeps the 2.
  ASSERT_EQ(loader.gameTargetData->size(), 1u);
  EXPECT_EQ((*loader.gameTargetData)[0].color, 3);
  EXPECT_EQ((*loader.gameTargetData)[0].spritePath, "Prefabs/Cookies/f2");
}

TEST_F(LevelTest, ColourGoalFirstThenJellyWithTheFlag) {
  ASSERT_TRUE(LoadText(MakeLevel(1, 3, {"1,1,1,"}, {"*,*,*,"}, "[jelly]\n120\n[jelly]\n",
                                 "[target_s4]8[target_s4]\n[clean_jelly]true[clean_jelly]\n")));
  // Jelly counts cells, not layers: the values 1, 2 and 0 make a goal of 2, not 3.
  EXPECT_THAT(Goals(loader), ElementsAre(std::pair{T::Cookie, 8}, std::pair{T::Jelly, 2}));
}

TEST_F(LevelTest, ConfigTimeAndChargeNeed) {
  const auto tail = std::string("[magic_charge_need]150[magic_charge_need]\n");
  ASSERT_TRUE(LoadText(MakeLevel(1, 2, {"1,1,"}, {"*,*,"}, "", "[target_s0]1[target_s0]\n", tail)));
  EXPECT_EQ(loader.magicChargePoint, 150);
  ASSERT_TRUE(LoadText(MakeLevel(1, 2, {"1,1,"}, {"*,*,"})));
  // 200 is what a level without the key gets. The same loader has just read 150, so the value must
  // be set again on each load.
  EXPECT_EQ(loader.magicChargePoint, 200);

  std::string text = MakeLevel(1, 2, {"1,1,"}, {"*,*,"});
  auto withTime = [&](const std::string& v) {
    std::string t = text;
    // The search starts at 1 to pass over a tag at the very start of the text, so the new key
    // lands in front of the closing [config] and inside the section.
    t.insert(t.find("[config]", 1), "[time_total]" + v + "[time_total]\r\n");
    return t;
  };
  ASSERT_TRUE(LoadText(withTime("0")));
  // A total of 0 counts as no time limit.
  EXPECT_FALSE(loader.timeMode);
  ASSERT_TRUE(LoadText(withTime("45")));
  EXPECT_TRUE(loader.timeMode);
  EXPECT_EQ(loader.timeTotal, 45);
  // The move count is still read in time mode.
  EXPECT_EQ(loader.moves, 20);
}

TEST_F(LevelTest, HelpSection) {
  auto help = [](const std::string& body) { return "[help]\n" + body + "[help]\n"; };
  ASSERT_TRUE(LoadText(MakeLevel(2, 2, {"1,1,", "1,1,"}, {"*,*,", "*,*,"}, "", "[target_s0]1[target_s0]\n",
                                 help("[help_png_begin]a.b.png[help_png_begin]\n"))));
  EXPECT_TRUE(loader.hasHelp);
  EXPECT_EQ(loader.helpImage, "a.b.png");
  EXPECT_EQ(loader.helpMagic, "");
  EXPECT_FALSE(loader.helpScreen.has_value());
  // The word inside "helping_magic_gaming_points" alone is no booster lesson.
  ASSERT_TRUE(LoadText(MakeLevel(2, 2, {"1,1,", "1,1,"}, {"*,*,", "*,*,"}, "", "[target_s0]1[target_s0]\n",
                                 help("[helping_magic_gaming_points]1,1[helping_magic_gaming_points]\n"))));
  EXPECT_EQ(loader.helpMagic, "");
  // The written point 1,1 is ignored because there is no lesson for it to belong to.
  EXPECT_EQ(loader.helpMagicPoint, (GridPos{0, 0}));
  ASSERT_TRUE(LoadText(MakeLevel(2, 2, {"1,1,", "1,1,"}, {"*,*,", "*,*,"}, "", "[target_s0]1[target_s0]\n",
                                 help("[helping_magic_gaming]bomb[helping_magic_gaming]\n[helping_magic_gaming_points]1,1 0,0[helping_magic_gaming_points]\n"))));
  EXPECT_EQ(loader.helpMagic, "bomb");
  // The first of the two points is used, and 1,1 on two rows is row 2 - 1 - 1 = 0.
  EXPECT_EQ(loader.helpMagicPoint, (GridPos{0, 1}));
  // A later level without help keeps nothing of it but the picture name.
  ASSERT_TRUE(LoadText(MakeLevel(2, 2, {"1,1,", "1,1,"}, {"*,*,", "*,*,"})));
  // The fixture reuses one loader, so whatever a load does not reset would leak into the next
  // level.
  EXPECT_FALSE(loader.hasHelp);
  EXPECT_EQ(loader.helpMagic, "");
}

// Names are split at commas and matched exactly, so a blank in front of a name makes it unknown.
// Unknown and empty names are skipped without an error, and the numbers keep the order of the
// text.
TEST_F(LevelTest, PreLevelItems) {
  struct Case {
    const char* text;
    std::vector<int> want;
  };
  const Case cases[] = {{"beforesame", {2}},
                        {"beforesame,beforebombbomb", {2, 1}},
                        {"beforesame, beforebombbomb", {2}},
                        {" beforesame", {}},
                        {"beforelineline,", {0}},
                        {"x", {}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(LoadText(MakeLevel(1, 2, {"1,1,"}, {"*,*,"}, "", "[target_s0]1[target_s0]\n",
                                   std::string("[magic_select]") + c.text + "[magic_select]")));
    EXPECT_EQ(loader.magicSelectList, c.want);
  }
}

TEST_F(LevelTest, RefillWeights) {
  ASSERT_TRUE(LoadText(MakeLevel(1, 2, {"1,1,"}, {"*,*,"}, "", "[target_s0]1[target_s0]\n",
                                 std::string("[radio]\n[radio_color_2]7[radio_color_2]\n[radio_color_0]0[radio_color_0]\n"
                                                 "[radio_color2]5[radio_color2]\n[radio_tool_11][radio_tool_11]\n[radio_unknown]3[radio_unknown]\n[radio]\n"))));
  std::vector<std::pair<std::string, int>> ratios(loader.ratioDict.begin(), loader.ratioDict.end());
  // Entries with a weight of 0, with no text or under an unknown key are left out. Both spellings
  // of the colour key are kept as separate entries, and their order is not that of the text.
  EXPECT_THAT(ratios, ElementsAre(std::pair<std::string, int>{"radio_color2", 5}, std::pair<std::string, int>{"radio_color_2", 7}));
}

// The second text passed to LoadText is the hidden layer's file, which has its own symbol and tool
// sections but relies on the map of the level.
TEST_F(LevelTest, HiddenLayer) {
  const std::string level = MakeLevel(2, 3, {"1,1,1,", "1,1,0,"}, {"*,*,*,", "*,*,Z,"});
  ASSERT_TRUE(LoadText(level, leveltest::Crlf("[screen]\n[tool]\n1,1,1,\n1,1,1,\n[tool]\n[screen]\n")));
  EXPECT_EQ(loader.hideConfigItemLayerData, std::vector<I>(6, I::None));  // no symbol section, no hidden pieces
  ASSERT_TRUE(LoadText(level, leveltest::Crlf("[screen]\n[symbol]\nH,I,G,\n*,a,A,\n[symbol]\n"
                                                "[move_static_stone]\n000\n200\n[move_static_stone]\n[tool]\n0,0,0,\n0,0,0,\n[tool]\n[screen]\n")));
  // G stays a single cake cell and does not spread over its neighbours. The stone replaces the
  // random piece at cell 3, and the A at cell 5 is dropped because the level has a hole there.
  EXPECT_THAT(loader.hideConfigItemLayerData,
              ElementsAre(I::Chocolate, I::Chocolate, I::Cake, I::MoveStaticStone2, I::Stone1Layer, I::None));
  std::set<int> eggs;
  // The egg's colour is drawn on each load, so many seeds are needed to see the whole range.
  for (int seed = 0; seed < 200; ++seed) {
    engine::Random::InitState(static_cast<uint64_t>(seed));
    ASSERT_TRUE(LoadText(level, leveltest::Crlf("[screen]\n[symbol]\n*,Z,Z,\nZ,Z,Z,\n[symbol]\n[tool]\n11,0,0,\n0,0,0,\n[tool]\n[screen]\n")));
    eggs.insert(ToInt(loader.hideConfigItemLayerData[0]));
  }
  EXPECT_EQ(eggs.size(), 6u);  // hidden eggs ignore the colour count
}

}  // namespace
