// Blockers reacting to the pieces destroyed next to them: layers lost, oil and chocolate hit,
// factories producing, butterflies sending their fish, a worn-down cake clearing the board,
// footcloth spreading over a match. No spawners: what is cleared stays empty.
#include "tests/board/PlayFixture.h"

namespace playtest {
namespace {

using game::SwapDir;

// Worn cakes (G2, G1) are only ever read back, so those pictures are compared as they stand.
class BlockerTest : public PlayTest {
 protected:
  // Destroys the piece there the way a cleared group does (or a sweep, without the hits on
  // its neighbours' layers).
  void DestroyAt(int row, int col, bool neighbours = true) {
    game::Item* p = PieceAt(row, col);
    ASSERT_NE(p, nullptr) << "no piece at " << row << "," << col;
    p->Destroy(false, neighbours);
  }
  // Hits far enough apart to count each (a factory takes one hit in 0.2 s).
  void HitApart(game::Item* piece, int hits) {
    for (int k = 0; k < hits; ++k) {
      piece->OnHit();
      h.Wait(0.3f);
    }
  }
  int GoalLeft(game::GameTargetType type) {
    for (const game::GameTarget& g : B().GameTargets())
      if (g.type == type) return g.amount;
    return -1;
  }
};

struct HitCase {
  const char* name;
  Picture board;
  int row, col;
  bool neighbours;
  Picture after;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class NeighbourHitTest : public BlockerTest, public testing::WithParamInterface<HitCase> {};

TEST_P(NeighbourHitTest, DestroyedPieceHitsTheBlockersBesideIt) {
  const HitCase& c = GetParam();
  Start(Level().Spawners({}).Board(c.board));
  DestroyAt(c.row, c.col, c.neighbours);
  ASSERT_TRUE(h.Settle(10));
  ExpectRows(c.after);
}

// The destroyed piece stands in the top row, so nothing falls into its cell.
INSTANTIATE_TEST_SUITE_P(
    Blockers, NeighbourHitTest,
    testing::Values(
        HitCase{"StoneAndCoconutLoseOneLayerEach", {"S2 1 K2 #", "2 3 4 5"}, 0, 1, true, {"S1 . K1 #", "2 3 4 5"}},
        HitCase{"LastLayersGo", {"S1 1 K1 #", "M1 3 4 5"}, 0, 1, true, {". . . #", "M1 3 4 5"}},
        HitCase{"MoveStaticStoneLosesALayer", {"M3 1 # 2", "2 3 4 5"}, 0, 1, true, {"M2 . # 2", "2 3 4 5"}},
        // Blockers never hit their own kind.
        HitCase{"StoneSparesStones", {"S1 S2 # 1", "2 3 4 5"}, 0, 0, true, {". S2 # 1", "2 3 4 5"}},
        HitCase{"CoconutSparesCoconuts", {"K1 K2 # 1", "2 3 4 5"}, 0, 0, true, {". K2 # 1", "2 3 4 5"}},
        // A sweep's hit spares the layered blockers but still reaches chocolate and oil.
        HitCase{"WithoutNeighbourHitsOnlyChocolateAndOil", {"S2 1 H1 #", "2 3o 4 5"}, 0, 1, false,
                {"S2 . . #", "2 3 4 5"}},
        HitCase{"TwoLayerChocolateLosesOne", {"H2 1 # 2", "2 3 4 5"}, 0, 1, true, {"H1 . # 2", "2 3 4 5"}},
        // The oil over the piece below takes the hit; the piece stays.
        HitCase{"OilBelowIsHit", {"# 1 2 3", "4 5o2 6 4"}, 0, 1, true, {"# . 2 3", "4 5o 6 4"}},
        HitCase{"FireflyBoxCountsTheHit", {"Y2 1 # 2", "2 3 4 5"}, 0, 1, true, {"Y1 . # 2", "2 3 4 5"}}),
    [](const testing::TestParamInfo<HitCase>& i) { return std::string(i.param.name); });

TEST_F(BlockerTest, CollectedCatHitsChocolateButNotStones) {
  // A cat in the bottom row is collected: its destruction reaches chocolate, not stones.
  Start(Level().Spawners({}).Goal("target_s12", 5).Board({"# 2 3", "S1 X1 H1"}));
  ASSERT_TRUE(h.Settle(10));
  ExpectRows({"# . .", "S1 2 3"});
}

TEST_F(BlockerTest, ChocolateDestroyedBesideAPieceIsRemembered) {
  Start(Level().Spawners({}).Board({"H1 1 # 2", "H1 3 4 5"}));
  EXPECT_FALSE(B().destroyedChocolate);
  DestroyAt(1, 1);
  ASSERT_TRUE(h.Settle(10));
  EXPECT_TRUE(B().destroyedChocolate);
  ExpectRows({"H1 1 # 2", ". . 4 5"});
}

TEST_F(BlockerTest, FactoryProducesOnEveryThirdHit) {
  // Four plain pieces of other colours: every product lands on one of them.
  Start(Level().Spawners({}).Board({"F1 2 S1 3", "S1 S1 # S1", "4 S1 5 S1"}));
  game::Item* factory = PieceAt(0, 0);
  HitApart(factory, 2);
  ASSERT_TRUE(h.Settle(5));
  ExpectRows({"F1 2 S1 3", "S1 S1 # S1", "4 S1 5 S1"});
  factory->OnHit();
  EXPECT_TRUE(factory->inProducing);
  ASSERT_TRUE(h.Settle(5));
  ExpectRows({"F1 1 S1 1", "S1 S1 # S1", "1 S1 1 S1"});
  EXPECT_FALSE(factory->inProducing);
  EXPECT_EQ(B().FlyingItem(), 0);
}

TEST_F(BlockerTest, FactoryCountsHitsCloseTogetherOnce) {
  Start(Level().Spawners({}).Board({"F1 2 # 3", "4 5 6 2"}));
  game::Item* factory = PieceAt(0, 0);
  for (int hit = 0; hit < 3; ++hit) factory->OnHit();  // one frame: one hit
  h.Wait(0.3f);
  factory->OnHit();
  ASSERT_TRUE(h.Settle(5));
  ExpectRows({"F1 2 # 3", "4 5 6 2"});
}

TEST_F(BlockerTest, FactoryWithNothingToChangeIsReadyAtOnce) {
  Start(Level().Spawners({}).Board({"F1 1 # 1", "1 S1 1 K1"}));
  game::Item* factory = PieceAt(0, 0);
  HitApart(factory, 3);
  ASSERT_TRUE(h.Settle(5));
  EXPECT_FALSE(factory->inProducing);
  ExpectRows({"F1 1 # 1", "1 S1 1 K1"});
}

TEST_F(BlockerTest, ProductWhoseTargetWentMakesAFreshPiece) {
  Start(Level().Spawners({}).Board({"F1 S1 # #", "S1 S1 # 2"}));
  game::Item* factory = PieceAt(0, 0);
  HitApart(factory, 3);
  // The product is on its way (0.9 s) to the one plain piece; the piece goes meanwhile.
  ASSERT_EQ(B().factoryProduceNodeList.size(), 1u);
  DestroyAt(1, 3);
  ASSERT_TRUE(h.Settle(5));
  ExpectRows({"F1 S1 # #", "S1 S1 # 1"});
}

TEST_F(BlockerTest, ButterflySendsAFishToEachOfTwoPieces) {
  // Rainbows are never a fish's target.
  Start(Level().Spawners({}).Board({"B1 2 #", "@ 3 @"}));
  DestroyAt(0, 0);
  ASSERT_TRUE(h.Settle(10));
  ExpectRows({". . #", "@ . @"});
}

TEST_F(BlockerTest, NoPieceIsTheTargetOfTwoFish) {
  // Five pieces for two butterflies: three fish and two, one for each piece.
  Start(Level().Spawners({}).Board({"B1 B2 2 3", "4 5 6 #"}));
  DestroyAt(0, 0);
  DestroyAt(0, 1);
  ASSERT_TRUE(h.Settle(10));
  ExpectRows({". . . .", ". . . #"});
}

TEST_F(BlockerTest, HitCakePartLosesALayer) {
  Start(Level().Spawners({}).Board({"# 1 G G", "2 3 G G"}));
  DestroyAt(0, 1);
  ASSERT_TRUE(h.Settle(5));
  EXPECT_EQ(Rows(), (Picture{"# . G2 G3", "2 3 G3 G3"}));
}

TEST_F(BlockerTest, CakeExplodesWhenItsFourthPartIsWornDown) {
  Start(Level().Spawners({}).Board({"G G 1 #", "G G 2 3j"}));
  // Two hits take a part from three layers to one.
  for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {1, 0}}) {
    DestroyAt(r, c);
    h.Wait(0.5f);
    DestroyAt(r, c);
    h.Wait(0.5f);
  }
  ASSERT_TRUE(h.Settle(5));
  EXPECT_EQ(Rows(), (Picture{"G1 G1 1 #", "G1 G3 2 3j"}));
  EXPECT_FALSE(LogHas("CakeExplosion"));
  DestroyAt(1, 1);
  h.Wait(0.5f);
  DestroyAt(1, 1);
  ASSERT_TRUE(h.Settle(10));
  EXPECT_TRUE(LogHas("CakeExplosion"));
  // Everything goes, and the jelly under the cleared pieces with it.
  ExpectRows({". . . #", ". . . ."});
  EXPECT_EQ(B().cakeWaitForDestroyIndex, -1);
}

TEST_F(BlockerTest, SecondCakeWaitsForTheFirstExplosion) {
  Start(Level().Spawners({}).Board({"G G G G #", "G G G G 1"}));
  const std::pair<int, int> cells[8] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}};
  for (auto [r, c] : cells) DestroyAt(r, c);  // every part to two layers
  h.Wait(0.5f);
  for (int k = 0; k < 8; ++k)
    if (k != 3 && k != 7) DestroyAt(cells[k].first, cells[k].second);  // all but one of each to one
  h.Wait(0.5f);
  DestroyAt(1, 1);
  DestroyAt(1, 3);
  h.Wait(1.7f);
  // The first explosion has cleared the board around the second cake, which waits its turn.
  EXPECT_EQ(Rows(), (Picture{". . G1 G1 #", ". . G1 G1 ."}));
  ASSERT_TRUE(h.Settle(10));
  ExpectRows({". . . . #", ". . . . ."});
  int explosions = 0;
  for (auto& l : engine::Log::Lines()) explosions += l.text == "CakeExplosion";
  EXPECT_EQ(explosions, 2);
}

TEST_F(BlockerTest, MatchTouchingFootclothCoversTheGroup) {
  Start(Level().Spawners({}).Board({
      "# 2 3 4 5",
      "1f 1 6 1 2",
      "3 4 1 5 6",
  }));
  const int before = GoalLeft(game::GameTargetType::Footcloth);
  h.Swap(2, 2, SwapDir::Up);
  ASSERT_TRUE(h.Settle(10));
  // Four in a row: the column breaker stays where the swap put its piece.
  ExpectRows({
      "# . 3 . 5",
      ".f 2f |1f 4f 2",
      "3 4 6 5 6",
  });
  EXPECT_EQ(GoalLeft(game::GameTargetType::Footcloth), before - 3);
}

}  // namespace
}  // namespace playtest
