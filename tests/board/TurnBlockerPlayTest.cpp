// The blockers of the turn end: timebombs, conveyor roads, monsters and chocolate. Every
// level has no spawners, so what is cleared stays empty, and one swap on its right makes the
// turn: a line of three whose pieces fall as drawn.
#include "tests/board/PlayFixture.h"

namespace playtest {
namespace {

using game::GameState;
using game::SwapDir;

class TurnBlockerTest : public PlayTest {
 protected:
  int Count(game::ItemType t) { return B().GetItemCountInBoard(t); }
};

// ---- timebombs

TEST_F(TurnBlockerTest, TimebombCountsCountedMovesAndEndsTheLevelAtZero) {
  Start(Level().Spawners({}).Board({
      "# 5 6 1",
      "T1:2 6 4 5",
      "3 4 5 4",
  }));
  // Swapped back: no move, no count.
  h.Swap(2, 0, SwapDir::Right);
  ASSERT_TRUE(h.Settle(5));
  EXPECT_EQ(PieceAt(1, 0)->timebombNumber, 2);
  h.Wait(0.5f);
  h.Swap(1, 2, SwapDir::Down);  // three 4s in the bottom row
  ASSERT_TRUE(h.Settle(10));
  ExpectRows({"# . . .", "T1:1 5 6 1", "3 6 5 5"});
  EXPECT_EQ(B().state, GameState::WaitUserSwap);
  h.Swap(1, 1, SwapDir::Down);  // three 5s there
  h.Wait(3);
  EXPECT_EQ(B().state, GameState::GameFailed);
  EXPECT_TRUE(B().TimeBombTimeOver());
  EXPECT_EQ(Count(game::ItemType::Timebomb), 0) << "it went off";
  EXPECT_TRUE(LogHas("ShowWord: Textures/word/word_no_more_move")) << "the out-of-moves offer opens";
}

TEST_F(TurnBlockerTest, TimebombAtZeroDoesNotFailALevelWhoseGoalsAreMet) {
  Start(Level().Spawners({}).ColourGoal(4, 3).Board({
      "# 5 6 1",
      "T1:1 6 4 5",
      "3 4 5 4",
  }));
  h.Swap(1, 2, SwapDir::Down);
  h.Wait(5);
  EXPECT_NE(B().state, GameState::GameFailed);
  EXPECT_FALSE(B().TimeBombTimeOver());
}

// ---- conveyor roads

struct RoadCase {
  const char* name;
  std::vector<At> road;
  Picture board;
  At swap;  // swapped downwards
  Picture after;
};

void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.name; }

class RoadTest : public TurnBlockerTest, public testing::WithParamInterface<RoadCase> {};

TEST_P(RoadTest, RoadShiftsAtTheTurnEndOfACountedMove) {
  const RoadCase& c = GetParam();
  Start(Level().Spawners({}).Road(c.road).Board(c.board));
  h.Swap(c.swap.row, c.swap.col, SwapDir::Down);
  ASSERT_TRUE(h.Settle(10));
  ExpectRows(c.after);
  EXPECT_TRUE(B().roadMoveItemList.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, RoadTest,
    testing::Values(
        // The first piece leaves the road's start and slides in at its end.
        RoadCase{"OpenRoadCarriesTowardItsStart", {{2, 0}, {2, 1}, {2, 2}, {2, 3}},
                 {"# 4 2 5 6", "5 2 4 2 3", "1 3 5 6 4"}, {0, 2},
                 {"# . . . 6", "5 4 4 5 3", "3 5 6 1 4"}},
        RoadCase{"ClosedRoadTurnsOneStep", {{1, 0}, {1, 1}, {2, 1}, {2, 0}},
                 {"# 6 3 5 3", "1 2 3 3 5", "4 6 2 4 6"}, {0, 4},
                 {"# 6 . . .", "2 6 3 5 5", "1 4 2 4 6"}},
        // The swap empties the road's cells in the top row.
        RoadCase{"RoadWithAnEmptyCellStays", {{0, 1}, {0, 2}, {0, 3}, {0, 4}},
                 {"# 4 2 5 6", "5 2 4 2 3", "1 3 5 6 4"}, {0, 2},
                 {"# . . . 6", "5 4 4 5 3", "1 3 5 6 4"}}),
    [](const testing::TestParamInfo<RoadCase>& i) { return std::string(i.param.name); });

TEST_F(TurnBlockerTest, RoadStopsBeforeAHoleAndIsLogged) {
  Open(Level().Spawners({}).Road({{0, 1}, {0, 2}, {1, 2}, {1, 3}}).Board({
      "1 2 3 #",
      "4 5 # 6",
  }));
  ASSERT_EQ(B().roads.size(), 1u);
  EXPECT_EQ(B().roads[0].size(), 2u);
  EXPECT_TRUE(LogHas("road 1 stops before 1,2: the cell has no tile"));
}

// ---- monsters

struct MonsterCase {
  const char* name;
  std::vector<std::string> column, after;  // the monster's column, top to bottom
};

void PrintTo(const MonsterCase& c, std::ostream* os) { *os << c.name; }

class MonsterTest : public TurnBlockerTest, public testing::WithParamInterface<MonsterCase> {};

// The monster's column beside the three columns of the swap: three 5s in the middle one,
// which the two pieces above it refill, and a 1 slides in from the right.
Picture WithSwapColumns(const std::vector<std::string>& left, bool swapped = false) {
  static const char* before[5] = {"# 6 1", "2 3 4", "3 5 6", "4 5 1", "5 1 5"};
  static const char* after[5] = {"# . .", "2 . 4", "3 1 6", "4 6 1", "5 3 1"};
  Picture rows;
  for (int r = 0; r < 5; ++r) rows.push_back(left[static_cast<size_t>(r)] + " " + (swapped ? after : before)[r]);
  return rows;
}

TEST_P(MonsterTest, MonstersClimbOneCellAfterACountedMove) {
  const MonsterCase& c = GetParam();
  Start(Level().Spawners({}).Board(WithSwapColumns(c.column)));
  ExpectRows(WithSwapColumns(c.column));  // nothing climbs before the first move
  h.Swap(4, 2, SwapDir::Right);
  ASSERT_TRUE(h.Settle(10));
  ExpectRows(WithSwapColumns(c.after, true));
  EXPECT_EQ(B().state, GameState::WaitUserSwap);
}

INSTANTIATE_TEST_SUITE_P(
    Climbs, MonsterTest,
    testing::Values(MonsterCase{"OneCell", {"1", "2", "3", "4", "N"}, {"1", "2", "3", "N", "4"}},
                    // The lower one first: the upper one then climbs above it.
                    MonsterCase{"TwoInAColumn", {"1", "2", "N", "3", "N"}, {"1", "N", "2", "N", "3"}},
                    MonsterCase{"UnderAMonster", {"1", "2", "N", "N", "3"}, {"1", "N", "2", "N", "3"}},
                    MonsterCase{"UnderAStone", {"1", "2", "3", "S1", "N"}, {"1", "2", "3", "S1", "N"}},
                    MonsterCase{"UnderAnEmptyCell", {".", "N", "2", "3", "4"}, {".", "N", "2", "3", "4"}}),
    [](const testing::TestParamInfo<MonsterCase>& i) { return std::string(i.param.name); });

TEST_F(TurnBlockerTest, MonsterReachingTheTopEndsTheLevel) {
  // The top cell of the monster's column that can hold a piece is in the second row.
  Start(Level().Spawners({}).Board(WithSwapColumns({"#", "1", "N", "2", "3"})));
  h.Swap(4, 2, SwapDir::Right);
  h.Wait(4);
  EXPECT_TRUE(LogHas("GameOver! Monster Arrive Top!"));
  EXPECT_EQ(B().state, GameState::GameFailed);
  EXPECT_EQ(B().MoveLeft(), 0);
  EXPECT_EQ(Count(game::ItemType::Monster), 0) << "it grew, faded and went";
  EXPECT_TRUE(LogHas("ShowWord: Textures/word/word_no_more_move")) << "the out-of-moves offer opens";
}

TEST_F(TurnBlockerTest, MonstersOfATimedLevelStayPut) {
  Start(Level().Spawners({}).Time(60).Board(WithSwapColumns({"1", "2", "3", "4", "N"})));
  h.Swap(4, 2, SwapDir::Right);
  ASSERT_TRUE(h.Settle(10));
  EXPECT_TRUE(PieceAt(4, 0)->IsMonster());
  EXPECT_FALSE(B().canMoveMonster) << "the move's climb is spent all the same";
}

TEST_F(TurnBlockerTest, MonsterDoesNotClimbThroughABar) {
  Start(Level().Spawners({}).Bar({3, 0}, {4, 0}).Board(WithSwapColumns({"1", "2", "3", "4", "N"})));
  h.Swap(4, 2, SwapDir::Right);
  ASSERT_TRUE(h.Settle(10));
  EXPECT_TRUE(PieceAt(4, 0)->IsMonster());
}

// ---- chocolate

// The chocolate's one free neighbour is the 3 below it; the swap makes three 4s on the right.
Picture ChocolateBoard(const char* besideTheLine) {
  return {"H1 # # 4 5", std::string("3 # ") + besideTheLine + " 6 4", "# # # 4 6"};
}

TEST_F(TurnBlockerTest, ChocolateTakesOverANeighbourAfterASwap) {
  Start(Level().Spawners({}).Goal("target_chocolate", 3).Board(ChocolateBoard("#")));
  h.Swap(1, 4, SwapDir::Left);
  ASSERT_TRUE(h.Settle(10));
  EXPECT_EQ(Rows()[1].substr(0, 2), "H1");
  // The covered piece comes back when its chocolate goes.
  PieceAt(1, 0)->Destroy(false, true);
  ASSERT_TRUE(h.Settle(10));
  EXPECT_EQ(Rows()[1].substr(0, 1), "3");
}

TEST_F(TurnBlockerTest, ChocolateDoesNotSpreadThroughABar) {
  Start(Level().Spawners({}).Goal("target_chocolate", 3).Bar({0, 0}, {1, 0}).Board(ChocolateBoard("#")));
  h.Swap(1, 4, SwapDir::Left);
  ASSERT_TRUE(h.Settle(10));
  EXPECT_EQ(Rows()[1].substr(0, 1), "3");
}

TEST_F(TurnBlockerTest, TurnThatDestroyedChocolateDoesNotSpreadIt) {
  // The line of 4s passes beside a second chocolate.
  Start(Level().Spawners({}).Goal("target_chocolate", 3).Board(ChocolateBoard("H1")));
  h.Swap(1, 4, SwapDir::Left);
  ASSERT_TRUE(h.Settle(10));
  EXPECT_EQ(Count(game::ItemType::Chocolate), 1);
  EXPECT_EQ(Rows()[1].substr(0, 1), "3");
  EXPECT_FALSE(B().destroyedChocolate) << "spent by the turn end";
}

TEST_F(TurnBlockerTest, LastChocolateGoneANewOneIsSeededWhileTheGoalStands) {
  for (bool goal : {true, false}) {
    SCOPED_TRACE(goal ? "with a chocolate goal" : "without one");
    Level level = Level().Spawners({}).Board({
        "1 2 # 4 5",
        "2 1 3 6 4",
        "1 2 1 4 6",
    });
    if (goal) level.Goal("target_chocolate", 3);
    Start(level);
    h.Swap(1, 4, SwapDir::Left);
    ASSERT_TRUE(h.Settle(10));
    EXPECT_EQ(Count(game::ItemType::Chocolate), goal ? 1 : 0);
    Clean();
  }
}

}  // namespace
}  // namespace playtest
