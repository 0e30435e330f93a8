// Drag, swap and click.
#include "level/ItemBase.h"
#include "support/PieceBoard.h"

namespace game::test {
namespace {

using engine::Vector3;

// Follows a drag from the pointer to its outcome on the board. SwapDirection turns the drag vector
// into a neighbour in swapItem, the next frame locks the board and starts moving both pieces, and
// about 0.2 s later they have traded cells. The swap is then paid for and handed to the board, or
// a second leg of the same length brings the pieces back. PieceBoard only counts the requests it
// receives, so no cascade runs and the board stays as the swap left it. The last tests ask CanSwap
// and CanSingleClick directly.
class SwapTest : public PieceTest {
 protected:
  // Holds the piece at (i, j) and lets the pointer move by `delta` (start minus now).
  void Drag(int i, int j, Vector3 delta) {
    Item* it = At(i, j);
    it->drag = true;
    it->mousePosition = {0, 0, 0};
    // With the start at the origin, the pointer has to sit at minus delta for start minus now to
    // equal delta: {0, 0.4, 0} puts it at y = -0.4, a drag downwards. The lambda copies delta
    // because it is called in later frames, after Drag has returned.
    SetPointerWorldSource([delta] { return Vector3{0, 0, 0} - delta; });
  }
  void Release() { SetPointerWorldSource(nullptr); }
};

// One drag and its expected result. As delta is start minus now, positive x means left and
// positive y means down. The name is printed when a check fails.
struct DragCase {
  const char* name;
  std::vector<std::string> grid;
  Vector3 delta;
  bool swaps;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class DragDirectionTest : public SwapTest, public ::testing::WithParamInterface<DragCase> {};

// The held piece is always the one at (1, 1) of a 3 x 3 grid.
TEST_P(DragDirectionTest, PicksTheNeighbourOnTheDominantAxisOrEndsTheDrag) {
  const DragCase& c = GetParam();
  Build(c.grid);
  Frames(1);
  Item* held = At(1, 1);
  held->drag = true;
  held->SwapDirection(c.delta);
  if (c.swaps) {
    EXPECT_TRUE(held->swapItem) << c.name;
    // An accepted drag keeps its flag while the swap is under way; it falls when the swap
    // completes.
    EXPECT_TRUE(held->drag) << c.name;
  } else {
    EXPECT_FALSE(held->swapItem) << c.name;
    // At or under the threshold the drag goes on; otherwise it ends.
    EXPECT_EQ(held->drag, c.delta.magnitude() <= 0.1f) << c.name;
  }
}

const std::vector<std::string> kOpen{"1 2 3", "4 5 6", "1 2 3"};

// The larger component picks the axis and its sign the side: {-0.5, 0.2, 0} goes right to (1, 2),
// {0.1, 0.5, 0} goes down to (2, 1). Test names may hold only letters, digits and underscores, so
// the cases are called case0 to case11 instead of by their descriptions.
INSTANTIATE_TEST_SUITE_P(
    Drags, DragDirectionTest,
    ::testing::Values(DragCase{"at the threshold", kOpen, {0.1f, 0, 0}, false},
                      DragCase{"just past it, left", kOpen, {0.11f, 0, 0}, true},
                      DragCase{"right", kOpen, {-0.5f, 0.2f, 0}, true},
                      DragCase{"down", kOpen, {0.1f, 0.5f, 0}, true},
                      DragCase{"up", kOpen, {0, -0.5f, 0}, true},
                      DragCase{"equal axes", kOpen, {0.3f, 0.3f, 0}, false},
                      DragCase{"towards an empty cell", {"1 2 3", ". 5 6", "1 2 3"}, {0.5f, 0, 0}, false},
                      DragCase{"towards a cell without tile", {"1 2 3", "# 5 6", "1 2 3"}, {0.5f, 0, 0}, false},
                      DragCase{"towards a stone", {"1 2 3", "S1 5 6", "1 2 3"}, {0.5f, 0, 0}, false},
                      DragCase{"monster with monster", {"1 2 3", "M M 6", "1 2 3"}, {0.5f, 0, 0}, false},
                      DragCase{"monster with a plain piece", {"1 2 3", "4 M 6", "1 2 3"}, {0.5f, 0, 0}, true},
                      DragCase{"towards a move-static stone", {"1 2 3", "T 5 6", "1 2 3"}, {0.5f, 0, 0}, false}),
    [](const ::testing::TestParamInfo<DragCase>& i) { return "case" + std::to_string(i.index); });

TEST_F(SwapTest, ABarOnTheOwnCellClosesThatEdgeOnly) {
  Build(kOpen);
  Frames(1);
  Cell(1, 1)->leftBar = true;
  Item* held = At(1, 1);
  held->drag = true;
  held->SwapDirection({0.5f, 0, 0});
  EXPECT_FALSE(held->swapItem);
  EXPECT_FALSE(held->drag);
  // The neighbour's own bar towards us is not read.
  Cell(1, 2)->leftBar = true;
  // The refused drag lowered the flag, so it is raised again before the second try.
  held->drag = true;
  held->SwapDirection({-0.5f, 0, 0});
  EXPECT_TRUE(held->swapItem);
}

TEST_F(SwapTest, DragTrackingFollowsThePointerEveryFrame) {
  Build(kOpen);
  Frames(1);
  // 0.05 is below the 0.1 threshold, so the piece keeps listening. SwapDirection is not called by
  // the test here: the piece's own frame reads the pointer.
  Drag(1, 1, {0.05f, 0, 0});
  Frames(1);
  EXPECT_FALSE(At(1, 1)->swapItem);
  Drag(1, 1, {0, 0.4f, 0});
  Frames(1);
  EXPECT_EQ(At(1, 1)->swapItem.get(), At(2, 1));
  // The direction uses the same signs as the drag vector, so +1 in y is the row below.
  EXPECT_EQ(At(1, 1)->swapDirection, Vector3(0, 1, 0));
}

TEST_F(SwapTest, SwapThatMakesALineIsPaidAndStartsTheMatchPass) {
  Build({"1 2 1", "3 1 3"});
  Frames(1);
  Item* a = At(0, 1);  // 2 goes down, 1 comes up: a row of three 1s at the top
  Item* b = At(1, 1);
  a->drag = true;
  a->SwapDirection({0, 0.5f, 0});
  // The hint stops as soon as a neighbour is chosen, before the frame that starts the movement.
  EXPECT_EQ(board->stopHint, 1);
  Frames(1);
  EXPECT_TRUE(board->swapLock);
  EXPECT_TRUE(a->swapping);
  EXPECT_TRUE(b->swapping);
  Seconds(0.21f);
  EXPECT_EQ(At(0, 1), b);
  EXPECT_EQ(At(1, 1), a);
  // The cell's item, the piece's node and the transform's parent must all change together; later
  // code reaches a piece through each of them.
  EXPECT_EQ(a->node.get(), Cell(1, 1));
  EXPECT_EQ(a->transform->parent(), Cell(1, 1)->transform);
  // Build hands out 20 moves, and the swap costs one.
  EXPECT_EQ(board->moveLeft, 19);
  EXPECT_EQ(board->timebombs, 1);
  EXPECT_TRUE(board->findMatchesCauseBySwap);
  EXPECT_TRUE(board->canRoadMove);
  EXPECT_TRUE(board->canMoveMonster);
  EXPECT_EQ(board->findMatches, 1);
  EXPECT_EQ(board->afterSwitch, 0);
  EXPECT_FALSE(a->swapping);
  EXPECT_FALSE(b->swapping);
  EXPECT_FALSE(a->drag);
  EXPECT_TRUE(board->swapLock);  // the cascade lowers it
  // The lists are not symmetric: the dragged piece holds three entries and its partner none,
  // although the partner's colour makes the line.
  EXPECT_EQ(b->listOnCompleteSwapMatchesNeighbor.size(), 0u);
  EXPECT_EQ(a->listOnCompleteSwapMatchesNeighbor.size(), 3u);
}

TEST_F(SwapTest, SwapWithoutALineGoesBackFreeAndUnlocksTheBoard) {
  Build({"1 2 3", "4 5 6"});
  Frames(1);
  Item* a = At(0, 0);
  Item* b = At(0, 1);
  const Vector3 pa = a->transform->position(), pb = b->transform->position();
  a->drag = true;
  a->SwapDirection({-0.5f, 0, 0});
  // Ends the outward leg only. The refusal sound has been played, but the board stays locked until
  // the pieces are home.
  Seconds(0.21f);
  EXPECT_TRUE(engine::Log::Contains("PlaySound: Sound/sound_no_swap"));
  EXPECT_TRUE(board->swapLock);
  Seconds(0.21f);
  EXPECT_EQ(At(0, 0), a);
  EXPECT_EQ(At(0, 1), b);
  EXPECT_EQ(a->node.get(), Cell(0, 0));
  EXPECT_EQ(b->node.get(), Cell(0, 1));
  // No match pass follows a refused swap, so the swap itself has to release the lock, or the board
  // would stay closed to input.
  EXPECT_FALSE(board->swapLock);
  EXPECT_EQ(board->moveLeft, 20);
  EXPECT_EQ(board->findMatches, 0);
  EXPECT_FLOAT_EQ(a->transform->position().x, pa.x);
  EXPECT_FLOAT_EQ(b->transform->position().x, pb.x);
  EXPECT_FALSE(a->swapping);
  EXPECT_FALSE(b->swapping);
}

TEST_F(SwapTest, SpecialPairIsPaidWithoutALineAndRunsItsCombination) {
  Build({"R1 2 3", "4 5 6"});
  Frames(1);
  Item* breaker = At(0, 0);
  breaker->drag = true;
  breaker->SwapDirection({-0.5f, 0, 0});
  Seconds(0.21f);
  EXPECT_EQ(board->moveLeft, 19);
  // A special pair goes to FindMatchesAfterSwitch and skips FindMatches, the reverse of a swap
  // that makes a line.
  EXPECT_EQ(board->afterSwitch, 1);
  EXPECT_EQ(board->findMatches, 0);
  EXPECT_EQ(breaker->effect, BreakerEffect::Row);
  EXPECT_TRUE(breaker->destroying);
  EXPECT_FALSE(engine::Log::Contains("sound_no_swap"));
}

TEST_F(SwapTest, RainbowWithACoconutOrAMonsterIsNotSpecial) {
  for (const char* partner : {"K", "M"}) {
    Build({std::string("* ") + partner + " 3", "4 5 6"});
    Frames(1);
    At(0, 0)->drag = true;
    At(0, 0)->SwapDirection({-0.5f, 0, 0});
    // Covers both legs of a refused swap, about 0.42 s, so the pieces are back and an unpaid move
    // shows as 20.
    Seconds(0.45f);
    EXPECT_EQ(board->moveLeft, 20) << partner;
    EXPECT_EQ(At(0, 0)->type, ItemType::CookieRainbow) << partner;
    // SetUp runs once for the whole test, so the first partner's board has to be cleared away
    // before the next one is built.
    engine::Engine::Reset();
  }
}

TEST_F(SwapTest, PartnerWithMovingOilMakesTheSwapPlain) {
  Build({"R1 2 3", "4 5 6"});
  engine::GameObject* oilGo = engine::GameObject::Create("moveoil", At(0, 1)->transform);
  // The grid and drag match the special pair test; the oil on the partner is the only difference,
  // and it turns the swap into one that needs a line.
  At(0, 1)->movableOil = oilGo->AddComponent<MovableOil>();
  Frames(1);
  At(0, 0)->drag = true;
  At(0, 0)->SwapDirection({-0.5f, 0, 0});
  Seconds(0.45f);
  EXPECT_EQ(board->moveLeft, 20);
  EXPECT_EQ(At(0, 0)->type, ItemType::Cookie1RowBreaker);
}

TEST_F(SwapTest, FootclothTravelsFromTheCoveredCellToTheBareOne) {
  Build({"1 2 1", "3 1 3"});
  board->targets.push_back(GameTarget(GameTargetType::Footcloth, 0, 5, ""));
  engine::GameObject* cloth = engine::GameObject::Create("footcloth", Cell(1, 1)->transform);
  // Only the lower cell is covered. The 1 that completes the top row comes up from it, so the bare
  // cell (0, 1) is the one to receive a footcloth.
  Cell(1, 1)->footcloth = cloth->AddComponent<Footcloth>();
  Frames(1);
  At(0, 1)->drag = true;
  At(0, 1)->SwapDirection({0, 0.5f, 0});
  Seconds(0.21f);
  ASSERT_TRUE(Cell(0, 1)->footcloth);
  EXPECT_EQ(Cell(0, 1)->footcloth->transform->parent(), Cell(0, 1)->transform);
  // Laying one footcloth takes the target from 5 to 4 and asks for one redraw.
  EXPECT_EQ(board->targets[0].amount, 4);
  EXPECT_EQ(board->targetRedraws, 1);
}

TEST_F(SwapTest, TwoCoveredCellsLayNoFootcloth) {
  Build({"1 2 1", "3 1 3"});
  board->targets.push_back(GameTarget(GameTargetType::Footcloth, 0, 5, ""));
  // With both cells of the swap covered there is no bare one to cover, so the line still forms but
  // the target stays at 5.
  for (auto [i, j] : {std::pair{0, 1}, std::pair{1, 1}}) {
    engine::GameObject* cloth = engine::GameObject::Create("footcloth", Cell(i, j)->transform);
    Cell(i, j)->footcloth = cloth->AddComponent<Footcloth>();
  }
  Frames(1);
  At(0, 1)->drag = true;
  At(0, 1)->SwapDirection({0, 0.5f, 0});
  Seconds(0.21f);
  EXPECT_EQ(board->targets[0].amount, 5);
}

TEST_F(SwapTest, TutorialSwapMustLandOnAHelpPoint) {
  Build({"1 2 1", "3 1 3"});
  board->inNewbieHelp = true;
  LevelLoader::Instance().helpPointsList = {GridPos{1, 0}};
  Frames(1);
  At(0, 1)->drag = true;
  At(0, 1)->SwapDirection({0, 0.5f, 0});  // onto (1, 1): not a help point
  EXPECT_FALSE(At(0, 1)->swapItem);
  EXPECT_TRUE(board->inNewbieHelp);
  LevelLoader::Instance().helpPointsList = {GridPos{1, 1}};
  At(0, 1)->drag = true;
  At(0, 1)->SwapDirection({0, 0.5f, 0});
  EXPECT_TRUE(At(0, 1)->swapItem);
  // The tutorial closes when the neighbour is accepted, without waiting for the swap to be
  // animated or to make a line.
  EXPECT_FALSE(board->inNewbieHelp);
  EXPECT_EQ(board->closeHelp, 1);
}

TEST_F(SwapTest, APieceWhoseColumnBelowStillSettlesCannotSwap) {
  Build({"1 2", ". 3", "4 5"});
  // A single frame, so that the piece above the gap is still in its cell when it is asked.
  Frames(1);
  EXPECT_FALSE(At(0, 0)->CanSwap());  // it can still fall
  EXPECT_TRUE(At(0, 1)->CanSwap());
  At(2, 0)->destroying = true;
  EXPECT_FALSE(At(2, 0)->CanSwap());
}

TEST_F(SwapTest, CanSwapFollowsPortalsAndSurvivesALoop) {
  // (0,0) sits on an entrance whose exit (0,1) leads down to (2,1), above which nothing is
  // free; a second portal from (2,1) leads back to (0,0): the walk must end.
  Build({"1 2", "3 4", "5 6"});
  // Keys are entrances and values exits. From (0, 0) the walk runs down column 0, jumps to (0, 1),
  // runs down column 1 and jumps back to where it started.
  board->fromToNodeDict = {{Cell(2, 0), Cell(0, 1)}, {Cell(2, 1), Cell(0, 0)}};
  Frames(1);
  EXPECT_TRUE(At(0, 0)->CanSwap());
  // Empty the exit column: the pieces in column 1 can fall, so (0,0)'s column settles.
  Cell(1, 1)->item->gameObject->SetActive(false);
  Cell(1, 1)->item.reset();
  EXPECT_FALSE(At(0, 0)->CanSwap());
}

TEST_F(SwapTest, CanSwapRefusesMarkedPieces) {
  Build({"1 2", "3 4"});
  Frames(1);
  At(0, 0)->prepareToMove = true;
  EXPECT_FALSE(At(0, 0)->CanSwap());
  // Being listed for a road move blocks a swap just as the piece's own mark does; the untouched
  // piece at (1, 1) shows that the board itself is open.
  board->roadMoveItemList.emplace_back(At(0, 1));
  EXPECT_FALSE(At(0, 1)->CanSwap());
  EXPECT_TRUE(At(1, 1)->CanSwap());
}

// One movable neighbour is enough to refuse the click: the breaker at (1, 1) has stones above and
// to the left and an empty cell to the right, yet the plain piece below decides.
TEST_F(SwapTest, SingleClickNeedsNoMovableNeighbour) {
  Build({"R1 S1 #", "S2 C1 .", "# 2 B1"});
  Frames(1);
  EXPECT_TRUE(At(0, 0)->CanSingleClick());   // a stone, a cell without tile, the grid's edge
  EXPECT_FALSE(At(1, 1)->CanSingleClick());  // the plain piece below
  EXPECT_FALSE(At(2, 2)->CanSingleClick());  // the plain piece to the left
  Cell(1, 1)->rightBar = true;               // bars do not matter
  EXPECT_FALSE(At(2, 1)->CanSingleClick());
}

}  // namespace
}  // namespace game::test
