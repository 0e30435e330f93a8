// Building from a level with every layer, bars that refuse a swap, and the clock of a timed
// level.
#include "engine/Messenger.h"
#include "tests/board/PlayFixture.h"

#include "level/LevelLoader.h"
#include "engine/Time.h"
#include "level/Overlays.h"

namespace playtest {
namespace {

using game::SwapDir;

std::string LevelFixture(const std::string& name) {
  auto text = engine::FileSystem::ReadFile(std::string(MATCH3_TEST_DATA) + "/level/levels/" + name);
  EXPECT_TRUE(text) << name;
  return text.value_or("");
}

TEST_F(PlayTest, EveryLayerIsLaidOnItsCell) {
  game::PlayOptions o;
  o.level = kLevel;
  o.levelText = LevelFixture("every_layer");
  o.seed = 3;
  ASSERT_TRUE(h.Open(o)) << h.error();
  game::Board& b = B();
  const game::LevelLoader& level = game::LevelLoader::Instance();
  ASSERT_EQ(b.nodes.size(), 100u);
  auto cells = h.BoardJson()["cells"];
  for (size_t k = 0; k < 100; ++k) {
    game::Node* n = b.nodes[k];
    SCOPED_TRACE("cell " + std::to_string(k));
    EXPECT_EQ(cells[k]["tile"], static_cast<int>(level.tileLayerData[k]));
    if (n->CanStoreItem() && !level.roadData.empty()) {
      // Jelly is laid where the level puts it, except on the roads, which take it away.
      bool onRoad = false;
      for (auto& road : b.roads)
        for (game::Node* r : road) onRoad = onRoad || r == n;
      const int jelly = k < level.jellyLayerData.size() ? static_cast<int>(level.jellyLayerData[k]) : 0;
      EXPECT_EQ(cells[k]["jelly"], onRoad ? 0 : jelly);
    }
    if (k < level.lockLayerData.size() && n->CanStoreItem()) {
      EXPECT_EQ(cells[k]["lock"], static_cast<int>(level.lockLayerData[k]));
    }
  }
  // Two cells of the oil layer: both hold pieces that take oil.
  EXPECT_EQ(cells[70]["oil"], 1);
  EXPECT_EQ(cells[71]["oil"], 2);
  // Footcloth where the section says.
  EXPECT_EQ(cells[88]["footcloth"], 1);
  EXPECT_EQ(cells[89]["footcloth"], 1);
  EXPECT_EQ(cells[87]["footcloth"], 0);
  // The bars: "3,5,3,6" joins (6,5) and (6,6); "4,8,3,8" joins (5,8) above (6,8).
  EXPECT_TRUE(b.GetNode(6, 5)->rightBar);
  EXPECT_TRUE(b.GetNode(6, 6)->leftBar);
  EXPECT_TRUE(b.GetNode(5, 8)->bottomBar);
  EXPECT_TRUE(b.GetNode(6, 8)->topBar);
  // Portals, two roads and moving oil.
  EXPECT_FALSE(b.fromToNodeDict.empty() && b.dictMultipleNodeFromTo.empty());
  EXPECT_EQ(b.roads.size(), 2u);
  int movingOil = 0, wanted = 0;
  for (game::Node* n : b.nodes) {
    if (n->item && n->item->movableOil) ++movingOil;
    const auto& d = level.itemDetailedInfomation[static_cast<size_t>(n->OrderOnBoard())];
    if (d.movableOil && d.movableOil->layerNumber != 0 && n->item) ++wanted;
  }
  EXPECT_GT(wanted, 0);
  EXPECT_EQ(movingOil, wanted);
  // The level plays on: the level start and its first cascade run without a fault.
  h.Wait(6);
  EXPECT_FALSE(engine::Log::Contains("MissingReferenceError")) << Join(h.TakeLog());
}

TEST_F(PlayTest, BarRefusesTheSwapAcrossIt) {
  std::string text = LevelText("three");
  const std::string at = "[symbol]";
  // A bar between (2,2) and (3,2): the level file writes rows from the bottom.
  text.insert(text.find(at), "[bar]\r\n2,2,1,2\r\n[bar]\r\n");
  game::PlayOptions o;
  o.level = kLevel;
  o.levelText = text;
  o.seed = 5;
  ASSERT_TRUE(h.Open(o)) << h.error();
  ASSERT_TRUE(h.Settle(10));
  ASSERT_TRUE(B().GetNode(2, 2)->bottomBar);
  const auto before = Rows();
  h.Swap(2, 2, SwapDir::Down);
  h.Swap(3, 2, SwapDir::Up);
  ASSERT_TRUE(h.Settle(5));
  EXPECT_EQ(Join(Rows()), Join(before));
  EXPECT_EQ(B().MoveLeft(), 20);
}

TEST_F(PlayTest, TimedLevelRunsOutOfTime) {
  std::string text = LevelText("no_move");
  const std::string moves = "[moves_total]20[moves_total]";
  text.insert(text.find(moves) + moves.size(), "\r\n[time_total]3[time_total]");
  game::PlayOptions o;
  o.level = kLevel;
  o.levelText = text;
  ASSERT_TRUE(h.Open(o)) << h.error();
  int refreshes = 0;
  engine::Messenger::AddListener("UI_Refresh", this, [&] { ++refreshes; });
  EXPECT_TRUE(B().timeMode);
  EXPECT_EQ(B().TimeLeft(), 3);
  h.Wait(1.02f);
  EXPECT_EQ(B().TimeLeft(), 2) << "the first tick comes 1 s after the first frame";
  h.Wait(2);
  EXPECT_EQ(B().TimeLeft(), 0);
  EXPECT_EQ(B().state, game::GameState::GameFailed);
  EXPECT_TRUE(B().stopTimer);
  EXPECT_EQ(refreshes, 3) << "every tick tells the panels";
  h.Wait(2);
  EXPECT_EQ(B().TimeLeft(), 0) << "the stopped clock stays at 0";
  engine::Messenger::RemoveListener("UI_Refresh", this);
  h.Wait(1);
  EXPECT_TRUE(h.IsShown("UIOutOfMove")) << "the out-of-time offer follows its word";
}

TEST_F(PlayTest, ChancePiecesAreRecolouredOutOfEveryLine) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    Clean();
    Open("plain_play", {}, seed);
    EXPECT_TRUE(B().GetMatches(game::FindDirection::None, 3).empty()) << "seed " << seed << "\n" << Join(Rows());
  }
  // Lines of pieces the level placed by colour stay for the first cascade.
  Clean();
  Open("bench_9x9");
  EXPECT_FALSE(B().GetMatches(game::FindDirection::None, 3).empty());
}

}  // namespace
}  // namespace playtest

