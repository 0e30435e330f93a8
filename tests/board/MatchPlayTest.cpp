// A literal board in, a move, a literal board out: lines, special pieces, cascades and the
// swaps that do not stand. The levels have no spawners, so cleared cells stay empty.
#include "tests/board/PlayFixture.h"
#include "ui/UITipWord.h"

namespace playtest {
namespace {

using game::SwapDir;

TEST_F(PlayTest, BoardIsBuiltAsTheLevelFileSays) {
  Open("three");
  ExpectFileRows({"3 4 5 3 4", "4 5 3 4 5", "5 3 0 5 3", "0 0 5 3 4", "4 5 3 4 5"});
  auto board = h.BoardJson();
  EXPECT_EQ(board["rows"], 5);
  EXPECT_EQ(board["columns"], 5);
  ASSERT_EQ(board["cells"].size(), 25u);
  EXPECT_EQ(board["cells"][0]["tile"], 4) << "index 0 is even: a dark tile";
  EXPECT_EQ(board["cells"][1]["tile"], 3);
  EXPECT_EQ(board["cells"][0]["type"], static_cast<int>(game::ItemType::Cookie4));
  EXPECT_EQ(board["cells"][0]["color"], 4);
  // The grid is centred on the board: the middle cell sits at its origin.
  game::Node* mid = B().GetNode(2, 2);
  EXPECT_NEAR(mid->transform->localPosition().x, 0, 1e-5f);
  EXPECT_NEAR(mid->transform->localPosition().y, 0, 1e-5f);
  EXPECT_NEAR(B().GetNode(0, 0)->transform->localPosition().y, 4, 1e-5f) << "row 0 is the top";
}

struct SwapCase {
  const char* level;
  int row, col;
  SwapDir dir;
  std::vector<std::string> after;
  int score;
};

void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.level; }

class LineTest : public PlayTest, public testing::WithParamInterface<SwapCase> {};

TEST_P(LineTest, SwapClearsTheLineAndLeavesItsSpecialPiece) {
  const SwapCase& c = GetParam();
  Start(c.level);
  h.Swap(c.row, c.col, c.dir);
  ASSERT_TRUE(h.Settle(20));
  ExpectFileRows(c.after);
  EXPECT_EQ(B().MoveLeft(), 19);
  EXPECT_EQ(B().score, c.score);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineTest,
    testing::Values(
        SwapCase{"three", 2, 2, SwapDir::Down, {". . . 3 4", "3 4 5 4 5", "4 5 3 5 3", "5 3 5 3 4", "4 5 3 4 5"}, 9},
        // Four along a row leaves a column breaker where the swap put the piece.
        SwapCase{"four", 2, 2, SwapDir::Down, {". . 5 . 4", "3 4 3 3 5", "4 5 5 4 3", "5 3 |0 5 4", "4 5 3 4 5"}, 16},
        // Four along a column leaves a row breaker; it falls into the cleared cell below it,
        // and with nothing above the column the pieces beside it slide in.
        SwapCase{"four_column", 2, 1, SwapDir::Left, {". . . 3 4", "4 5 3 4 5", "3 3 4 5 3", "3 -0 5 3 4", "4 5 3 4 5"}, 16},
        SwapCase{"five", 2, 2, SwapDir::Down, {". . 5 . .", "3 4 3 3 4", "4 5 5 4 5", "5 3 @ 5 3", "4 5 3 4 5"}, 25},
        // L and T: a bomb breaker of the group's colour at the crossing.
        SwapCase{"l_shape", 4, 0, SwapDir::Up, {". . . 3 4", ". 4 5 4 5", "3 5 3 5 3", "*0 3 4 3 4", "5 5 3 4 5"}, 25},
        SwapCase{"t_shape", 4, 1, SwapDir::Up, {". . . 3 4", "3 . 5 4 5", "4 4 3 5 3", "5 *0 4 3 4", "4 5 3 4 5"}, 25},
        // The pieces that fall line up again: a second pass clears them.
        SwapCase{"cascade", 2, 2, SwapDir::Down, {". . . 3 4", ". . 5 4 5", ". 5 3 5 3", "4 3 5 3 4", "3 5 3 4 5"}, 18}),
    [](const testing::TestParamInfo<SwapCase>& i) { return std::string(i.param.level); });

TEST_F(PlayTest, ComboOfOneShowsNoWordButStartsTheSpacing) {
  Start("cascade");
  h.Wait(5);  // the spacing counts from game time 0: no word in the first 6 s
  h.Swap(2, 2, SwapDir::Down);
  ASSERT_TRUE(h.Settle(20));
  EXPECT_GT(B().timeLastShowComboWord, 6);
  auto* word = engine::GameObject::FindObjectOfType<game::UITipWord>(true);
  ASSERT_NE(word, nullptr);
  EXPECT_FALSE(word->imageWord->sprite) << "no word was shown";
  EXPECT_TRUE(LogHas("PlaySound: Sound/sound_combo1")) << "the second pass plays the first combo sound";
}

TEST_F(PlayTest, BombInAFiveStillLeavesTheRainbow) {
  // The level's own line of five, with a bomb breaker of its colour in the middle: the first
  // cascade picks the middle piece for the rainbow, and the bomb taken into the group must not
  // turn that rainbow into a second bomb.
  Open("five_with_bomb");
  ASSERT_TRUE(B().GetNode(4, 2)->item->IsBombBreaker());
  ASSERT_TRUE(h.Settle(20));
  game::ItemBase* p = B().GetNode(4, 2)->item.get();
  ASSERT_NE(p, nullptr) << Join(Rows());
  EXPECT_TRUE(p->IsCookieRainbow()) << Join(Rows());
}

TEST_F(PlayTest, SwapWithoutALineGoesBackAndCostsNothing) {
  Start("three");
  const auto before = Rows();
  engine::Log::Clear();
  h.Swap(0, 0, SwapDir::Right);
  ASSERT_TRUE(h.Settle(5));
  EXPECT_EQ(Join(Rows()), Join(before));
  EXPECT_EQ(B().MoveLeft(), 20);
  EXPECT_EQ(B().score, 0);
  EXPECT_TRUE(LogHas("PlaySound: Sound/sound_no_swap"));
  // Both pieces are back on their own cells, not merely drawn there.
  game::Node* n = B().GetNode(0, 0);
  EXPECT_NEAR(n->item->transform->position().x, n->transform->position().x, 1e-4f);
}

TEST_F(PlayTest, RefusedSwaps) {
  Start("portal");
  const auto before = Rows();
  h.Swap(0, 0, SwapDir::Up);     // off the grid
  h.Swap(0, 1, SwapDir::Down);   // onto the hole
  h.Swap(7, 7, SwapDir::Left);   // no cell there at all
  h.Swap(-1, 0, SwapDir::Down);  // nor here
  ASSERT_TRUE(h.Settle(5));
  EXPECT_EQ(Join(Rows()), Join(before));
  EXPECT_EQ(B().MoveLeft(), 20);
}

TEST_F(PlayTest, BoardWithoutAMoveTakesNoSwap) {
  Start("no_move");
  EXPECT_FALSE(B().HasPossibleMove());
  h.Swap(2, 2, SwapDir::Right);
  h.Swap(1, 1, SwapDir::Down);
  ASSERT_TRUE(h.Settle(5));
  ExpectFileRows({"3 4 5 3 4", "4 5 3 4 5", "5 3 4 5 3", "3 4 5 3 4", "4 5 3 4 5"});
  EXPECT_EQ(B().MoveLeft(), 20);
}

TEST_F(PlayTest, PiecesSlideDiagonallyUnderAHole) {
  Start("diagonal");
  h.Swap(3, 0, SwapDir::Right);
  ASSERT_TRUE(h.Settle(20));
  // Column 1 lies under a hole: nothing can fall into it straight, so the pieces beside it
  // slide in from above-left and above-right until no piece is left above an empty cell.
  ExpectFileRows({". # .", "3 . 4", "4 5 3", "3 5 4"});
  EXPECT_EQ(B().score, 9);
}

TEST_F(PlayTest, PiecesFallThroughAPortal) {
  Start("portal");
  h.Swap(4, 0, SwapDir::Right);
  ASSERT_TRUE(h.Settle(20));
  // The piece above the hole went through the portal to the bottom; with the entrance empty
  // the column has nothing above it, so the neighbours slide in.
  ExpectFileRows({". . .", "3 # 4", "5 5 3", "4 4 5", "3 1 4"});
}

// The exit lies straight above the entrance: a piece that took the portal would fall back
// onto the entrance and go round for ever. It stays on the entrance instead; with two pieces
// in the column, each would find the way back barred by the other and they would take turns.
TEST_F(PlayTest, APieceDoesNotGoRoundThroughAPortalThatLeadsBackToItsEntrance) {
  struct Case {
    const char* name;
    Picture board, after;
  };
  const Case cases[] = {
      {"one piece", {"# 1 #", "# . #", "# . #", "# 4 #"}, {"# . #", "# . #", "# 1 #", "# 4 #"}},
      {"two pieces", {"# 1 #", "# 2 #", "# . #", "# 4 #"}, {"# . #", "# 1 #", "# 2 #", "# 4 #"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(Level().Spawners({}).Portal({0, 1}, {2, 1}).Board(c.board));
    ASSERT_TRUE(h.Settle(10)) << "the board never settled";
    ExpectRows(c.after);
  }
}

}  // namespace
}  // namespace playtest
