// Rainbow pairs, the big cross and the staggered colour sweep, played on small literal boards.
// Spawners({}) keeps cleared cells empty, so the board after shows exactly what went.
#include "board/BoardHelpers.h"
#include "engine/Time.h"
#include "tests/board/PlayFixture.h"

namespace playtest {
namespace {

using game::SwapDir;

// The rainbow at (1,1) swapped with the 2 beside it: four 2s on the board.
const Picture kRainbowAndTwos{
    "# 1 3 4 5",
    "3 @ 2 5 1",
    "2 4 1 3 2",
    "5 2 6 4 3",
};

TEST_F(PlayTest, RainbowWithAPlainPieceClearsItsColourAfterTheTrails) {
  Start(Level().Spawners({}).Board(kRainbowAndTwos));
  h.Swap(1, 1, SwapDir::Right);
  h.Wait(0.25f);
  EXPECT_TRUE(B().inRainbowDestroy);
  ASSERT_TRUE(h.Settle(20));
  // The four 2s and the rainbow go; what stood above them falls.
  ExpectRows({
      "# . . 4 .",
      ". . 3 5 5",
      "3 1 1 3 1",
      "5 4 6 4 3",
  });
  EXPECT_EQ(B().MoveLeft(), 19);
  EXPECT_FALSE(B().inRainbowDestroy);
  EXPECT_EQ(LogCount("PlaySound: Sound/sound_rainbow_fly"), 2) << "with the 1st and the 3rd of four trails";
  EXPECT_EQ(LogCount("PlaySound: Sound/sound_tool_same_blast_2"), 1);
}

// The win check may start the bonus phase while a rainbow's trails still fly. The struck
// pieces (a breaker among them, which the bonus phase fires) must still go with the blast, or
// the bonus phase waits for that breaker for ever.
TEST_F(PlayTest, ABonusPhaseThatBeginsDuringTheTrailsStillEndsInTheWin) {
  Start(Level().Spawners({}).ColourGoal(3, 5).Board({
      "# 1 3 4 5",
      "3 @ 2 5 1",
      "|2 4 1 3 2",
      "5 2 6 4 3",
  }));
  engine::Ref<game::ItemBase> breaker(B().GetNode(2, 0)->item.get());
  h.Swap(1, 1, SwapDir::Right);
  engine::Engine::AdvanceUntil([this] { return !B().dictEffectItem.empty(); }, 2);
  ASSERT_TRUE(B().inRainbowDestroy);
  for (auto& g : B().GameTargets()) g.amount = 0;
  ASSERT_TRUE(engine::Engine::AdvanceUntil([this] {
    B().MissionResultCheck();
    return B().state == game::GameState::BonusTime;
  }, 1));
  ASSERT_TRUE(B().inRainbowDestroy) << "the bonus phase began after the blast: the case is not shown";
  EXPECT_TRUE(engine::Engine::AdvanceUntil([this] { return B().state == game::GameState::GameWin; }, 60));
  EXPECT_FALSE(breaker) << "the struck breaker stayed on the board";
}

// Steps frame by frame until the piece at each cell has started to go (or is gone): the game
// time at which each did, in the order of the cells.
std::vector<float> TimesTheyGo(game::Board& b, const std::vector<At>& cells, float limit) {
  std::vector<engine::Ref<game::ItemBase>> pieces;
  for (const At& c : cells) pieces.emplace_back(b.GetNode(c.row, c.col)->item.get());
  std::vector<float> at(cells.size(), -1);
  const float end = engine::Time::time + limit;
  while (engine::Time::time < end) {
    bool all = true;
    for (size_t k = 0; k < pieces.size(); ++k) {
      if (at[k] < 0 && (!pieces[k] || pieces[k]->destroying)) at[k] = engine::Time::time;
      all = all && at[k] >= 0;
    }
    if (all) break;
    engine::Engine::Step();
  }
  return at;
}

TEST_F(PlayTest, RainbowTargetsAreStruckInTurnAndGoTogetherWithTheBlast) {
  Start(Level().Spawners({}).Board(kRainbowAndTwos));
  h.Swap(1, 1, SwapDir::Right);
  engine::Engine::AdvanceUntil([this] { return B().inRainbowDestroy; }, 1);
  const float opened = engine::Time::time;
  // Struck pieces wear their hit and stay where they are while the trails fly.
  h.Wait(0.35f);
  EXPECT_GE(B().dictEffectItem.size(), 1u);
  const auto times = TimesTheyGo(B(), {{1, 1}, {2, 0}, {2, 4}, {3, 1}, {1, 2}}, 5);
  for (float t : times) EXPECT_FLOAT_EQ(t, times[0]) << "every target and the rainbow go in one frame";
  // Four trails at least 0.08 s apart, the last arriving, then 0.6 s.
  EXPECT_GT(times[0] - opened, 3 * 0.08f + 0.6f);
}

struct BreakerPairCase {
  const char* breaker;  // the partner of the rainbow, of colour 3
};
void PrintTo(const BreakerPairCase& c, std::ostream* os) { *os << c.breaker; }

class RainbowBreakerTest : public PlayTest, public testing::WithParamInterface<BreakerPairCase> {};

TEST_P(RainbowBreakerTest, TurnsItsColourIntoThatBreakerAndSetsThemOffInTurn) {
  const std::string b = GetParam().breaker;
  Start(Level().Spawners({}).Board({
      "# 1 2 4 5 6",
      "1 @ " + b + " 5 2 4",
      "5 6 4 3 1 2",
      "3 2 5 1 6 4",
      "4 1 2 6 5 1",
  }));
  h.Swap(1, 1, SwapDir::Right);
  // Just before the rainbow's blast every piece of colour 3 has become the partner's kind.
  engine::Engine::AdvanceUntil([this] {
    game::ItemBase* r = B().GetNode(1, 2)->item.get();
    return !r || r->destroying;
  }, 5);
  ExpectRows({
      "# 1 2 4 5 6",
      "1 " + b + " @ 5 2 4",
      "5 6 4 " + b + " 1 2",
      b + " 2 5 1 6 4",
      "4 1 2 6 5 1",
  });
  // Then they go off one every 0.09 s.
  auto times = TimesTheyGo(B(), {{1, 1}, {2, 3}, {3, 0}}, 3);
  std::sort(times.begin(), times.end());
  EXPECT_GE(times[1] - times[0], 0.09f - 1e-3f);
  EXPECT_GE(times[2] - times[1], 0.09f - 1e-3f);
  ASSERT_TRUE(h.Settle(20));
  for (game::ItemBase* p : B().GetListItem()) EXPECT_FALSE(p && p->color == 3) << Join(Rows());
}

INSTANTIATE_TEST_SUITE_P(Breakers, RainbowBreakerTest,
                         testing::Values(BreakerPairCase{"-3"}, BreakerPairCase{"|3"}, BreakerPairCase{"*3"}),
                         [](const testing::TestParamInfo<BreakerPairCase>& i) {
                           return std::string(i.param.breaker[0] == '-' ? "Row" : i.param.breaker[0] == '|' ? "Column" : "Bomb");
                         });

TEST_F(PlayTest, TwoRainbowsClearEverythingInsideTheirGrowingCircle) {
  Start(Level().Spawners({}).Board({
      "# 1 2 3 4",
      "2 @ @ 4 5",
      "3 4 5 D3 6",
      "4 5 6 1 2",
  }));
  h.Swap(1, 1, SwapDir::Right);
  engine::Engine::AdvanceUntil([this] { return B().inBreakerEffect; }, 2);
  ASSERT_TRUE(B().inBreakerEffect) << "the circle runs once both rainbows have gone";
  const int pending = B().pendingSequences;
  B().FindMatches();
  EXPECT_EQ(B().pendingSequences, pending) << "no match pass starts while the circle grows";
  ASSERT_TRUE(h.Settle(20));
  // The hard stone is hit once (the layer it leaves is not hit again); every other piece goes.
  ExpectRows({
      "# . . . .",
      ". . . . .",
      ". . . D2 .",
      ". . . . .",
  });
  EXPECT_TRUE(LogHas("Redius: 6.500000")) << "1.5 x the distance to the middle of this small grid, plus 5";
}

TEST_F(PlayTest, RainbowFiredAloneOnABoardWithoutPlainPiecesBlowsUpAtOnce) {
  Start(Level().Spawners({}).Board({
      "# S1 S1",
      "S1 @ S1",
      "S1 S1 S1",
  }));
  game::ItemBase* rainbow = B().GetNode(1, 1)->item.get();
  B().RainbowWithNothing(rainbow);
  EXPECT_TRUE(rainbow->destroying) << "nothing to strike: the blast comes at once";
  EXPECT_FALSE(B().inRainbowDestroy);
  EXPECT_TRUE(B().swapLock) << "and a match pass follows";
  ASSERT_TRUE(h.Settle(5));
  EXPECT_FALSE(B().inRainbowDestroy);
  EXPECT_EQ(B().GetNode(1, 1)->item.get(), nullptr);
}

// A filler that never lines up three: colour (2 x row + column) mod 6 + 1.
const Picture kFiller7{
    "# 2 3 4 5 6 1",
    "3 4 5 6 1 2 3",
    "5 6 1 2 3 4 5",
    "1 2 3 4 5 6 1",
    "3 4 5 6 1 2 3",
    "5 6 1 2 3 4 5",
    "1 2 3 4 5 6 1",
};

Picture WithCells(Picture p, std::vector<std::pair<At, std::string>> cells) {
  for (auto& [at, token] : cells) {
    auto rows = PictureTokens({p[static_cast<size_t>(at.row)]});
    rows[0][static_cast<size_t>(at.col)] = token;
    std::string line;
    for (auto& t : rows[0]) line += (line.empty() ? "" : " ") + t;
    p[static_cast<size_t>(at.row)] = line;
  }
  return p;
}

// The pieces standing on the board now, to tell later which of them have gone.
class Originals {
 public:
  explicit Originals(game::Board& b) : b_(b) {
    for (int i = 0; i < b.Row(); ++i)
      for (int j = 0; j < b.Column(); ++j) {
        game::Node* n = b.GetNode(i, j);
        pieces_.emplace_back(n ? n->item.get() : nullptr);
      }
  }
  // "x" where the piece that stood there has gone or is going, "." where it stays, "#" where
  // no piece stood.
  Picture Went() const {
    Picture out;
    size_t k = 0;
    for (int i = 0; i < b_.Row(); ++i) {
      std::string line;
      for (int j = 0; j < b_.Column(); ++j, ++k) {
        const game::ItemBase* p = pieces_[k].get();
        const char* mark = pieces_[k].raw() == nullptr ? "#" : (!p || p->destroying) ? "x" : ".";
        line += (j ? " " : "") + std::string(mark);
      }
      out.push_back(line);
    }
    return out;
  }
  // Advances until every piece marked "x" has gone or is going, at most `limit` seconds.
  void AdvanceUntilGone(const Picture& expected, float limit) const {
    engine::Engine::AdvanceUntil([&] {
      Picture now = Went();
      for (size_t i = 0; i < expected.size(); ++i)
        for (size_t c = 0; c < expected[i].size(); ++c)
          if (expected[i][c] == 'x' && now[i][c] != 'x') return false;
      return true;
    }, limit);
  }

