// The board as the cells see it: grid queries, the counters with side effects, portal lookups.
#include <gtest/gtest.h>

#include "engine/Messenger.h"
#include "support/CellFixture.h"

using namespace celltest;

namespace {

struct GridTest : CellTest {
  // Turns cells into their board indices, so a test compares both the members of a list and their
  // order, and a mismatch prints as readable numbers.
  static std::vector<int> Orders(const std::vector<Node*>& list) {
    std::vector<int> out;
    for (Node* n : list) out.push_back(n->OrderOnBoard());
    return out;
  }
};

// Row and column are checked separately. On this 2 by 4 board (0, 4) would otherwise compute to
// index 4, which is the valid cell (1, 0). Cell (1, 3) has order 1 * 4 + 3 = 7.
TEST_F(GridTest, GetNodeOutsideTheGridIsNone) {
  MakeBoard({"____", "____"});
  EXPECT_EQ(board->GetNode(-1, 0), nullptr);
  EXPECT_EQ(board->GetNode(0, -1), nullptr);
  EXPECT_EQ(board->GetNode(2, 0), nullptr);
  EXPECT_EQ(board->GetNode(0, 4), nullptr);
  EXPECT_EQ(board->GetNode(1, 3), board->nodes[7]);
  EXPECT_EQ(board->NodeOrder(1, 3), 7);
}

// Both queries include the centre cell and list cells in board order. The diamond holds cells
// whose row and column distances add up to at most the radius: from (2, 2) with radius 2, cell 2
// at (0, 2) is in and cell 1 at (0, 1), at distance 3, is out.
TEST_F(GridTest, NeighbourhoodsAtACornerKeepToTheGrid) {
  MakeBoard({"___", "___", "___"});
  EXPECT_EQ(Orders(board->GetAroundNodes(At(0, 0))), (std::vector<int>{0, 1, 3, 4}));
  EXPECT_EQ(Orders(board->GetDiamondNodes(At(0, 0), 1)), (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(Orders(board->GetDiamondNodes(At(2, 2), 2)), (std::vector<int>{2, 4, 5, 6, 7, 8}));
  EXPECT_EQ(Orders(board->GetAroundNodes(At(1, 1))).size(), 9u);
  EXPECT_EQ(Orders(board->GetDiamondNodes(At(1, 1), 0)), (std::vector<int>{4}));
}

// The row and column counts differ, so a mix-up of the two would show. Column 4 is cell 4 and, one
// row of five further, cell 9; an index off the grid gives an empty list.
TEST_F(GridTest, RowsAndColumnsOfAWideGrid) {
  MakeBoard({"_____", "_____"});
  EXPECT_EQ(Orders(board->GetRowNodes(1)), (std::vector<int>{5, 6, 7, 8, 9}));
  EXPECT_EQ(Orders(board->GetColumnNodes(4)), (std::vector<int>{4, 9}));
  EXPECT_TRUE(board->GetRowNodes(2).empty());
  EXPECT_TRUE(board->GetColumnNodes(5).empty());
}

TEST_F(GridTest, PieceListsAndCounts) {
  MakeBoard({"___", "___"});
  auto all = board->GetListItem();
  // The list has one entry per cell, with null for an empty cell, so an index into it is a board
  // index and must be checked before use.
  EXPECT_EQ(all, std::vector<ItemBase*>(6, nullptr));
  StandInItem* a = Put(0, 2, ItemType::Coconut1Layer);
  StandInItem* b = Put(1, 0, ItemType::Coconut2Layer);
  Put(1, 1, ItemType::Cookie1);
  EXPECT_EQ(board->GetListItem()[2], a);
  EXPECT_EQ(board->GetItemCountInBoard(std::vector<ItemType>{}), 0);
  // Counts over several kinds are added up: 1 + 1 + 0 here, with the cookie left out.
  EXPECT_EQ(board->GetItemCountInBoard({ItemType::Coconut1Layer, ItemType::Coconut2Layer, ItemType::Coconut3Layer}), 2);
  EXPECT_EQ(board->GetItemCountInBoard(ItemType::Coconut2Layer), 1);
  EXPECT_EQ(board->GetItems(ItemType::Coconut2Layer), std::vector<ItemBase*>{b});
}

// Neighbouring cells are 2 units apart, with x growing to the right and y growing upwards. With 9
// columns column 4 sits at x = 0 and column 0 at (0 - 4) * 2 = -8; with 8 columns the centre falls
// between columns 3 and 4, at -1 and 1.
TEST_F(GridTest, CellPositionsCentreTheGridOnTheBoard) {
  MakeBoard({"_________", "_________", "_________", "_________", "_________", "_________", "_________",
             "_________", "_________"});
  EXPECT_EQ(board->NodeLocalPosition(4, 4), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(board->NodeLocalPosition(0, 0), (engine::Vector3{-8, 8, 0}));
  engine::Engine::Reset();
  MakeBoard({"________", "________", "________", "________", "________", "________", "________", "________",
             "________"});
  EXPECT_EQ(board->NodeLocalPosition(4, 3).x, -1);
  EXPECT_EQ(board->NodeLocalPosition(4, 4).x, 1);
}

// Each edge can be closed by a flag on either of its two cells, so a check has to read both and
// give the same answer for both argument orders.
TEST_F(GridTest, CanSwapReadsTheBarsOnTheEdgeBetweenTheTwoCells) {
  MakeBoard({"__", "__"});
  StandInItem* tl = Put(0, 0, ItemType::Cookie1);
  StandInItem* tr = Put(0, 1, ItemType::Cookie2);
  StandInItem* bl = Put(1, 0, ItemType::Cookie3);
  EXPECT_TRUE(board->CanSwap(tl, tr));
  // Either cell's flag closes the edge, from both sides.
  At(0, 0)->rightBar = true;
  EXPECT_FALSE(board->CanSwap(tl, tr));
  EXPECT_FALSE(board->CanSwap(tr, tl));
  At(0, 0)->rightBar = false;
  At(0, 1)->leftBar = true;
  EXPECT_FALSE(board->CanSwap(tl, tr));
  EXPECT_FALSE(board->CanSwap(tr, tl));
  // A bar on another edge of the same cells does not.
  At(0, 1)->leftBar = false;
  // These flags lie on the outer left and right edges of the pair, not on the edge they share.
  At(0, 0)->leftBar = At(0, 1)->rightBar = true;
  EXPECT_TRUE(board->CanSwap(tl, tr));
  EXPECT_TRUE(board->CanSwap(tr, tl));
  EXPECT_TRUE(board->CanSwap(tl, bl));
  At(1, 0)->topBar = true;
  EXPECT_FALSE(board->CanSwap(tl, bl));
  EXPECT_FALSE(board->CanSwap(bl, tl));
  At(1, 0)->topBar = false;
  At(0, 0)->bottomBar = true;
  EXPECT_FALSE(board->CanSwap(bl, tl));
  // A piece out of its cell swaps with nothing.
  bl->node = nullptr;
  EXPECT_FALSE(board->CanSwap(tl, bl));
}

TEST_F(GridTest, MovesLeftTellThePanelsOnEveryWrite) {
  MakeBoard({"_"});
  int refreshes = 0;
  engine::Messenger::AddListener("UI_Refresh", this, [&] { ++refreshes; });
  board->SetMoveLeft(5);
  // The same value is written again on purpose: the message must go out even when nothing changed.
  board->SetMoveLeft(5);
  EXPECT_EQ(board->MoveLeft(), 5);
  EXPECT_EQ(refreshes, 2);
  // The listener holds a reference to the local counter, so it must be gone before the test
  // returns.
  engine::Messenger::RemoveListener("UI_Refresh", this);
}

TEST_F(GridTest, ASpentMoveCountsDownMovesAndTimebombsAndLetsRoadsAndMonstersMove) {
  MakeBoard({"_"});
  board->SetMoveLeft(5);
  board->SpendMove();
  EXPECT_EQ(board->MoveLeft(), 4);
  EXPECT_EQ(board->timebombUpdates, 1);
  EXPECT_TRUE(board->canRoadMove);
  EXPECT_TRUE(board->canMoveMonster);
}

// The setter stores the value as given, below zero too, and starts a pass on each write of zero or
// less. Writes of 2 and 1 start none, writes of 0 and -1 start one each.
TEST_F(GridTest, FlyingItemAtZeroOrBelowStartsAMatchPass) {
  MakeBoard({"_"});
  board->SetFlyingItem(2);
  board->SetFlyingItem(1);
  EXPECT_EQ(board->findMatchesCalls, 0);
  board->SetFlyingItem(0);
  board->SetFlyingItem(-1);
  EXPECT_EQ(board->findMatchesCalls, 2);
  EXPECT_EQ(board->FlyingItem(), -1);
}

TEST_F(GridTest, DestroyingAndDroppingCountsForgetPiecesThatAreGone) {
  MakeBoard({"___"});
  StandInItem* a = Put(0, 0, ItemType::Cookie1);
  StandInItem* b = Put(0, 1, ItemType::Cookie1);
  StandInItem* c = Put(0, 2, ItemType::Cookie1);
  board->listDestroyingItem = {a, b, c};
  board->DroppingItemList = {b};
  engine::Destroy(b->gameObject);
  EXPECT_EQ(board->DestroyingItem(), 3);  // gone only at the frame's end
  // Destruction is deferred to the end of the frame, so the count is still 3 before this step and
  // 2 after it.
  engine::Engine::Step();
  EXPECT_EQ(board->DestroyingItem(), 2);
  // The list itself has shrunk as well, so code that holds an index into it must not keep it
  // across such a count.
  EXPECT_EQ(board->listDestroyingItem.size(), 2u);
  EXPECT_EQ(board->DroppingItem(), 0);
}

// The flag multiFromTo chooses between two tables, and the one not chosen is ignored even while it
// still holds entries. Several entrances may share an exit, so the reverse lookup has to pick one.
TEST_F(GridTest, PortalLookupsFollowTheTableInUse) {
  MakeBoard({"___", "___"});
  board->fromToNodeDict = {{At(0, 0), At(1, 2)}, {At(0, 1), At(1, 2)}};
  EXPECT_EQ(board->PortalExitOf(At(0, 1)), At(1, 2));
  EXPECT_EQ(board->PortalEntranceOf(At(1, 2)), At(0, 0));  // the first in table order
  EXPECT_TRUE(board->IsPortalEntrance(At(0, 0)));
  EXPECT_TRUE(board->IsPortalExit(At(1, 2)));
  EXPECT_FALSE(board->IsPortalExit(At(0, 0)));
  // The single table answers in the same list form as the multiple one, so callers need not ask
  // which is in use.
  EXPECT_EQ(board->PortalExitsOf(At(0, 0)), std::vector<Node*>{At(1, 2)});
  board->multiFromTo = true;
  board->dictMultipleNodeFromTo = {{At(0, 2), {At(1, 0), At(1, 1)}}};
  EXPECT_FALSE(board->IsPortalEntrance(At(0, 0)));
  EXPECT_TRUE(board->IsPortalEntrance(At(0, 2)));
  EXPECT_EQ(board->PortalEntranceOf(At(1, 1)), At(0, 2));
  EXPECT_EQ(board->PortalExitsOf(At(0, 2)), (std::vector<Node*>{At(1, 0), At(1, 1)}));
  // Cell (1, 2) is an exit in the single table alone, which is no longer consulted.
  EXPECT_EQ(board->PortalEntranceOf(At(1, 2)), nullptr);
}

}  // namespace
