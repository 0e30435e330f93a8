// Falling: next cell, gravity, portals, spawn drop-in and landing.
#include "support/PieceBoard.h"

namespace game::test {
namespace {

using engine::Vector3;

class FallTest : public PieceTest {
 protected:
  // Frames until the piece has landed, at most `limit`.
  int FramesToLand(Item* it, int limit = 600) {
    for (int f = 1; f <= limit; ++f) {
      Frames(1);
      if (!it->dropping) return f;
    }
    return -1;
  }
};

// The fall as the game tunes it: start speed 8, gravity 4, arrival within 0.05 or once the
// step would overshoot; the speed grows before each step.
int ExpectedFrames(float distance, float* landingSpeed) {
  float speed = 8, left = distance;
  for (int f = 1;; ++f) {
    speed += 4 * engine::Engine::kFrameTime;
    const float step = speed * engine::Engine::kFrameTime;
    if (left <= step || left <= 0.05f) {
      *landingSpeed = speed;
      return f;
    }
    left -= step;
    if (left <= 0.0f) {
      *landingSpeed = speed;
      return f;
    }
  }
}

TEST_F(FallTest, StraightFallTakesGravityIntoAccountAndLandsOnce) {
  Build({"1", ".", "."});
  Frames(1);
  Item* it = At(0, 0);
  it->FillDown();
  EXPECT_TRUE(it->dropping);
  EXPECT_EQ(At(2, 0), nullptr);
  EXPECT_EQ(At(1, 0), it);  // attached to the target cell at once
  EXPECT_EQ(board->DroppingItemList.size(), 1u);
  float landing = 0;
  const int expected = ExpectedFrames(4, &landing);  // two cells, without stopping between
  EXPECT_EQ(FramesToLand(it), expected);
  EXPECT_EQ(At(2, 0), it);
  EXPECT_EQ(At(1, 0), nullptr);
  EXPECT_EQ(it->transform->position().y, Cell(2, 0)->transform->position().y);
  EXPECT_EQ(it->speed, 8);  // back to the board's speed at the landing, not at each cell
  EXPECT_EQ(board->afterDrop, 1);
  EXPECT_TRUE(board->DroppingItemList.empty());
  EXPECT_GT(it->lastDropOverTime, 0);
}

TEST_F(FallTest, LandingPunchGrowsWithTheLandingSpeed) {
  // The largest stretch of the sprite child after landing from `cells` cells up.
  auto punch = [this](int cells) {
    std::vector<std::string> grid{"1"};
    for (int k = 0; k < cells; ++k) grid.push_back(".");
    Build(grid);
    Frames(1);
    Item* it = At(0, 0);
    it->FillDown();
    EXPECT_GT(FramesToLand(it), 0);
    engine::Transform* child = it->transform->GetChild(0);
    float most = 0;
    for (int f = 0; f < 30; ++f) {
      Frames(1);
      most = std::max(most, std::fabs(child->localScale().y - 1));
    }
    // Put back exactly once the punch is over.
    EXPECT_EQ(child->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(child->localScale(), Vector3(1, 1, 1));
    engine::Engine::Reset();
    return most;
  };
  const float near = punch(1), far = punch(4);
  EXPECT_GT(near, 0);
  EXPECT_GT(far, near);
}

TEST_F(FallTest, DiagonalFallOnlyWhereTheTargetColumnCannotFillIt) {
  Build({"S1 1 2", ". S1 S1"});
  Frames(1);
  Item* it = At(0, 1);
  EXPECT_EQ(it->GetNextNodeContainer(), Cell(1, 0));  // straight down is a stone
  // The same cell is refused while a movable piece above it could still come down.
  Build({"3 1", ". S1"});
  Frames(1);
  EXPECT_EQ(At(0, 1)->GetNextNodeContainer(), nullptr);
}

TEST_F(FallTest, DiagonalRefusedIntoACellClosedOnTopAndSide) {
  Build({"S1 1", ". S1"});
  Frames(1);
  Cell(1, 0)->topBar = true;
  EXPECT_EQ(At(0, 1)->GetNextNodeContainer(), Cell(1, 0));
  Cell(1, 0)->rightBar = true;
  EXPECT_EQ(At(0, 1)->GetNextNodeContainer(), nullptr);
}

TEST_F(FallTest, DiagonalFallEndsOnTheTargetCell) {
  Build({"S1 1", ". S1"});
  Frames(1);
  Item* it = At(0, 1);
  it->FillDown();
  ASSERT_GT(FramesToLand(it), 0);
  EXPECT_EQ(At(1, 0), it);
  EXPECT_FLOAT_EQ(it->transform->position().x, Cell(1, 0)->transform->position().x);
}

TEST_F(FallTest, PortalComesBeforeTheCellBelowAndHopsAboveTheExit) {
  Build({"1 .", ". .", "# ."});
  board->fromToNodeDict = {{Cell(0, 0), Cell(0, 1)}};
  Frames(1);
  Item* it = At(0, 0);
  EXPECT_EQ(it->GetNextNodeContainer(), Cell(0, 1));  // though (1,0) is free
  it->FillDown();
  EXPECT_TRUE(it->exitTheFromNode);
  EXPECT_EQ(At(0, 1), it);
  const Vector3 entrance = Cell(0, 0)->transform->position();
  const Vector3 exit = Cell(0, 1)->transform->position();
  float lowest = 1e9f, highestAfterHop = -1e9f;
  bool hopped = false;
  for (int f = 0; f < 300 && it->dropping; ++f) {
    Frames(1);
    Vector3 p = it->transform->position();
    if (!hopped && p.x == entrance.x) lowest = std::min(lowest, p.y);
    if (p.x == exit.x) {
      hopped = true;
      highestAfterHop = std::max(highestAfterHop, p.y);
    }
  }
  EXPECT_FALSE(it->dropping);
  EXPECT_FALSE(it->exitTheFromNode);
  EXPECT_LE(lowest, entrance.y - 2 + 0.2f);   // fell a cell height below the entrance first
  EXPECT_GT(highestAfterHop, exit.y + 1.5f);  // then came back in above the exit
  EXPECT_EQ(At(2, 1), it);                     // and fell on through the exit's column
}

TEST_F(FallTest, SpawnedPieceDropsInFromOneCellAbove) {
  Build({".", "."});
  Frames(1);
  Item* it = ToItem(Cell(0, 0)->GenerateItem(ItemType::Cookie2));
  it->Generating();
  EXPECT_FLOAT_EQ(it->transform->position().y, Cell(0, 0)->transform->position().y + 2);
  EXPECT_TRUE(it->dropping);
  ASSERT_GT(FramesToLand(it), 0);
  EXPECT_EQ(At(1, 0), it);  // kept falling into the free cell below
}

TEST_F(FallTest, SwappingPieceIsNotMovedEvenIfMarkedDropping) {
  Build({"1", "."});
  Frames(1);
  Item* it = At(0, 0);
  it->FillDown();
  it->swapping = true;
  const Vector3 before = it->transform->position();
  Frames(5);
  EXPECT_EQ(it->transform->position(), before);
  it->swapping = false;
  EXPECT_GT(FramesToLand(it), 0);
}

TEST_F(FallTest, SwappingPieceIsNotSentDown) {
  Build({"1", "."});
  Frames(1);
  At(0, 0)->swapping = true;
  At(0, 0)->FillDown();
  EXPECT_FALSE(At(0, 0)->dropping);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST_F(FallTest, StraightFallIntoAnotherPortalsExitIsNoHop) {
  // (0,0) is the entrance of a portal to (0,1); (1,0), straight below, is the exit of another.
  Build({"1 #", ". #", "# 2"});
  board->fromToNodeDict = {{Cell(0, 0), Cell(2, 1)}, {Cell(2, 1), Cell(1, 0)}};
  Frames(1);
  Item* it = At(0, 0);
  EXPECT_EQ(it->GetNextNodeContainer(), Cell(1, 0));  // its own exit is taken
  it->FillDown();
  EXPECT_FALSE(it->exitTheFromNode);
  EXPECT_GT(FramesToLand(it), 0);
  EXPECT_EQ(At(1, 0), it);
}

}  // namespace
}  // namespace game::test