 private:
  game::Board& b_;
  std::vector<engine::Ref<game::ItemBase>> pieces_;
};

struct CrossCase {
  const char* name;
  std::vector<std::pair<At, std::string>> cells;  // put on the filler
  At swap;
  SwapDir dir;
  Picture went;  // the pieces gone before the board refills
};
void PrintTo(const CrossCase& c, std::ostream* os) { *os << c.name; }

class BigCrossTest : public PlayTest, public testing::WithParamInterface<CrossCase> {};

// Three columns, then three rows, centred on the cell the dragged piece moved to.
TEST_P(BigCrossTest, SweepsThreeColumnsThenThreeRowsOnTheGrid) {
  const CrossCase& c = GetParam();
  Start(Level().Spawners({}).Board(WithCells(kFiller7, c.cells)));
  Originals before(B());
  h.Swap(c.swap.row, c.swap.col, c.dir);
  before.AdvanceUntilGone(c.went, 3);
  EXPECT_EQ(Join(before.Went()), Join(c.went));
  EXPECT_EQ(LogCount("PlaySound: Sound/sound_tool_bomb_line"), 2);
  ASSERT_TRUE(h.Settle(20));
}

INSTANTIATE_TEST_SUITE_P(
    Cross, BigCrossTest,
    testing::Values(CrossCase{"Middle", {{{3, 3}, "*4"}, {{3, 4}, "-5"}}, {3, 3}, SwapDir::Right,
                              {"# . . x x x .", ". . . x x x .", "x x x x x x x", "x x x x x x x", "x x x x x x x",
                               ". . . x x x .", ". . . x x x ."}},
                    // Lines beyond the grid find no cells.
                    CrossCase{"Corner", {{{0, 0}, "*1"}, {{0, 1}, "|2"}, {{6, 6}, "#"}}, {0, 1}, SwapDir::Left,
                              {"x x x x x x x", "x x x x x x x", "x x . . . . .", "x x . . . . .", "x x . . . . .",
                               "x x . . . . .", "x x . . . . #"}}),
    [](const testing::TestParamInfo<CrossCase>& i) { return std::string(i.param.name); });

TEST_F(PlayTest, SameColourListGoesOneEveryFiveHundredthsAfterATenth) {
  Start(Level().Spawners({}).Board({
      "# 2 1 2 1",
      "2 1 2 1 2",
      "1 2 1 2 1",
  }));
  // Three of the eight 2s are already on their way out: the sweep passes over them.
  for (At a : {At{0, 1}, At{1, 0}, At{1, 2}}) game::ToItem(B().GetNode(a.row, a.col)->item.get())->Destroy(false, false);
  const float called = engine::Time::time;
  game::ToItem(B().GetNode(0, 3)->item.get())->DestroyItemSameColor(2, nullptr);
  auto times = TimesTheyGo(B(), {{0, 3}, {1, 4}, {2, 1}, {2, 3}}, 2);
  std::sort(times.begin(), times.end());
  EXPECT_NEAR(times[0] - called, 0.1f, 1.5f / 60);
  for (size_t k = 1; k < times.size(); ++k) EXPECT_NEAR(times[k] - times[k - 1], 0.05f, 1.5f / 60);
  ASSERT_TRUE(h.Settle(5));
  EXPECT_TRUE(B().sameColorList.empty());
}

TEST_F(PlayTest, RainbowWhoseTargetsAndPartnerGoMeanwhileEndsCleanly) {
  Start(Level().Spawners({}).Board({
      "# 1 2 4 5 6",
      "1 @ -3 5 2 4",
      "5 6 4 3 1 2",
      "3 2 5 1 6 4",
  }));
  h.Swap(1, 1, SwapDir::Right);
  engine::Engine::AdvanceUntil([this] { return B().inRainbowDestroy; }, 1);
  // The partner and a target are taken by something else while the trails fly.
  for (At a : {At{1, 1}, At{2, 3}})
    if (game::ItemBase* p = B().GetNode(a.row, a.col)->item.get()) game::ToItem(p)->Destroy(true, false);
  ASSERT_TRUE(h.Settle(20));
  EXPECT_FALSE(B().inRainbowDestroy);
  for (game::ItemBase* p : B().GetListItem()) EXPECT_FALSE(p && p->color == 3) << Join(Rows());
}

TEST_F(PlayTest, SweepsPassOverCellsWithoutTilesAndPortalsAndStayInsideTheGrid) {
  Start(Level().Spawners({}).Portal({0, 4}, {2, 3}).Board({
      "# 1 2 4 5",
      "3 -4 # 6 1",
      "5 6 4 1 2",
  }));
  h.Tap(1, 1);
  h.Tap(1, 1);
  ASSERT_TRUE(h.Settle(10));
  // The row goes on both sides of the hole; what stood above falls or slides in, and the 1 on
  // the portal's entrance at the bottom comes out at its exit in the top corner.
  ExpectRows({
      "# . . . 1",
      ". 1 # 2 5",
      "5 6 4 4 2",
  });
}

TEST_F(PlayTest, WholeBoardWaveReachesEveryPieceAndHoldsOffMatchPassesMeanwhile) {
  Start(Level().Spawners({}).Board({
      "# 1 2 3 4",
      "2 3 S2 5 6",
      "3 4 5 D2 1",
  }));
  B().DestroyAllItems(game::ToItem(B().GetNode(1, 1)->item.get()));
  engine::Engine::AdvanceUntil([this] { return B().inBreakerEffect; }, 1);
  const int pending = B().pendingSequences;
  B().FindMatches();
  EXPECT_EQ(B().pendingSequences, pending) << "no match pass starts while the wave runs";
  ASSERT_TRUE(h.Settle(10));
  // Blockers lose a layer (the stone once more from a neighbour going beside it).
  ExpectRows({
      "# . . . .",
      ". . . . .",
      ". . . D1 .",
  });
}

TEST_F(PlayTest, AMatchPassWaitingOnACountThatCannotComeDownGivesUpAndSaysSo) {
  Start(Level().Board({"1 1 2", "2 3 1"}));
  B().flyingItem = 1;  // nothing in the air will ever bring it down
  B().FindMatches();
  ASSERT_TRUE(B().swapLock);
  h.Wait(game::kLongestPoll + 0.5f);
  EXPECT_FALSE(B().swapLock) << "the pass went on to its end";
  EXPECT_TRUE(LogHas("cascade: pieces in flight: gave up after 20 s"));
}

TEST_F(PlayTest, SettleWaitsForTheSecondBlastAndEverySweepsClosingPass) {
  Start(Level().Spawners({}).Board({
      "# 1 2 3 4",
      "2 S1 S1 S1 5",
      "3 S1 *2 S1 6",
      "4 S1 S1 S1 1",
      "5 6 1 2 3",
  }));
  h.Tap(2, 2);  // no movable piece beside it: one tap sets it off
  ASSERT_TRUE(h.Settle(20));
  const Picture settled = Rows();
  EXPECT_EQ(B().GetNode(2, 2)->item.get(), nullptr) << "the second blast has been";
  h.Wait(3);
  EXPECT_EQ(Join(Rows()), Join(settled)) << "nothing was still due";
  EXPECT_TRUE(h.Idle());
}

}  // namespace
}  // namespace playtest
