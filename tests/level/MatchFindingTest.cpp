// Per-cell match finding: the flood, the strict and loose runs with their stop conditions,
// the group searches, and the special piece a swap leaves.
#include <gtest/gtest.h>

#include "support/CellFixture.h"

using namespace celltest;

namespace {

struct MatchTest : CellTest {
  // The cells (as "row,col") of a list of pieces, in order.
  static std::vector<std::string> Cells(const Node::ItemList& list) {
    std::vector<std::string> out;
    for (ItemBase* p : list) out.push_back(std::to_string(p->node->i) + "," + std::to_string(p->node->j));
    return out;
  }
  using V = std::vector<std::string>;
};

TEST_F(MatchTest, ARowOfThreeAskedAtItsEndIsFoundByRowAndFloodButNotByColumn) {
  MakeBoard({"____", "____"});
  PutColors({"1112", "2323"});
  Node* c = At(0, 2);
  EXPECT_EQ(Cells(c->FindMatchesRow()), (V{"0,2", "0,1", "0,0"}));
  EXPECT_EQ(Cells(c->FindMatches(FindDirection::None, 3)), (V{"0,2", "0,1", "0,0"}));
  EXPECT_TRUE(c->FindMatches(FindDirection::Colum, 3).empty());
  EXPECT_EQ(Cells(c->FindMatches(FindDirection::Row, 3)), (V{"0,2", "0,1", "0,0"}));
  // The middle of the run: own piece, then left, then right.
  EXPECT_EQ(Cells(At(0, 1)->FindMatchesRow()), (V{"0,1", "0,0", "0,2"}));
}

TEST_F(MatchTest, FloodGivesTheRowLineOrTheColumnLineNeverBoth) {
  MakeBoard({"_2_", "111", "_1_", "_1_"});
  PutColors({"323", "111", "212", "313"});
  Node* c = At(1, 1);
  EXPECT_EQ(Cells(c->FindMatches(FindDirection::None, 3)), (V{"1,1", "1,0", "1,2"}));
  EXPECT_EQ(Cells(c->FindMatches(FindDirection::Colum, 3)), (V{"1,1", "2,1", "3,1"}));
  // A line of four wanted: the row of three is dropped and the column has three too.
  EXPECT_TRUE(c->FindMatches(FindDirection::None, 4).empty());
}

TEST_F(MatchTest, FloodStopsAtADroppingPieceButRunsOverADestroyingOne) {
  MakeBoard({"___"});
  PutColors({"111"});
  At(0, 1)->item->dropping = true;
  EXPECT_TRUE(At(0, 0)->FindMatches(FindDirection::None, 3).empty());
  At(0, 1)->item->dropping = false;
  At(0, 2)->item->destroying = true;
  EXPECT_EQ(At(0, 0)->FindMatches(FindDirection::None, 3).size(), 3u);
  EXPECT_EQ(At(0, 0)->FindMatchesRow().size(), 2u);  // the strict run stops before it
  // A dropping or combine-marked own piece finds nothing at all.
  At(0, 0)->item->toBeCombine = true;
  EXPECT_TRUE(At(0, 0)->FindMatches(FindDirection::None, 1).empty());
}

struct FlagCase {
  const char* flag;
  void (*set)(ItemBase*);
  bool strictStops;
  bool looseStops;
};

TEST_F(MatchTest, TheRunsStopAtTheFlagsTheirRulesName) {
  const FlagCase cases[] = {
      {"toBeDestroy", [](ItemBase* p) { p->toBeDestroy = true; }, false, false},
      {"toBeCombine", [](ItemBase* p) { p->toBeCombine = true; }, true, false},
      {"dropping", [](ItemBase* p) { p->dropping = true; }, true, true},
      {"destroying", [](ItemBase* p) { p->destroying = true; }, true, true},
      {"destroyingRainbow", [](ItemBase* p) { p->destroyingRainbow = true; }, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    engine::Engine::Reset();
    MakeBoard({"____"});
    PutColors({"1111"});
    c.set(At(0, 1)->item.get());
    EXPECT_EQ(At(0, 0)->FindMatchesRow().size(), c.strictStops ? 1u : 4u);
    EXPECT_EQ(At(0, 0)->FindMatchesRowNormal().size(), c.looseStops ? 1u : 4u);
  }
}

TEST_F(MatchTest, RunsStopAtHolesOtherColoursAndUnmatchablePieces) {
  MakeBoard({"__.__", "_____"});
  PutColors({"11.11", "11211"});
  EXPECT_EQ(At(0, 0)->FindMatchesRow().size(), 2u);
  EXPECT_EQ(At(1, 0)->FindMatchesRow().size(), 2u);
  Put(1, 2, ItemType::CookieRainbow, 1);  // rainbow carries no colour of its own to match
  EXPECT_EQ(At(1, 0)->FindMatchesRow().size(), 2u);
  // A second bomb is not matchable, even of the same colour.
  StandInItem* bomb = Put(1, 2, ItemType::Cookie1BombBreaker);
  EXPECT_EQ(At(1, 0)->FindMatchesRow().size(), 5u);
  bomb->isSecondBomb = true;
  EXPECT_EQ(At(1, 0)->FindMatchesRow().size(), 2u);
}

TEST_F(MatchTest, AnOwnPieceMarkedForTheGroupFindsNoRun) {
  MakeBoard({"___"});
  PutColors({"111"});
  At(0, 0)->item->toBeDestroy = true;
  EXPECT_TRUE(At(0, 0)->FindMatchesRow().empty());
  EXPECT_TRUE(At(0, 0)->FindMatchesRowNormal().empty());
  EXPECT_TRUE(At(0, 0)->GetMatchesNormal().empty());
  // Marked for combining: the strict run is gone, the loose one still starts here.
  At(0, 0)->item->toBeDestroy = false;
  At(0, 0)->item->toBeCombine = true;
  EXPECT_TRUE(At(0, 0)->FindMatchesRow().empty());
  EXPECT_EQ(At(0, 0)->FindMatchesRowNormal().size(), 3u);
  EXPECT_TRUE(At(0, 0)->GetMatchesNormal().empty());
}

TEST_F(MatchTest, ACrossOfFiveAndThreeIsAFiveForSameAndSevenForBomb) {
  MakeBoard({"_____", "_____", "_____"});
  PutColors({"23132", "11111", "32123"});
  Node* c = At(1, 2);
  EXPECT_EQ(Cells(c->GetMatchesSame()), (V{"1,2", "1,1", "1,0", "1,3", "1,4"}));
  EXPECT_EQ(Cells(c->GetMatchesBomb()), (V{"1,2", "1,1", "1,0", "1,3", "1,4", "0,2", "2,2"}));
  EXPECT_EQ(c->GetMatchesColRow().size(), 5u);
}

TEST_F(MatchTest, AnLAskedAtTheEndOfItsArmCrossesAtTheCorner) {
  MakeBoard({"___", "___", "___"});
  PutColors({"111", "231", "321"});
  // From (0,0): R = the top row; the column through (0,2) is the crossing line.
  EXPECT_EQ(Cells(At(0, 0)->GetMatchesBomb()), (V{"0,0", "0,1", "0,2", "1,2", "2,2"}));
  // From the foot of the vertical arm the row through the corner is found from C.
  EXPECT_EQ(Cells(At(2, 2)->GetMatchesBomb()), (V{"0,2", "0,1", "0,0", "2,2", "1,2"}));
  EXPECT_TRUE(At(1, 1)->GetMatchesBomb().empty());
}

TEST_F(MatchTest, GroupSearchesNeedTheirLengths) {
  MakeBoard({"______"});
  PutColors({"111123"});
  EXPECT_TRUE(At(0, 0)->GetMatchesSame().empty());
  EXPECT_EQ(At(0, 0)->GetMatchesColRow().size(), 4u);
  EXPECT_TRUE(At(0, 0)->GetMatchesBomb().empty());
  EXPECT_EQ(At(0, 3)->GetMatchesNormal().size(), 4u);
  EXPECT_TRUE(At(0, 4)->GetMatchesNormal().empty());
  // The plain search gives a fresh list: a later search on the cell leaves it alone.
  auto first = At(0, 3)->GetMatchesNormal();
  At(0, 3)->item->toBeDestroy = true;
  EXPECT_TRUE(At(0, 3)->GetMatchesNormal().empty());
  EXPECT_EQ(first.size(), 4u);
}

TEST_F(MatchTest, ALineOnTheBorderRowIsFoundAndNothingWrapsIntoTheNextRow) {
  // Columns 3 and 4 of row 0 and columns 0 and 1 of row 1 follow each other in cell order.
  MakeBoard({"_____", "_____", "_____"});
  PutColors({"23311", "11232", "32323"});
  EXPECT_EQ(At(0, 3)->FindMatchesRow().size(), 2u);
  EXPECT_TRUE(At(0, 3)->FindMatches(FindDirection::None, 3).empty());
  EXPECT_FALSE(At(0, 3)->CanGoToMatching());
  // The bottom row holds the only line.
  engine::Engine::Reset();
  MakeBoard({"___", "___", "___"});
  PutColors({"123", "231", "444"});
  EXPECT_EQ(Cells(At(2, 1)->FindMatches(FindDirection::None, 3)), (V{"2,1", "2,0", "2,2"}));
  EXPECT_TRUE(At(2, 0)->CanGoToMatching());
  EXPECT_FALSE(At(2, 1)->CanGoToMatching());
}

TEST_F(MatchTest, CanGoToMatchingLooksRightAndDownOnly) {
  MakeBoard({"___", "___", "___"});
  PutColors({"211", "231", "221"});
  EXPECT_TRUE(At(0, 0)->CanGoToMatching());  // down
  EXPECT_TRUE(At(0, 2)->CanGoToMatching());  // down
  EXPECT_FALSE(At(2, 2)->CanGoToMatching());
  EXPECT_FALSE(At(0, 1)->CanGoToMatching());
  At(2, 0)->type = TileType::PassThrough;  // the far end cannot hold a piece
  EXPECT_FALSE(At(0, 0)->CanGoToMatching());
}

struct CombineCase {
  const char* what;
  std::vector<std::string> grid;
  int row, col;  // the swapped piece's cell
  ItemType next;
  int charge;
};

TEST_F(MatchTest, SetCombineTypeMarksTheSwappedPieceByTheShape) {
  const CombineCase cases[] = {
      {"horizontal four", {"2222", "3131"}, 0, 1, ItemType::Cookie2ColumnBreaker, 16},
      {"vertical four", {"41", "41", "31", "21"}, 2, 1, ItemType::Cookie1RowBreaker, 16},
      {"five", {"33333", "12121"}, 0, 2, ItemType::CookieRainbow, 25},
      {"L of five", {"555", "125", "215"}, 0, 0, ItemType::Cookie5BombBreaker, 25},
      {"T of five", {"666", "162", "262"}, 0, 1, ItemType::Cookie6BombBreaker, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Reset();
    engine::Log::Clear();
    std::vector<std::string> tiles;
    for (auto& r : c.grid) tiles.push_back(std::string(r.size(), '_'));
    MakeBoard(tiles);
    PutColors(c.grid);
    Node* n = At(c.row, c.col);
    n->SetCombineType({1, 0, 0});
    EXPECT_EQ(n->item->next, c.next);
    ASSERT_EQ(board->charges.size(), 1u);
    EXPECT_EQ(board->charges[0].first, c.charge);
    EXPECT_EQ(board->charges[0].second, n->item->transform->position());
    // The kind is written straight into the field, without the "create" sound.
    EXPECT_FALSE(engine::Log::Contains("sound_create"));
  }
}

TEST_F(MatchTest, APieceThatAlreadyLeavesAKindKeepsItAndTakesTheCharge) {
  MakeBoard({"____", "____"});
  PutColors({"1111", "2323"});
  At(0, 3)->item->next = ItemType::Cookie1RowBreaker;  // set by the other swapped cell
  At(0, 1)->SetCombineType({0, 1, 0});
  EXPECT_EQ(At(0, 1)->item->next, ItemType::None);
  EXPECT_EQ(At(0, 3)->item->next, ItemType::Cookie1RowBreaker);
  ASSERT_EQ(board->charges.size(), 1u);
  EXPECT_EQ(board->charges[0].second, At(0, 3)->item->transform->position());
  // A cell without a group does nothing.
  At(1, 1)->SetCombineType({0, 1, 0});
  EXPECT_EQ(board->charges.size(), 1u);
}

}  // namespace
