// The piece's kind rules: family tests, Movable / Matchable / Destroyable, the special-piece
// kinds, the first layout's recolouring and the cell link.
#include <gtest/gtest.h>

#include <set>

#include "support/CellFixture.h"

using namespace celltest;

namespace {

// Asks one piece about its rules while its fields are rewritten in place. SetUp builds a board of
// three by three cells and Piece puts the piece under test on the middle cell (1, 1), so it has a
// neighbour on all four sides. Most tests then assign type, color or node directly and ask again,
// which checks that the answers follow the current fields and not the state at placing. A test
// that needs a fresh board resets the engine, builds the board anew and places its piece again.
struct KindsTest : CellTest {
  void SetUp() override {
    CellTest::SetUp();
    MakeBoard({"___", "___", "___"});
  }
  StandInItem* Piece(ItemType t, int color = -1) { return Put(1, 1, t, color); }
};

TEST_F(KindsTest, TheRainbowAndTheEggPlaceholders) {
  StandInItem* p = Piece(ItemType::CookieRainbow);
  EXPECT_TRUE(p->IsRainbowBreaker());
  EXPECT_TRUE(p->IsCookieRainbow());
  EXPECT_FALSE(p->IsBreaker());
  EXPECT_FALSE(p->IsFruit());
  // The placeholder is not an egg yet; a concrete kind such as Egg1 is.
  p->type = ItemType::EggRandom;
  EXPECT_FALSE(p->IsEgg());
  p->type = ItemType::Egg1;
  EXPECT_TRUE(p->IsEgg());
}

TEST_F(KindsTest, ACatCarryingMovingOilIsNotCollectable) {
  StandInItem* cat = Piece(ItemType::Cat2);
  EXPECT_TRUE(cat->IsCollectable());
  EXPECT_FALSE(cat->Destroyable());
  // The kind stays Cat2 and the component is linked by hand, so the answers below flip through the
  // movableOil pointer alone.
  cat->movableOil = cat->gameObject->AddComponent<MovableOil>();
  EXPECT_FALSE(cat->IsCollectable());
  EXPECT_TRUE(cat->Destroyable());  // a hit only peels the oil
  EXPECT_TRUE(cat->HasUpperLayer());
}

TEST_F(KindsTest, MovableByKindAndByTheCellsOverlays) {
  // Raw ItemType values of the kinds that never move: renumbering the enum breaks this test even
  // when the rule is unchanged. For example 28 and 36 move, while 29 to 35 stay.
  const std::set<int> still{29, 30, 31, 32, 33, 34, 35, 46, 47, 48, 49, 50, 51, 52, 68, 69, 70};
  StandInItem* p = Piece(ItemType::Cookie1);
  for (int k = 2; k <= 70; ++k) {
    p->type = static_cast<ItemType>(k);
    EXPECT_EQ(p->Movable(), !still.count(k)) << k;
  }
  // Movable and Swapable are separate questions: this stone moves but cannot be swapped.
  p->type = ItemType::MoveStaticStone3;
  EXPECT_TRUE(p->Movable());
  EXPECT_FALSE(p->Swapable());
  // Under a lock or oil nothing moves; an overlay of type None does not hold it.
  p->type = ItemType::Cookie1;
  Lock* l = LayLock(1, 1, LockType::Lock1);
  EXPECT_FALSE(p->Movable());
  l->type = LockType::None;
  EXPECT_TRUE(p->Movable());
  // The lock of type None is still there, so the oil alone holds the piece now.
  LayOil(1, 1, OilType::Oil2);
  EXPECT_FALSE(p->Movable());
  // A piece between cells has no overlay over it.
  p->node = nullptr;
  // The oil still lies on (1, 1); only the link from the piece is gone. Overlays are found through
  // node, and a null node must be accepted.
  EXPECT_TRUE(p->Movable());
  EXPECT_FALSE(p->HasUpperLayer());
}

TEST_F(KindsTest, MatchableByKindAndTheSecondBomb) {
  StandInItem* p = Piece(ItemType::Cookie1);
  for (int k = 2; k <= 70; ++k) {
    p->type = static_cast<ItemType>(k);
    // Kinds 26 to 53 and those from 68 up do not match, so 25, 54 and 67 lie just on the matching
    // side. Each kind in the unmovable set above falls in these ranges, but not the reverse: 36
    // moves and still does not match.
    const bool expected = !((k >= 26 && k <= 53) || k >= 68);
    EXPECT_EQ(p->Matchable(), expected) << k;
  }
  p->type = ItemType::Cookie3BombBreaker;
  EXPECT_TRUE(p->Matchable());
  EXPECT_TRUE(p->Destroyable());
  // The flag stays set when the kind changes below, so the row breaker's answer shows that the
  // flag alone decides nothing.
  p->isSecondBomb = true;
  EXPECT_FALSE(p->Matchable());
  EXPECT_FALSE(p->Destroyable());
  p->type = ItemType::Cookie3RowBreaker;  // only bomb breakers are second bombs
  EXPECT_TRUE(p->Matchable());
}

TEST_F(KindsTest, DestroyableRulesInOrder) {
  struct Case {
    ItemType kind;
    int layers;
    bool lock, oil;
    bool expected;
  };
  // Rows that differ in one column isolate a rule. Cat1 is refused bare, accepted under a lock and
  // refused again under oil, while the rainbow is accepted under either and the monster is refused
  // even when locked. The cake flips between one layer and two.
  const Case cases[] = {
      {ItemType::Cat1, -1, false, false, false},          {ItemType::Cat1, -1, true, false, true},
      {ItemType::Cat1, -1, false, true, false},           {ItemType::CookieRainbow, -1, false, false, false},
      {ItemType::CookieRainbow, -1, false, true, true},   {ItemType::CookieRainbow, -1, true, false, true},
      {ItemType::Monster, -1, true, false, false},        {ItemType::Factory, -1, false, false, false},
      {ItemType::FireflyBox, 3, false, false, false},     {ItemType::Cake, 1, false, false, false},
      {ItemType::Cake, 2, false, false, true},            {ItemType::Stone3Layer, -1, false, false, true},
      {ItemType::Chocolate, 2, false, false, true},       {ItemType::Cookie6, -1, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(ItemTypeName(c.kind)) + (c.lock ? " lock" : "") + (c.oil ? " oil" : ""));
    // Each case starts on a new one-cell board, so no lock or oil is left over from the case
    // before.
    engine::Engine::Reset();
    MakeBoard({"_"});
    StandInItem* p = Put(0, 0, c.kind);
    p->layerNumber = c.layers;
    if (c.lock) LayLock(0, 0, LockType::Lock1);
    if (c.oil) LayOil(0, 0, OilType::Oil1);
    EXPECT_EQ(p->Destroyable(), c.expected);
  }
}

TEST_F(KindsTest, SpecialKindsForEachFamily) {
  StandInItem* p = Piece(ItemType::Cookie3);
  EXPECT_EQ(p->GetColumnBreaker(ItemType::Cookie3), ItemType::Cookie3ColumnBreaker);
  EXPECT_EQ(p->GetRowBreaker(ItemType::Cookie3), ItemType::Cookie3RowBreaker);
  EXPECT_EQ(p->GetBombBreaker(ItemType::Cookie3), ItemType::Cookie3BombBreaker);
  // The piece is still a Cookie3, so the colours 5 and 4 in these two answers come from the
  // argument.
  EXPECT_EQ(p->GetBombBreaker(ItemType::Cookie5RowBreaker), ItemType::Cookie5BombBreaker);
  EXPECT_EQ(p->GetBombBreaker(ItemType::Butterfly4), ItemType::Cookie4BombBreaker);
  // Eggs: a column or bomb breaker of their colour, never a row breaker.
  p->type = ItemType::Egg2;
  EXPECT_EQ(p->GetColumnBreaker(ItemType::Egg2), ItemType::Cookie2ColumnBreaker);
  EXPECT_EQ(p->GetRowBreaker(ItemType::Egg2), ItemType::None);
  EXPECT_EQ(p->GetBombBreaker(ItemType::Egg2), ItemType::Cookie2BombBreaker);
  p->type = ItemType::Timebomb;
  // The kind Timebomb names no colour, so the piece's color field supplies it: 6 leads to
  // Cookie6BombBreaker.
  p->color = 6;
  EXPECT_EQ(p->GetBombBreaker(ItemType::Timebomb), ItemType::Cookie6BombBreaker);
  p->type = ItemType::Stone1Layer;
  EXPECT_EQ(p->GetBombBreaker(ItemType::Stone1Layer), ItemType::None);
  // Butterfly4 gave a bomb breaker above, yet a column breaker is refused for Butterfly1.
  // GetColRowBreaker, tested next, does turn a butterfly into a line breaker.
  EXPECT_EQ(p->GetColumnBreaker(ItemType::Butterfly1), ItemType::None);
}

TEST_F(KindsTest, ColRowBreakerByDirectionAndKind) {
  StandInItem* p = Piece(ItemType::Timebomb, 3);
  // The row breaker needs a sideways part larger than the upright one. The tie compares 2 with 2
  // and zero compares 0 with 0, so both fall to the column breaker.
  const engine::Vector3 across{1, 0, 0}, down{0, 1, 0}, tie{-2, 2, 0}, zero{};
  EXPECT_EQ(p->GetColRowBreaker(ItemType::Timebomb, across), ItemType::Cookie3RowBreaker);
  EXPECT_EQ(p->GetColRowBreaker(ItemType::Timebomb, down), ItemType::Cookie3ColumnBreaker);
  EXPECT_EQ(p->GetColRowBreaker(ItemType::Cookie1, tie), ItemType::Cookie1ColumnBreaker);
  EXPECT_EQ(p->GetColRowBreaker(ItemType::Cookie1, zero), ItemType::Cookie1ColumnBreaker);
  EXPECT_EQ(p->GetColRowBreaker(ItemType::Butterfly5, across), ItemType::Cookie5RowBreaker);
  // An egg gets a row breaker by this path, although GetRowBreaker answers None for one.
  EXPECT_EQ(p->GetColRowBreaker(ItemType::Egg4, across), ItemType::Cookie4RowBreaker);
  // The old direction is dropped and only colour 2 is kept.
  EXPECT_EQ(p->GetColRowBreaker(ItemType::Cookie2ColumnBreaker, across), ItemType::Cookie2RowBreaker);
  for (ItemType none : {ItemType::None, ItemType::CookieRandom, ItemType::CookieRainbow, ItemType::Stone1Layer,
                        ItemType::Monster})
    EXPECT_EQ(p->GetColRowBreaker(none, across), ItemType::None) << ToInt(none);
}

TEST_F(KindsTest, TheBonusPhaseDrawsOneOfTheThreeBreakersOfTheColourWithTheSound) {
  StandInItem* p = Piece(ItemType::Cookie4);
  std::set<ItemType> seen;
  // Random draws: with equal chances, 60 of them miss one of the three kinds less than once in a
  // billion runs.
  for (int k = 0; k < 60; ++k) {
    // Cleared before each draw, so the sound found below belongs to this call.
    engine::Log::Clear();
    p->SetRandomCookieBreakerNextType();
    seen.insert(p->next);
    EXPECT_TRUE(engine::Log::Contains("PlaySound: Sound/sound_create"));
  }
  EXPECT_EQ(seen, (std::set<ItemType>{ItemType::Cookie4ColumnBreaker, ItemType::Cookie4RowBreaker,
                                      ItemType::Cookie4BombBreaker}));
}

TEST_F(KindsTest, WritingNextSoundsEveryTimeEvenWithTheSameValue) {
  StandInItem* p = Piece(ItemType::Cookie4);
  p->SetNext(ItemType::CookieRainbow);
  p->SetNext(ItemType::CookieRainbow);
  int sounds = 0;
  // Each equal line adds 1. A setter that skipped unchanged values would stop at 1.
  for (auto& l : engine::Log::Lines()) sounds += l.text == "PlaySound: Sound/sound_create";
  EXPECT_EQ(sounds, 2);
  EXPECT_EQ(p->Next(), ItemType::CookieRainbow);
}

TEST_F(KindsTest, GenerateColorAvoidsTheFourNeighboursAndNeverDealsSix) {
  // The four sides use up 1 to 4 and six is never dealt, so 5 is the only colour left and the
  // random draw has one possible answer.
  PutColors({"_1_", "2_3", "_4_"});
  StandInItem* p = Piece(ItemType::Cookie1);
  for (int k = 0; k < 20; ++k) {
    p->GenerateColor();
    EXPECT_EQ(p->color, 5);
    EXPECT_EQ(p->type, ItemType::Cookie5);
  }
  // Corners do not count, and an empty neighbourhood never gives six.
  engine::Engine::Reset();
  MakeBoard({"___", "___", "___"});
  PutColors({"6_6", "___", "6_6"});
  p = Piece(ItemType::Cookie1);
  std::set<int> seen;
  for (int k = 0; k < 200; ++k) {
    p->GenerateColor();
    seen.insert(p->color);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST_F(KindsTest, GenerateColorMovesAnEggsKindWithItsColour) {
  PutColors({"_1_", "2_3", "_4_"});
  StandInItem* egg = Piece(ItemType::Egg2, 2);
  egg->GenerateColor();
  EXPECT_EQ(egg->changeSpriteCalls, std::vector<int>{5});
  EXPECT_EQ(egg->color, 5);
  EXPECT_EQ(egg->type, ItemType::Egg5);
}

TEST_F(KindsTest, IsOriginRandomReadsTheCellsLevelEntry) {
  auto& data = LevelLoader::Instance().itemDetailedInfomation;
  // Entries run row by row: cell (1, 1) on a board three wide is 1 * 3 + 1 = 4. The piece at (0,
  // 1) reads entry 1, which is not marked.
  data[4].isOriginalRandom = true;
  EXPECT_TRUE(Piece(ItemType::Cookie1)->IsOriginRandom());
  EXPECT_FALSE(Put(0, 1, ItemType::Cookie1)->IsOriginRandom());
  data.clear();  // a short list never reads past its end
  EXPECT_FALSE(At(1, 1)->item->IsOriginRandom());
}

TEST_F(KindsTest, AttachToMovesThePieceAndLetsGoOnlyOfItsOwnCell) {
  StandInItem* p = Put(0, 0, ItemType::Cookie1);
  const engine::Vector3 where = p->transform->position();
  p->AttachTo(At(1, 0));
  EXPECT_EQ(At(1, 0)->item, p);
  EXPECT_EQ(At(0, 0)->item, nullptr);
  EXPECT_EQ(p->node, At(1, 0));
  EXPECT_EQ(p->transform->parent(), At(1, 0)->transform);
  EXPECT_EQ(p->transform->position(), where);  // it falls there by itself
  // Its old cell already holds a successor: the successor stays.
  StandInItem* next = Put(1, 0, ItemType::Cookie2);
  // The piece and the cell now disagree: node names (1, 0), but that cell's item is next. AttachTo
  // may empty the old cell only if the cell still holds the piece itself.
  p->node = At(1, 0);
  p->AttachTo(At(2, 0));
  EXPECT_EQ(At(1, 0)->item, next);
  EXPECT_EQ(At(2, 0)->item, p);
}

TEST_F(KindsTest, ResetDestroyingClearsTheMarksAndTheRainbowEntry) {
  StandInItem* p = Piece(ItemType::Cookie1);
  StandInItem* other = Put(0, 0, ItemType::Cookie2);
  p->destroying = p->destroyingRainbow = p->toBeCombine = p->toBeDestroy = p->dontDestroyNeighbor = true;
  // The second entry tells erasing the piece's own entry apart from clearing the whole list.
  board->dictEffectItem = {{p, nullptr}, {other, nullptr}};
  p->ResetDestroying();
  EXPECT_FALSE(p->destroying || p->destroyingRainbow || p->toBeCombine || p->toBeDestroy || p->dontDestroyNeighbor);
  ASSERT_EQ(board->dictEffectItem.size(), 1u);
  EXPECT_EQ(board->dictEffectItem[0].first, other);
  // By name, after a delay.
  p->destroying = true;
  p->ResetDestroyingDelay(0.25f);
  // 0.2 s is short of the 0.25 s delay; the next step brings the total to 0.3 s and passes it.
  engine::Engine::Advance(0.2f);
  EXPECT_TRUE(p->destroying);
  engine::Engine::Advance(0.1f);
  EXPECT_FALSE(p->destroying);
}

}  // namespace
