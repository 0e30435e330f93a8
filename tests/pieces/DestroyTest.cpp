// Destruction stand-in, clicks and the flight of grouped pieces.
#include "support/PieceBoard.h"

namespace game::test {
namespace {

using engine::Vector3;

// The tests step the game clock with Frames and Seconds, then read three things: the cells, the
// log, and what the board recorded. Timed behaviour is pinned from both sides: one check just
// before the expected moment and one just after it. A change to a duration in the piece code
// therefore shows up here as a failed check on one of the two sides.
class DestroyTest : public PieceTest {
 protected:
  // Needs the grid to exist, so call it after Build. The cell's lockScript is what the tests read
  // back; the parent transform alone would not tie the lock to the cell.
  void PutLock(int i, int j, LockType type = LockType::Lock1) {
    engine::GameObject* go = engine::GameObject::Create("lock", Cell(i, j)->transform);
    Lock* lock = go->AddComponent<Lock>();
    lock->type = type;
    Cell(i, j)->lockScript = lock;
  }
  // Game times (since now) at which a log line containing `text` was written, sampled per frame.
  std::vector<float> TimesOf(const std::string& text, float seconds) {
    std::vector<float> out;
    const float start = engine::Time::time;
    // Lines already in the log are not reported, so a second call with the same text returns just
    // what was written since.
    int seen = LogCount(text);
    while (engine::Time::time - start < seconds) {
      Frames(1);
      int now = LogCount(text);
      // One entry per new line, so two lines written in the same frame give two equal times and
      // counting the entries still counts the events.
      for (; seen < now; ++seen) out.push_back(engine::Time::time - start);
    }
    return out;
  }
};

TEST_F(DestroyTest, PlainPieceShrinksThenLeavesItsCellEmptyAndIsCollected) {
  Build({"3 1"});
  Frames(1);
  Item* it = At(0, 0);
  // The reference turns false once the object is gone, so the test can watch the piece's end
  // without reading through `it`, which would dangle by then.
  engine::Ref<Item> ref(it);
  it->Destroy(false, true);
  // The mark, the board's list and the particle are there as soon as the call returns; the sound
  // needs a frame more.
  EXPECT_TRUE(it->destroying);
  EXPECT_EQ(board->listDestroyingItem.size(), 1u);
  EXPECT_TRUE(engine::Log::Contains("SpawnParticle: Effects/hd/effect_destroy_f2"));
  Frames(1);
  EXPECT_TRUE(engine::Log::Contains("PlaySound: Sound/sound_combo0"));  // the shrink has started
  EXPECT_EQ(At(0, 0), it);  // the cell still holds it while it shrinks
  // The shrink ends between these two waits: alive after one frame and 0.3 s, gone 0.1 s later.
  // Collection and removal from the board's list are checked after that end.
  Seconds(0.3f);
  EXPECT_TRUE(ref);
  Seconds(0.1f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(At(0, 0), nullptr);
  EXPECT_EQ(board->collected, std::vector<ItemType>{ItemType::Cookie3});
  EXPECT_TRUE(board->listDestroyingItem.empty());
}

TEST_F(DestroyTest, LockTakesTheHitAndThePieceIsFreeAgainAQuarterSecondLater) {
  Build({"2 1"});
  PutLock(0, 0, LockType::Lock2);
  Frames(1);
  Item* it = At(0, 0);
  it->Destroy(false, true);
  // The piece is marked although the lock absorbs the hit. That mark is what keeps the next call
  // from taking Lock1 as well.
  EXPECT_TRUE(it->destroying);
  EXPECT_EQ(Cell(0, 0)->lockScript->type, LockType::Lock1);
  it->Destroy(false, true);  // still marked: no second hit
  EXPECT_EQ(Cell(0, 0)->lockScript->type, LockType::Lock1);
  // 0.2 s and then 0.3 s in total lie on either side of the quarter second after which the mark is
  // cleared.
  Seconds(0.2f);
  EXPECT_TRUE(it->destroying);
  Seconds(0.1f);
  EXPECT_FALSE(it->destroying);
  EXPECT_EQ(At(0, 0), it);
  EXPECT_TRUE(board->collected.empty());
}

TEST_F(DestroyTest, MovingOilPeelsOneLayerAtATime) {
  Build({"2"});
  Item* it = At(0, 0);
  engine::GameObject* go = engine::GameObject::Create("moveoil", it->transform);
  it->movableOil = go->AddComponent<MovableOil>();
  it->movableOil->layerNumber = 2;
  Frames(1);
  it->Destroy(false, true);
  EXPECT_EQ(it->movableOil->layerNumber, 1);
  // The pause lets the mark of the previous hit clear before the next one. Two hits use up the two
  // layers, and the third reaches the piece itself.
  Seconds(0.3f);
  it->Destroy(false, true);
  Frames(1);
  EXPECT_FALSE(it->movableOil);
  Seconds(0.3f);
  it->Destroy(false, true);
  Seconds(0.4f);
  EXPECT_EQ(At(0, 0), nullptr);
}

TEST_F(DestroyTest, NextKindTakesTheCellWhenTheShrinkEnds) {
  Build({"2"});
  Frames(1);
  Item* it = At(0, 0);
  it->next = ItemType::Cookie2ColumnBreaker;
  it->Destroy(false, true);
  // Long enough for the shrink to end. The cell is then read afresh instead of through `it`,
  // because the piece standing there is the new one, which is why it is not marked as destroying.
  Seconds(0.4f);
  ASSERT_NE(At(0, 0), nullptr);
  EXPECT_EQ(At(0, 0)->type, ItemType::Cookie2ColumnBreaker);
  EXPECT_FALSE(At(0, 0)->destroying);
}

TEST_F(DestroyTest, StoneLosesOneLayerInItsCell) {
  Build({"S3"});
  Frames(1);
  At(0, 0)->Destroy(false, true);
  // One frame is enough for the thinner stone to stand in the cell, whereas a plain piece with a
  // next kind hands its cell over when its shrink ends.
  Frames(1);
  ASSERT_NE(At(0, 0), nullptr);
  EXPECT_EQ(At(0, 0)->type, ItemType::Stone2Layer);
  Seconds(0.4f);
  EXPECT_EQ(At(0, 0)->type, ItemType::Stone2Layer);  // the old layer's end leaves it alone
}

TEST_F(DestroyTest, RowBreakerClearsItsRowButNotItsOwnCellAndEndsWithAMatchPass) {
  Build({"1 2 R3 4 5", "1 2 3 4 5"});
  Frames(1);
  At(0, 2)->Destroy(false, true);
  Frames(1);
  EXPECT_TRUE(engine::Log::Contains("PlaySound: Sound/sound_tool_line"));
  Seconds(0.1f);
  for (int j : {0, 1, 3, 4}) EXPECT_TRUE(At(0, j) && At(0, j)->destroying) << j;
  for (int j = 0; j < 5; ++j) EXPECT_FALSE(At(1, j)->destroying) << j;
  // About 0.1 s in, the swept pieces are marked but still present and no match pass has run. By
  // about 0.85 s there has been exactly one, and the whole row is empty, the breaker's own cell
  // included.
  EXPECT_EQ(board->findMatches, 0);
  Seconds(0.75f);
  EXPECT_EQ(board->findMatches, 1);
  for (int j = 0; j < 5; ++j) EXPECT_EQ(At(0, j), nullptr) << j;
}

TEST_F(DestroyTest, BombClearsItsDiamond) {
  Build({"1 2 3 4 5", "1 2 B3 4 5", "1 2 3 4 5", "1 2 3 4 5"});
  Frames(1);
  At(1, 2)->Destroy(false, true);
  // Reach is counted as rows plus columns from the bomb: (2,1) is 1 + 1 = 2 away and is hit, while
  // (0,0) is 1 + 2 = 3 away and is not.
  Seconds(0.1f);
  // Radius 2 around (1,2).
  for (auto [i, j, hit] : std::vector<std::tuple<int, int, bool>>{
           {0, 2, true}, {1, 0, true}, {1, 4, true}, {3, 2, true}, {2, 1, true}, {0, 0, false}, {3, 0, false},
           {3, 4, false}, {2, 4, false}})
    EXPECT_EQ(At(i, j)->destroying, hit) << i << "," << j;
}

TEST_F(DestroyTest, ClickOnAPlainPieceDoesNothing) {
  Build({"1 2"});
  Frames(1);
  At(0, 0)->OnClick();
  // The board starts with 20 moves, so 19 in the tests below means one move was paid.
  EXPECT_EQ(board->moveLeft, 20);
  EXPECT_FALSE(At(0, 0)->destroying);
  EXPECT_EQ(board->findMatches, 0);
}

TEST_F(DestroyTest, ClickOnALineBreakerCostsAMoveAndSetsItOff) {
  Build({"C1 2", "3 4"});
  Frames(1);
  At(0, 0)->OnClick();
  // No frame runs between the click and these checks: the move, the time bomb update, the hint
  // time and the match pass are all dealt with inside OnClick. The sweep of the column comes
  // later.
  EXPECT_EQ(board->moveLeft, 19);
  EXPECT_EQ(board->timebombs, 1);
  EXPECT_EQ(board->nextHint, 1);
  EXPECT_TRUE(board->canRoadMove);
  EXPECT_EQ(board->findMatches, 1);
  EXPECT_TRUE(At(0, 0)->destroying);
  Seconds(0.1f);
  EXPECT_TRUE(At(1, 0)->destroying);  // its column
  EXPECT_FALSE(At(1, 1)->destroying);
  At(0, 0)->OnClick();  // on its way out: not paid again
  EXPECT_EQ(board->moveLeft, 19);
}

TEST_F(DestroyTest, ClickOnABombBlastsTwiceAboutASecondApart) {
  // On the bottom row: nothing frees a cell below the second bomb, so it rests.
  Build({"1 2 3", "4 5 6", "1 B1 3"});
  Frames(1);
  At(2, 1)->OnClick();
  EXPECT_EQ(board->moveLeft, 19);
  // Sampling starts after the click returns, so finding two blasts also shows that the first one
  // is not sounded inside OnClick but in a frame soon after it.
  std::vector<float> blasts = TimesOf("PlaySound: Sound/sound_tool_bomb1", 3);
  ASSERT_EQ(blasts.size(), 2u);
  EXPECT_LT(blasts[0], 0.05f);
  EXPECT_NEAR(blasts[1] - blasts[0], 1.38f, 0.05f);  // shrink, a second at rest, one frame
  EXPECT_EQ(At(2, 1), nullptr);                        // the second bomb leaves nothing
  EXPECT_EQ(board->moveLeft, 19);
}

TEST_F(DestroyTest, ArmedBombGoesOffAtOnceWhicheverCallComesFirst) {
  Build({"1 2 3", "4 5 6", "B1 2 B3"});
  Frames(1);
  // The two bombs get the same pair of calls in opposite order, and both must end up marked. If
  // arming cancelled or blocked the hit in one order, one of the two checks would fail.
  At(2, 0)->SetToSecondBomb();
  At(2, 0)->Destroy(false, true);
  At(2, 2)->Destroy(false, true);
  At(2, 2)->SetToSecondBomb();
  EXPECT_TRUE(At(2, 0)->destroying);
  EXPECT_TRUE(At(2, 2)->destroying);
  Seconds(0.4f);
  // Each leaves its second bomb, which waits for its own timer.
  ASSERT_NE(At(2, 0), nullptr);
  EXPECT_TRUE(At(2, 0)->isSecondBomb);
  // With no next kind, the second bomb leaves its cell empty when it goes off, which ends the
  // chain after two blasts.
  EXPECT_EQ(At(2, 0)->next, ItemType::None);
  At(2, 0)->Destroy(false, true);
  EXPECT_FALSE(At(2, 0)->destroying);
}

TEST_F(DestroyTest, SecondBombWaitsWhileItCanStillFall) {
  Build({"B1", "."});
  Frames(1);
  Item* bomb = At(0, 0);
  bomb->isSecondBomb = true;  // as the bomb a first blast leaves behind
  EXPECT_FALSE(bomb->CanSwap());
  bomb->Destroy(false, true);  // ordinary hits no longer take it
  EXPECT_FALSE(bomb->destroying);
  // Longer than the one second of rest, so it is the free cell below, not the timer, that holds
  // the bomb back.
  Seconds(1.2f);
  EXPECT_FALSE(bomb->destroying);  // the cell below is free
  Cell(1, 0)->tile.reset();        // nothing to fall into any more
  // Leaves room for a full second of rest counted from the moment the cell below stops being a
  // place to fall into.
  Seconds(1.1f);
  EXPECT_TRUE(bomb->destroying);
}

TEST_F(DestroyTest, LineBreakerSwappedWithAPlainPieceSweepsItsOwnLine) {
  Build({"R1 2 3", "4 5 6"});
  Frames(1);
  At(0, 0)->drag = true;
  // A negative x swaps with the neighbour on the right: the piece dragged from (0,0) stands at
  // (0,1) afterwards. The swap tests below use the same vector.
  At(0, 0)->SwapDirection({-0.5f, 0, 0});
  // The swap is over by 0.21 s; the further 0.15 s gives the sweep time to mark the pieces on both
  // sides of the breaker.
  Seconds(0.21f);
  Item* breaker = At(0, 1);
  EXPECT_EQ(breaker->type, ItemType::Cookie1RowBreaker);
  Seconds(0.15f);
  EXPECT_TRUE(At(0, 0)->destroying);
  EXPECT_TRUE(At(0, 2)->destroying);
  EXPECT_FALSE(At(1, 1)->destroying);
}

TEST_F(DestroyTest, TwoLineBreakersMakeOneCrossFromTheDraggedPiece) {
  Build({"1 2 3", "4 R1 C2", "1 2 3"});
  Frames(1);
  Item* dragged = At(1, 1);
  Item* partner = At(1, 2);
  dragged->drag = true;
  dragged->SwapDirection({-0.5f, 0, 0});
  Seconds(0.21f);
  EXPECT_EQ(dragged->effect, BreakerEffect::Cross);
  // Without its breaker kind the partner has no line of its own to sweep, so a single cross
  // results. Its type is Cookie1 while its color stays 2, so the two need not agree.
  EXPECT_EQ(partner->type, ItemType::Cookie1);
  EXPECT_EQ(partner->color, 2);
  Seconds(0.15f);
  // Centred on the dragged piece's new cell (1,2): its row and its column.
  for (auto [i, j] : {std::pair{0, 2}, std::pair{2, 2}, std::pair{1, 0}, std::pair{1, 1}})
    EXPECT_TRUE(At(i, j)->destroying) << i << "," << j;
  EXPECT_FALSE(At(0, 0)->destroying);
}

TEST_F(DestroyTest, BombWithALineBreakerRaisesTheBigCross) {
  Build({"1 2 3", "4 B1 C2", "1 2 3"});
  Frames(1);
  At(1, 1)->drag = true;
  At(1, 1)->SwapDirection({-0.5f, 0, 0});
  Seconds(0.21f);
  // The flag is up once the swap is over, before the board has been asked to run the cross.
  EXPECT_TRUE(board->inBigCross);
  EXPECT_EQ(At(1, 1)->type, ItemType::Cookie1);  // the partner, now a plain piece
  EXPECT_EQ(At(1, 2)->effect, BreakerEffect::BigCross);
  // Its destruction, starting a frame later, hands the cross to the board.
  Frames(2);
  EXPECT_EQ(board->sequences, std::vector<std::string>{"BigCrossDestroy 1,2"});
}

TEST_F(DestroyTest, TwoBombsBlastFourTimesWithReachThree) {
  Build({"1 2 3 4 5 6 1", "1 2 3 4 5 6 1", "1 2 B3 B4 5 6 1"});
  Frames(1);
  At(2, 2)->drag = true;
  At(2, 2)->SwapDirection({-0.5f, 0, 0});
  // 0.3 s covers the swap and the first blast of both bombs. The second call then counts from the
  // current log, so its two entries are the later blasts, making four in all.
  std::vector<float> blasts = TimesOf("PlaySound: Sound/sound_tool_bomb1", 0.3f);
  EXPECT_EQ(blasts.size(), 2u);
  // The dragged bomb moved from (2,2) to (2,3), and 6 - 3 = 3 is one more than the reach of a
  // single bomb.
  EXPECT_TRUE(At(2, 6)->destroying);  // three cells from the dragged bomb's new cell
  blasts = TimesOf("PlaySound: Sound/sound_tool_bomb1", 3);
  EXPECT_EQ(blasts.size(), 2u);
}

TEST_F(DestroyTest, GroupedPiecesFlyIntoTheSpecialPiece) {
  Build({"1 1 1 1"});
  Frames(1);
  const Vector3 target = Cell(0, 1)->transform->position();
  At(0, 1)->next = ItemType::Cookie1RowBreaker;
  engine::Ref<Item> chosen(At(0, 1)), other(At(0, 3));
  for (int j = 0; j < 4; ++j) At(0, j)->DestroyByCombine(target, false);
  EXPECT_TRUE(engine::Log::Contains("SpawnParticle: Effects/Common/effect_collect"));
  EXPECT_EQ(board->collected.size(), 4u);  // counted when the flight begins
  // Just past the 0.25 s flight of the piece already on the target. Its next kind appears at that
  // moment, while the piece from two cells away is still flying; that one needs 0.2 s more.
  Seconds(0.27f);
  EXPECT_FALSE(chosen);  // 0.25 s
  EXPECT_TRUE(other);
  ASSERT_NE(At(0, 1), nullptr);
  EXPECT_EQ(At(0, 1)->type, ItemType::Cookie1RowBreaker);
  Seconds(0.2f);
  EXPECT_FALSE(other);  // 0.45 s
  EXPECT_EQ(At(0, 3), nullptr);
  EXPECT_EQ(board->collected.size(), 4u);  // not counted twice
}

TEST_F(DestroyTest, GroupedPieceUnderALockStays) {
  Build({"1 1 1"});
  PutLock(0, 2);
  Frames(1);
  Item* locked = At(0, 2);
  locked->DestroyByCombine(Cell(0, 0)->transform->position(), false);
  // The lock has one layer, so this call uses it up at once. The lock takes the place of the
  // flight: the piece stays in its cell and loses its mark again.
  EXPECT_FALSE(Cell(0, 2)->lockScript);
  Seconds(0.5f);
  EXPECT_EQ(At(0, 2), locked);
  EXPECT_FALSE(locked->destroying);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// One swap and the request it must lead to. The sequence text is the request's name followed by
// its arguments, compared as a whole.
struct RainbowPairCase {
  std::vector<std::string> grid;  // the dragged piece at (0,0) swaps with (0,1)
  std::string sequence;           // what the board is asked to run
  bool rainbowFirst;              // the call names the rainbow first whichever was dragged
};

// Deriving from DestroyTest gives each case the same fresh board and helpers as the plain tests.
class RainbowPairTest : public DestroyTest, public ::testing::WithParamInterface<RainbowPairCase> {};

TEST_P(RainbowPairTest, HandsThePairToTheBoardsSequence) {
  const RainbowPairCase& c = GetParam();
  Build(c.grid);
  Frames(1);
  Item* dragged = At(0, 0);
  Item* partner = At(0, 1);
  dragged->drag = true;
  dragged->SwapDirection({-0.5f, 0, 0});
  Seconds(0.21f);
  EXPECT_EQ(board->moveLeft, 19);
  EXPECT_EQ(board->sequences, std::vector<std::string>{c.sequence});
  // Either piece may be the dragged one, so the rainbow is looked up by kind. With two rainbows
  // this picks the dragged piece, and rainbowFirst is false there because the order is simply
  // dragged, then partner.
  Item* rainbow = dragged->IsCookieRainbow() ? dragged : partner;
  Item* other = rainbow == dragged ? partner : dragged;
  if (c.rainbowFirst) EXPECT_EQ(board->sequencePieces, (std::vector<ItemBase*>{rainbow, other}));
  else EXPECT_EQ(board->sequencePieces, (std::vector<ItemBase*>{dragged, partner}));
  // Nothing is destroyed on the piece side: the board's sequence does it.
  EXPECT_FALSE(dragged->destroying);
  EXPECT_FALSE(partner->destroying);
}

// The number in a sequence is the colour of the rainbow's partner. An egg leads to the same
// request as a plain piece of its colour, a breaker also passes its kind, and two rainbows pass no
// colour.
INSTANTIATE_TEST_SUITE_P(
    Pairs, RainbowPairTest,
    ::testing::Values(RainbowPairCase{{"* 2 3", "4 5 6"}, "RainbowDestroy 2", true},
                      RainbowPairCase{{"2 * 3", "4 5 6"}, "RainbowDestroy 2", true},
                      RainbowPairCase{{"* E3 1", "4 5 6"}, "RainbowDestroy 3", true},
                      RainbowPairCase{{"* R3 1", "4 5 6"}, "RainbowWithBreaker Cookie3RowBreaker 3", true},
                      RainbowPairCase{{"C4 * 1", "4 5 6"}, "RainbowWithBreaker Cookie4ColumnBreaker 4", true},
                      RainbowPairCase{{"B5 * 1", "4 5 6"}, "RainbowWithBreaker Cookie5BombBreaker 5", true},
                      RainbowPairCase{{"* * 1", "4 5 6"}, "TwoRainbowDestroy", false}));

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST_F(DestroyTest, LayeredBlockersLoseOneLayerPerHitInTheirCell) {
  Build({". ."});
  Cell(0, 0)->InstantiateItem(ItemType::Chocolate, 0, 2);
  Cell(0, 1)->InstantiateItem(ItemType::HardStone, 0, 2);
  Frames(1);
  // Both blockers start with two layers. After the first hit the same kind stands there with one
  // layer; after the second the cell ends up empty. Two blockers times two hits gives the four
  // collected entries.
  for (int hit = 0; hit < 2; ++hit) {
    At(0, 0)->Destroy(false, true);
    At(0, 1)->Destroy(false, true);
    Frames(1);
    if (hit == 0) {
      ASSERT_NE(At(0, 0), nullptr);
      ASSERT_NE(At(0, 1), nullptr);
      EXPECT_EQ(At(0, 0)->type, ItemType::Chocolate);
      EXPECT_EQ(At(0, 0)->layerNumber, 1);
      EXPECT_EQ(At(0, 1)->type, ItemType::HardStone);
      EXPECT_EQ(At(0, 1)->layerNumber, 1);
    }
    // Lets the removed layer finish before the next hit. The pieces are fetched again through At
    // on each round, since the cell's piece may have been replaced.
    Seconds(0.4f);
  }
  EXPECT_EQ(At(0, 0), nullptr);
  EXPECT_EQ(At(0, 1), nullptr);
  // Each piece removed is collected once: the last hard stone layer with its count at 0.
  EXPECT_EQ(board->collected.size(), 4u);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST_F(DestroyTest, EggsInAGroupHatchWhereTheyStand) {
  Build({"1 E1 1"});
  Frames(1);
  Item* egg = At(0, 1);
  egg->next = ItemType::Cookie4;
  const engine::Vector3 before = egg->transform->position();
  // The target is the neighbouring cell, so an unchanged position two frames later shows that the
  // egg did not start to fly.
  egg->DestroyByCombine(Cell(0, 0)->transform->position(), false);
  Frames(2);
  EXPECT_EQ(egg->transform->position(), before);
  ASSERT_NE(At(0, 1), nullptr);
  EXPECT_EQ(At(0, 1)->type, ItemType::Cookie4);  // the hatchling takes the cell at once
  EXPECT_TRUE(engine::Log::Contains("PlaySound: Sound/sound_clear_egg"));
}

TEST_F(DestroyTest, RecolouredEggTakesTheEggKindOfItsColour) {
  Build({"E2"});
  At(0, 0)->color = 5;
  // The colour changes but the family does not: an egg given colour 5 becomes Egg5, not Cookie5.
  At(0, 0)->ChangeSprite(5);
  EXPECT_EQ(At(0, 0)->type, ItemType::Egg5);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST_F(DestroyTest, LastStoneLayerRevealsTheHiddenPieceOnce) {
  Build({"S1 S1"});
  // One entry per cell, in order: the first stone hides a Cookie2, the second hides nothing and so
  // leaves its cell empty.
  LevelLoader::Instance().hideConfigItemLayerData = {ItemType::Cookie2, ItemType::None};
  Frames(1);
  At(0, 0)->Destroy(false, true);
  At(0, 1)->Destroy(false, true);
  Frames(1);
  ASSERT_NE(At(0, 0), nullptr);
  EXPECT_EQ(At(0, 0)->type, ItemType::Cookie2);
  EXPECT_TRUE(At(0, 0)->showSpawnAnim);
  EXPECT_EQ(At(0, 1), nullptr);
  // The entry is cleared when the piece is revealed, so the same cell cannot reveal it a second
  // time.
  EXPECT_EQ(LevelLoader::Instance().hideConfigItemLayerData[0], ItemType::None);
  Seconds(0.4f);
  EXPECT_EQ(At(0, 0)->type, ItemType::Cookie2);  // the stone's end leaves the revealed piece
}

TEST_F(DestroyTest, FireflyBoxGivesOneFireflyPerHitAndGoesWithTheLast) {
  Build({"."});
  Cell(0, 0)->GenerateItem(ItemType::FireflyBox);
  At(0, 0)->layerNumber = 3;
  Frames(1);
  Item* box = At(0, 0);
  // No frame passes between these hits, so neither may leave a mark that blocks the next. Two of
  // the three fireflies go here, and the box must remain.
  for (int hit = 0; hit < 2; ++hit) box->OnHit();
  EXPECT_EQ(board->collected.size(), 2u);
  EXPECT_FALSE(box->destroying);
  box->Destroy(false, true);  // effects never take it
  EXPECT_FALSE(box->destroying);
  // The last of the three layers: this hit gives its firefly and also starts the removal of the
  // box, so three entries are collected, one per hit.
  box->OnHit();
  EXPECT_TRUE(box->destroying);
  Seconds(0.4f);
  EXPECT_EQ(At(0, 0), nullptr);
  EXPECT_EQ(board->collected.size(), 3u);  // the box itself is not collected
}

TEST_F(DestroyTest, TimebombExplosionTakesLockAndPieceAtOnceWithoutCollecting) {
  Build({"2"});
  PutLock(0, 0);
  Frames(1);
  engine::Ref<Item> bomb(At(0, 0));
  bomb->TimebombBomb();
  // The lock does not shield the piece as it does from Destroy, and there is no shrink: the cell
  // is empty on return. The object itself is checked for a frame later.
  EXPECT_FALSE(Cell(0, 0)->lockScript);
  EXPECT_EQ(At(0, 0), nullptr);
  Frames(1);
  EXPECT_FALSE(bomb);
  EXPECT_TRUE(board->collected.empty());
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST_F(DestroyTest, SameColourGatheringTurnsPlainPiecesIntoTheBreakerKind) {
  Build({"2 2 3", "R1 2 3"});
  Frames(1);
  Item* breaker = At(1, 0);
  // The pieces of colour 2 take the kind of the breaker passed in, Cookie1RowBreaker, although
  // their colour is not 1. The two pieces of colour 3 are left out of the list.
  breaker->DestroyItemSameColor(2, breaker);
  for (auto [i, j] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 1}})
    EXPECT_EQ(At(i, j)->type, ItemType::Cookie1RowBreaker) << i << "," << j;
  // The board's staggered sweep takes the list: the booster's piece first, then the colour.
  std::vector<ItemBase*> listed;
  for (auto& r : board->sameColorList) listed.push_back(r.get());
  // Order matters because the board sweeps the list in turn: the breaker, then the matches row by
  // row from the top, left to right.
  EXPECT_EQ(listed, (std::vector<ItemBase*>{breaker, At(0, 0), At(0, 1), At(1, 1)}));
  EXPECT_EQ(board->sequences, std::vector<std::string>{"DestroySameColorList 0"});
}

}  // namespace
}  // namespace game::test
