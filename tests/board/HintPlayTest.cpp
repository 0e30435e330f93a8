// The move search on the board, the idle hint that shakes a move, and the reshuffle of a board
// that holds no move.
#include "engine/Animator.h"
#include "engine/Time.h"
#include "tests/board/PlayFixture.h"

namespace playtest {
namespace {

using game::GameState;
using game::SwapDir;

// Its one move is on the border: the 2 in the top-right corner into the 6 beside it, under
// the two 2s of the fourth column.
const Picture kBorderMove{
    "4 5 3 6 2",
    "4 4 3 2 6",
    "1 1 6 2 5",
    "5 5 6 4 3",
    "1 3 3 4 1",
};

struct SearchCase {
  const char* name;
  Level level;
  std::vector<At> hint;  // empty: no move
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class SearchTest : public PlayTest, public testing::WithParamInterface<SearchCase> {};

TEST_P(SearchTest, SearchFindsTheMoveAPlayerCouldMake) {
  const SearchCase& c = GetParam();
  Open(c.level);
  EXPECT_EQ(B().HasPossibleMove(), !c.hint.empty());
  std::vector<game::ItemBase*> want;
  for (const At& a : c.hint) want.push_back(B().GetNode(a.row, a.col)->item.get());
  std::vector<game::ItemBase*> got;
  for (auto& r : B().hintItems) got.push_back(r.get());
  EXPECT_EQ(got, want);
}

Picture With(Picture rows, int r, const std::string& line) {
  rows[static_cast<size_t>(r)] = line;
  return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SearchTest,
    testing::Values(
        SearchCase{"OnlyMoveOnTheBorder", Level().Board(kBorderMove), {{0, 4}, {1, 3}, {2, 3}}},
        // A bar closes the swap; bars elsewhere do not stop the line.
        SearchCase{"BarOnTheSwappedEdge", Level().Bar({0, 3}, {0, 4}).Board(kBorderMove), {}},
        SearchCase{"BarAcrossTheLine", Level().Bar({0, 3}, {1, 3}).Board(kBorderMove), {{0, 4}, {1, 3}, {2, 3}}},
        SearchCase{"MoverUnderMovingOil", Level().Board(With(kBorderMove, 0, "4 5 3 6 2m")), {}},
        // A move-static stone is never swapped: no move through it.
        SearchCase{"ThroughAMoveStaticStone", Level().Board(With(kBorderMove, 0, "4 5 3 M1 2")), {}},
        // Locked pieces still match: the free 3 below completes the line of the four around X.
        SearchCase{"LockedNeighboursAndOneFreeBelow", Level().Board({"# 3l 4", "3l 1 3l", "5 3 6"}),
                   {{1, 0}, {1, 2}, {2, 1}}},
        SearchCase{"RainbowBesideStonesOnly", Level().Board({"@ S1 #", "S1 2 3"}), {}},
        SearchCase{"RainbowAndItsPartner", Level().Board({"@ 2 #", "S1 3 4"}), {{0, 0}, {0, 1}}},
        SearchCase{"BreakerUnderALock", Level().Board({"|2l 3 #", "4 5 6"}), {}},
        SearchCase{"FreeBreakerAlone", Level().Board({"|2 3 #", "4 5 6"}), {{0, 0}}},
        SearchCase{"VerticalLineOfColourSix", Level().Board({"# 6 1", "2 6 3", "6 1 2"}), {{2, 0}, {1, 1}, {0, 1}}}),
    [](const testing::TestParamInfo<SearchCase>& i) { return std::string(i.param.name); });

// ---- the idle hint

std::string StateOf(game::ItemBase* p) { return p && p->m_Animator ? p->m_Animator->currentStateName() : ""; }

TEST_F(PlayTest, IdleBoardShakesAMoveAfterNineSecondsUntilADrag) {
  Start(Level().Board(kBorderMove));
  h.Wait(9 - engine::Time::time + 0.05f);
  ASSERT_EQ(B().hintItems.size(), 3u);
  EXPECT_TRUE(B().playingHintAnim);
  h.Wait(0.05f);
  std::vector<game::ItemBase*> shaking;
  for (auto& r : B().hintItems) {
    EXPECT_EQ(StateOf(r.get()), "HintShake");
    shaking.push_back(r.get());
  }
  // The drag that makes the move stops the shaking, and the hint is due again 9 s later.
  h.Swap(0, 4, SwapDir::Left);
  EXPECT_FALSE(B().playingHintAnim);
  EXPECT_NEAR(B().nextHintTime, engine::Time::time + 9, 0.1f);
  for (game::ItemBase* p : shaking) EXPECT_TRUE(!p->IsAlive() || StateOf(p) != "HintShake");
}

// ---- the reshuffle

class ReshuffleTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    reshuffle = true;
  }
  int Count(game::ItemType t) { return B().GetItemCountInBoard(t); }
  int ShuffleWords() { return LogCount("ShowWord: Textures/word/word_shuffing"); }
};

TEST_F(ReshuffleTest, BoardWithoutAMoveIsReshuffledWithItsWord) {
  // The coconut and the egg stay; plain pieces and the butterfly are dealt anew. The level
  // start's turn end finds no move and reshuffles a second later.
  Open(Level().Spawners({}).Board({"K1 1 E2 #", "2 3 4 B5"}));
  h.Wait(5.5f);
  EXPECT_EQ(ShuffleWords(), 1);
  EXPECT_TRUE(LogHas("PlaySound: Sound/word_shuffling"));
  const Picture rows = Rows();
  EXPECT_EQ(rows[0].substr(0, 2), "K1");
  EXPECT_EQ(rows[0].substr(5, 2), "E2");
  EXPECT_EQ(Count(game::ItemType::Butterfly5), 0);
  EXPECT_EQ(B().state, GameState::WaitUserSwap);
  EXPECT_EQ(Count(game::ItemType::Cookie1BombBreaker), 0) << "the first reshuffle plants no bomb";
}

TEST_F(ReshuffleTest, SecondReshuffleSoonAfterPlantsABombOnAPlainPiece) {
  // Two plain pieces can never line up: the next no-move check reshuffles again within 10 s.
  Start(Level().Spawners({}).Board({"S1 1 2 #", "S1 S1 S1 S1"}));
  ASSERT_TRUE(h.Settle(20));
  EXPECT_EQ(ShuffleWords(), 2);
  EXPECT_EQ(Count(game::ItemType::Cookie1BombBreaker), 1);
  EXPECT_EQ(Rows()[1], "S1 S1 S1 S1") << "never on a blocker";
  EXPECT_TRUE(B().HasPossibleMove()) << "the bomb is a move";
}

TEST_F(ReshuffleTest, BoardWithNothingToReshuffleIsLeftAlone) {
  Start(Level().Spawners({}).Board({"S1 S2 #", "K1 S1 S1"}));
  h.Wait(8);
  EXPECT_EQ(ShuffleWords(), 0);
  EXPECT_TRUE(LogHas("No move and nothing to reshuffle: the board stays as it is"));
  EXPECT_EQ(B().state, GameState::WaitUserSwap);
}

TEST_F(ReshuffleTest, LevelLostDuringAReshuffleStaysLost) {
  // The clock runs out while the pieces are dealt anew.
  Open(Level().Spawners({}).Time(4).Board({"S1 1 2 #", "S1 S1 S1 S1"}));
  h.Wait(6);
  EXPECT_EQ(ShuffleWords(), 1);
  EXPECT_EQ(B().state, GameState::GameFailed);
}

}  // namespace
}  // namespace playtest
