// Goal collection: what counts toward which goal, the flights to the goal bar along the bent
// path, overlays and bears, and the collectables at the exits.
#include <cmath>

#include "board/Board.h"
#include "engine/Time.h"
#include "level/LevelLoader.h"
#include "tests/board/PlayFixture.h"
#include "ui/UITarget.h"

namespace playtest {
namespace {

using game::GameTargetType;
using game::SwapDir;

int Amount(game::Board& b, GameTargetType type, int nth = 0) {
  for (auto& g : b.GameTargets())
    if (g.type == type && nth-- == 0) return g.amount;
  ADD_FAILURE() << "no goal of type " << static_cast<int>(type);
  return -1;
}

TEST(BentPath, StartsAndEndsOnTheLineAndBowsUpAndToTheRight) {
  // A flight of 15 units, at 15 units a second: one second.
  game::BentPath path({0, 0, 5}, {-9, -12, 5}, 15);
  EXPECT_FLOAT_EQ(path.duration(), 1);
  EXPECT_FLOAT_EQ(path.position().z, -19) << "flights run at depth -19";
  float most = 0;
  int steps = 0;
  while (path.Step(1.0f / 60)) {
    ++steps;
    // The bow is the same on both axes: the distance off the straight line, measured along x.
    const engine::Vector3 p = path.position();
    const float e = 1 - std::cos(std::min(path.progress(), 1.0f) * 1.5707963f);
    most = std::max(most, p.x - (-9 * e));
  }
  EXPECT_EQ(steps, 61) << "it lands in the first frame after its time is up";
  // The last step runs a frame past the end: the bow has just crossed the line.
  EXPECT_NEAR(path.position().x, -9, 0.2f);
  EXPECT_NEAR(path.position().y, -12, 0.2f);
  EXPECT_NEAR(most, 0.21f * 9, 0.05f) << "the bow reaches about 0.21 x the bend (3/5 of the distance)";
}

TEST(BentPath, AFlightWithNowhereToGoLandsAtOnce) {
  game::BentPath path({2, 3, 0}, {2, 3, 0}, 15);
  EXPECT_TRUE(path.Step(1.0f / 60));
  EXPECT_FALSE(std::isnan(path.position().x));
  EXPECT_FALSE(path.Step(1.0f / 60));
}

TEST_F(PlayTest, ClearedPiecesFlyToTheGoalBarAndCountAtLaunch) {
  Start(Level().Spawners({}).ColourGoal(1, 5).Board({
      "# 2 3 4",
      "2 1 1 5",
      "3 4 5 1",
  }));
  h.Swap(2, 3, SwapDir::Up);
  auto* goalBar = engine::GameObject::FindObjectOfType<game::UITarget>(true);
  ASSERT_NE(goalBar, nullptr);
  auto shown = [goalBar] { return goalBar->dictTargetText[0]->text; };
  engine::Engine::AdvanceUntil([this] { return !B().listFlyingCollectableItem.empty(); }, 2);
  EXPECT_EQ(B().listFlyingCollectableItem.size(), 3u);
  EXPECT_EQ(Amount(B(), GameTargetType::Cookie), 2) << "counted when the sprites leave";
  EXPECT_EQ(shown(), "5") << "the counter is redrawn when they land";
  B().checkMissionResultTimer = 1.5f;
  engine::Engine::AdvanceUntil([this] { return B().listFlyingCollectableItem.empty(); }, 3);
  EXPECT_EQ(shown(), "2");
  EXPECT_LT(B().checkMissionResultTimer, 0.1f) << "a landing postpones the next win-or-failure check";
  ASSERT_TRUE(h.Settle(10));
}

struct CountCase {
  const char* name;
  Picture board;  // the piece at (1,1) is destroyed
  std::vector<std::pair<std::string, int>> goals;
  std::vector<int> after;  // every goal's amount afterwards, in list order
  std::vector<int> start;  // amounts to begin with, where the level file cannot say them (0)
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class GoalCountTest : public PlayTest, public testing::WithParamInterface<CountCase> {};

TEST_P(GoalCountTest, DestroyedPieceCountsTowardTheRightGoal) {
  const CountCase& c = GetParam();
  Level level = Level().Spawners({});
  for (auto& [key, amount] : c.goals) level.Goal(key, amount);
  Start(level.Board(c.board));
  for (size_t k = 0; k < c.start.size(); ++k) B().GameTargets()[k].amount = c.start[k];
  game::ToItem(B().GetNode(1, 1)->item.get())->Destroy(true, false);
  ASSERT_TRUE(h.Settle(10));
  std::vector<int> amounts;
  for (auto& g : B().GameTargets()) amounts.push_back(g.amount);
  EXPECT_EQ(amounts, c.after);
}

Picture Around(const std::string& piece) { return {"# 5 6", "6 " + piece + " 5", "5 6 5"}; }

INSTANTIATE_TEST_SUITE_P(
    Goals, GoalCountTest,
    testing::Values(
        // A piece that meets two goals counts toward the last one in the list only.
        CountCase{"BombOfAColourGoesToTheBombGoal", Around("*2"), {{"target_s1", 4}, {"target_bomb", 2}}, {4, 1}, {}},
        // ... unless that one is met: an open goal takes it first.
        CountCase{"MetGoalLeavesItToTheOpenOne", Around("*2"), {{"target_s1", 4}, {"target_bomb", 1}}, {3, 0}, {4, 0}},
        CountCase{"RowBreakerIsALine", Around("-3"), {{"target_line", 2}}, {1}, {}},
        CountCase{"RainbowIsSame", Around("@"), {{"target_same", 2}}, {1}, {}},
        CountCase{"EggCountsForItsColour", Around("E4"), {{"target_s3", 2}}, {1}, {}},
        // A stone counts when its last layer goes; the layer it leaves is a new piece.
        CountCase{"StoneLayerLostCountsNothing", Around("S2"), {{"target_stone_0", 2}}, {2}, {}},
        CountCase{"LastStoneLayerCounts", Around("S1"), {{"target_stone_0", 2}}, {1}, {}},
        // A chocolate counts once, when its last layer goes.
        CountCase{"TwoLayerChocolateHitOnceCountsNothing", Around("H2"), {{"target_chocolate", 2}}, {2}, {}},
        CountCase{"ColourGoalAtZeroStaysAtZero", Around("2"), {{"target_s0", 3}, {"target_s1", 1}}, {3, 0}, {3, 0}}),
    [](const testing::TestParamInfo<CountCase>& i) { return std::string(i.param.name); });

TEST_F(PlayTest, SweepOverJellyLocksAndOilCountsEachOverlayThatGoes) {
  Start(Level()
            .Spawners({})
            .ColourGoal(6, 99)
            .Goal("target_lock_auto")
            .Goal("target_oil_auto")
            .CleanJelly()
            .Board({
                "# S1 S1 S1 S1 S1",
                "-2 3j 4l 5o 6j 1l",
                "2 3 4 5 3 1",
            }));
  ASSERT_EQ(Amount(B(), GameTargetType::Jelly), 2);
  ASSERT_EQ(Amount(B(), GameTargetType::Lock), 2);
  ASSERT_EQ(Amount(B(), GameTargetType::Oil), 1);
  // Two taps within 0.39 s set the breaker off whatever stands beside it.
  h.Tap(1, 0);
  h.Tap(1, 0);
  ASSERT_TRUE(h.Settle(10));
  // Jelly goes with the pieces on it; a lock or oil takes the hit and its piece stays.
  ExpectRows({
      "# S1 S1 S1 S1 S1",
      ". . 4 5 . 1",
      "2 3 4 5 3 1",
  });
  EXPECT_EQ(Amount(B(), GameTargetType::Jelly), 0);
  EXPECT_EQ(Amount(B(), GameTargetType::Lock), 0);
  EXPECT_EQ(Amount(B(), GameTargetType::Oil), 0);
}

TEST_F(PlayTest, BearIsFreedWithTheLastJellyItCoversAndFliesToItsCounter) {
  Start(Level().Spawners({}).CleanJelly().ColourGoal(6, 99).Bears({"0 0 0", "A 0 0", "0 0 0"}).Board({
      "# 4 5",
      "2j 3j 4",
      "4 5 2",
  }));
  ASSERT_EQ(Amount(B(), GameTargetType::Bear), 1);
  auto& bear = game::LevelLoader::Instance().bearLayerData[3];
  ASSERT_EQ(bear.nodes.size(), 2u) << "an A bear covers one row and two columns";
  game::ToItem(B().GetNode(1, 0)->item.get())->Destroy(true, false);
  h.Wait(0.5f);
  EXPECT_FALSE(bear.cleared) << "one of its cells still has jelly";
  game::ToItem(B().GetNode(1, 1)->item.get())->Destroy(true, false);
  engine::Engine::AdvanceUntil([&bear] { return bear.cleared; }, 2);
  EXPECT_EQ(B().collectingItemGoList.size(), 1u);
  engine::Engine::AdvanceUntil([this] { return B().FlyingItem() > 0; }, 2);
  EXPECT_EQ(Amount(B(), GameTargetType::Bear), 1) << "a bear counts when it lands";
  ASSERT_TRUE(h.Settle(10));
  EXPECT_EQ(Amount(B(), GameTargetType::Bear), 0);
  EXPECT_TRUE(B().collectingItemGoList.empty());
}

TEST_F(PlayTest, CollectableAtTheBottomIsTakenAndFliesButNotUnderALock) {
  Start(Level().Spawners({}).Goal("target_s12", 2).Board({
      "# 4 5",
      "2 3 4",
      "X1 5 X1l",
  }));
  ASSERT_TRUE(h.Settle(10));
  // The free one is taken within 0.6 s; the locked one stays and is not counted again and again.
  h.Wait(3);
  EXPECT_EQ(Amount(B(), GameTargetType::Cat), 1);
  ExpectRows({
      "# . 5",
      "4 3 4",
      "2 5 X1l",
  });
}

TEST_F(PlayTest, ASwapThatMakesAFourChargesTheMeterOnce) {
  Start(Level().Spawners({}).Board({
      "# 2 3 4 5",
      "1 1 2 1 3",
      "4 5 1 6 2",
  }));
  h.Swap(2, 2, SwapDir::Up);
  ASSERT_TRUE(h.Settle(10));
  EXPECT_EQ(B().chargePoint, 16) << "4 x 4, when the swap marks the group, not again when it clears";
  EXPECT_EQ(B().score, 16);
}

}  // namespace
}  // namespace playtest
