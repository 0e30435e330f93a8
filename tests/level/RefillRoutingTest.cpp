// Refill routing: which cell a falling piece may enter, straight down or diagonally.
#include <gtest/gtest.h>

#include "support/CellFixture.h"

using namespace celltest;

namespace {

struct RefillTest : CellTest {
  // A 4 x 3 board: the source piece at (1, 0) looks at the diagonal target (2, 1), whose own
  // column is (1, 1) and (0, 1) above it.
  void SetUp() override {
    CellTest::SetUp();
    MakeBoard({"___", "___", "___", "___"});
    Put(1, 0, ItemType::Cookie1);
  }
  bool Diagonal() { return At(2, 1)->CanFillDown(At(1, 0)); }
};

TEST_F(RefillTest, StraightDownIntoAnEmptyCellIsAlwaysAllowed) {
  Put(0, 0, ItemType::Cookie2);
  Put(0, 1, ItemType::Cookie2);
  EXPECT_TRUE(At(2, 0)->CanFillDown(At(1, 0)));
  EXPECT_TRUE(At(3, 0)->CanFillDown(At(1, 0)));  // more than one row: not a diagonal move
}

TEST_F(RefillTest, ATargetThatHoldsAPieceOrCannotHoldOneIsRefused) {
  Put(2, 0, ItemType::Cookie2);
  EXPECT_FALSE(At(2, 0)->CanFillDown(At(1, 0)));
  At(2, 1)->type = TileType::None;
  EXPECT_FALSE(Diagonal());
}

struct ColumnCase {
  const char* what;
  void (*prepare)(RefillTest&);
  bool allowed;
};

TEST_F(RefillTest, ADiagonalMoveWaitsForWhatItsOwnColumnStillBrings) {
  const ColumnCase cases[] = {
      {"column empty to the top", [](RefillTest&) {}, true},
      {"plain piece two rows up", [](RefillTest& t) { t.Put(0, 1, ItemType::Cookie3); }, false},
      {"stone two rows up", [](RefillTest& t) { t.Put(0, 1, ItemType::Stone1Layer); }, true},
      {"firefly box above", [](RefillTest& t) { t.Put(0, 1, ItemType::FireflyBox); }, true},
      {"chocolate above (cannot move)", [](RefillTest& t) { t.Put(0, 1, ItemType::Chocolate); }, true},
      {"move-static stone above", [](RefillTest& t) { t.Put(0, 1, ItemType::MoveStaticStone2); }, false},
      {"lock on the cell between",
       [](RefillTest& t) {
         t.Put(0, 1, ItemType::Cookie3);
         t.LayLock(1, 1, LockType::Lock1);
       },
       true},
      {"oil on the cell between",
       [](RefillTest& t) {
         t.Put(0, 1, ItemType::Cookie3);
         t.LayOil(1, 1, OilType::Oil1);
       },
       true},
      {"bar below the cell above",
       [](RefillTest& t) {
         t.Put(0, 1, ItemType::Cookie3);
         t.At(1, 1)->bottomBar = true;
       },
       true},
      {"bar below the target itself",
       [](RefillTest& t) {
         t.Put(0, 1, ItemType::Cookie3);
         t.At(2, 1)->bottomBar = true;
       },
       true},
      {"hole between",
       [](RefillTest& t) {
         t.Put(0, 1, ItemType::Cookie3);
         t.At(1, 1)->type = TileType::None;
       },
       true},
      {"piece right above", [](RefillTest& t) { t.Put(1, 1, ItemType::Egg2); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Reset();
    MakeBoard({"___", "___", "___", "___"});
    Put(1, 0, ItemType::Cookie1);
    c.prepare(*this);
    EXPECT_EQ(Diagonal(), c.allowed);
  }
}

TEST_F(RefillTest, ThroughAPortalTheScanGoesOnAboveItsEntrance) {
  // Column 1 is empty up to (1, 1), a portal exit whose entrance is (0, 2); the column of
  // the entrance is looked at from the entrance itself.
  board->fromToNodeDict = {{At(0, 2), At(1, 1)}};
  EXPECT_TRUE(Diagonal());
  Put(0, 2, ItemType::Cookie3);
  EXPECT_FALSE(Diagonal());
  // The same in a one-to-many level.
  board->fromToNodeDict.clear();
  board->multiFromTo = true;
  board->dictMultipleNodeFromTo = {{At(0, 2), {At(3, 2), At(1, 1)}}};
  EXPECT_FALSE(Diagonal());
  At(0, 2)->item->type = ItemType::Stone1Layer;
  EXPECT_TRUE(Diagonal());
}

TEST_F(RefillTest, APortalCycleEndsAfterAHundredPassesAsAllowed) {
  // Exit (1, 1) leads back to entrance (1, 1) itself: the scan keeps jumping to the same cell.
  board->fromToNodeDict = {{At(1, 1), At(1, 1)}};
  EXPECT_TRUE(Diagonal());
  // Two portals feeding each other's columns.
  board->fromToNodeDict = {{At(2, 2), At(1, 1)}, {At(1, 1), At(1, 2)}};
  EXPECT_TRUE(Diagonal());
}

TEST_F(RefillTest, TheOldFillHelpers) {
  EXPECT_TRUE(At(2, 1)->CanGoThrough());
  At(3, 1)->type = TileType::None;
  EXPECT_FALSE(At(3, 1)->CanGoThrough());
  EXPECT_FALSE(At(2, 1)->CanMove());  // the cell below cannot hold a piece
  EXPECT_TRUE(At(1, 1)->CanMove());
  EXPECT_TRUE(At(3, 0)->CanGenerateNewItem());
  Put(0, 0, ItemType::Stone1Layer);
  EXPECT_FALSE(At(3, 0)->CanGenerateNewItem());
  EXPECT_EQ(At(2, 1)->GetSourceNode(), At(1, 0));  // up-left holds a movable piece
  EXPECT_EQ(At(2, 1)->GetMovePath().size(), 1u);  // the next step would be the piece itself
}

}  // namespace