namespace playtest {
namespace {

struct CheckCase {
  const char* name;
  int moves;
  bool goalsMet;
  bool swapLock;
  game::GameState expected;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class MissionCheckTest : public PlayTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(MissionCheckTest, WinOrFailureAtTheCheck) {
  const CheckCase& c = GetParam();
  Start("three");
  game::Board& b = B();
  b.SetMoveLeft(c.moves);
  if (c.goalsMet)
    for (auto& g : b.GameTargets()) g.amount = 0;
  b.swapLock = c.swapLock;
  b.MissionResultCheck();
  EXPECT_EQ(b.state, c.expected);
  // A second check changes nothing once a sequence took the level.
  b.MissionResultCheck();
  EXPECT_EQ(b.state, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, MissionCheckTest,
    testing::Values(CheckCase{"MovesLeftGoalsOpen", 5, false, false, game::GameState::WaitUserSwap},
                    // With moves left the win does not wait for a running cascade.
                    CheckCase{"MovesLeftGoalsMet", 5, true, true, game::GameState::BonusTime},
                    CheckCase{"NoMovesGoalsOpen", 0, false, false, game::GameState::GameFailed},
                    CheckCase{"NoMovesGoalsMet", 0, true, false, game::GameState::BonusTime},
                    // A cascade between its passes is quiet for a frame; it may still meet the goals.
                    CheckCase{"NoMovesCascadeRunning", 0, false, true, game::GameState::WaitUserSwap}),
    [](const testing::TestParamInfo<CheckCase>& i) { return std::string(i.param.name); });

TEST_F(PlayTest, IdleHintFindsAMoveAfterNineSeconds) {
  Start("three");
  EXPECT_FALSE(B().playingHintAnim);
  h.Wait(9 - engine::Time::time + 0.05f);
  EXPECT_TRUE(B().playingHintAnim);
  ASSERT_EQ(B().hintItems.size(), 3u);
  // The mover first: the colour-1 piece at (2,2) completes the bottom line.
  EXPECT_EQ(B().hintItems[0].get(), B().GetNode(2, 2)->item.get());
}

}  // namespace
}  // namespace playtest
