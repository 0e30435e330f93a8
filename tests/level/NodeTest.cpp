// The cell: its place and neighbours, and the hits on its layers.
#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "core/ResMgr.h"
#include "support/CellFixture.h"

using namespace celltest;

namespace {

// Builds small boards from text rows and works on one cell at a time. The first fixture reads
// neighbours, order, position and tile type; the others lay jelly, locks, oil, footcloth or a
// highlight on a cell and hit it or set it off. Results are read from the layer's own fields, from
// the lists the board keeps of what was collected, and from the engine log. Destruction and timers
// are checked after the test steps or advances the engine, and a Ref shows whether the object is
// gone.
struct NodePlaceTest : CellTest {};

TEST_F(NodePlaceTest, NeighboursStopAtTheEdgesAndNeverWrapAcrossARow) {
  MakeBoard({"___", "___", "___"});
  Node* corner = At(0, 0);
  EXPECT_EQ(corner->TopNeighbor(), nullptr);
  EXPECT_EQ(corner->leftNeighbor(), nullptr);
  EXPECT_EQ(corner->TopLeftNeighbor(), nullptr);
  EXPECT_EQ(corner->TopRightNeighbor(), nullptr);
  EXPECT_EQ(corner->BottomLeftNeighbor(), nullptr);
  EXPECT_EQ(corner->BottomRightNeighbor(), At(1, 1));
  EXPECT_EQ(corner->RightNeighbor(), At(0, 1));
  EXPECT_EQ(corner->BottomNeighbor(), At(1, 0));
  // The end of row 0 and the start of row 1 are next to each other in the cell list only.
  EXPECT_EQ(At(0, 2)->RightNeighbor(), nullptr);
  EXPECT_EQ(At(1, 0)->leftNeighbor(), nullptr);
  // Plain list arithmetic would give 2 + 3 + 1 = 6 here, which is cell (2,0), so the column has to
  // be checked and not just the index.
  EXPECT_EQ(At(0, 2)->BottomRightNeighbor(), nullptr);
  EXPECT_EQ(At(1, 0)->TopLeftNeighbor(), nullptr);
  Node* far = At(2, 2);
  EXPECT_EQ(far->BottomNeighbor(), nullptr);
  EXPECT_EQ(far->RightNeighbor(), nullptr);
  EXPECT_EQ(far->TopLeftNeighbor(), At(1, 1));
  // Here too a bare index, 8 - 3 + 1 = 6, would land on (2,0).
  EXPECT_EQ(far->TopRightNeighbor(), nullptr);
  EXPECT_EQ(far->BottomLeftNeighbor(), nullptr);
}

TEST_F(NodePlaceTest, OrderOnBoardUsesTheColumnCount) {
  MakeBoard({"_________", "_________", "_________"});
  // Two full rows of 9 come before row 2, so column 4 has order 2 * 9 + 4 = 22.
  EXPECT_EQ(At(2, 4)->OrderOnBoard(), 22);
  EXPECT_EQ(At(0, 8)->OrderOnBoard(), 8);
}

TEST_F(NodePlaceTest, WorldPositionIsTheBoardsCellPosition) {
  MakeBoard({"__", "__", "__"});
  // The board is moved after it is built, so the expected values hold only if a cell's position
  // follows the board's transform.
  board->transform->SetPosition({10, 0, 0});
  // Two columns of size 2 straddle the board's centre; three rows put row 1 on it.
  EXPECT_EQ(At(1, 0)->WorldPosition(), (engine::Vector3{9, 0, 0}));
  // Column 1 lies half a cell right of the centre, 10 + 1 = 11, and row 0 a whole cell of 2 above
  // row 1, so y is 2.
  EXPECT_EQ(At(0, 1)->WorldPosition(), (engine::Vector3{11, 2, 0}));
}

TEST_F(NodePlaceTest, OnlyLightAndDarkTilesStorePieces) {
  // The three characters give a tile that holds pieces, a pass-through tile and no tile.
  MakeBoard({"_p."});
  EXPECT_TRUE(At(0, 0)->CanStoreItem());
  EXPECT_FALSE(At(0, 1)->CanStoreItem());
  EXPECT_FALSE(At(0, 2)->CanStoreItem());
  // The type is changed in place to show that the answer follows the cell's current type and is
  // not fixed when the board is built.
  At(0, 0)->type = TileType::DarkTile;
  EXPECT_TRUE(At(0, 0)->CanStoreItem());
  At(0, 0)->type = TileType::Spawner;
  EXPECT_FALSE(At(0, 0)->CanStoreItem());
}

struct NodeLayerTest : CellTest {};

// One row of the table: what lies on the cell and whether a hit then reaches the jelly beneath it.
struct JellyCase {
  ItemType piece;  // None: an empty cell
  bool hit;
};

// The number of layers matters as well as the kind: a coconut with one layer lets the hit through,
// one with two layers holds it back.
TEST_F(NodeLayerTest, JellyIsHitOnlyUnderPiecesThatLetItGo) {
  const JellyCase cases[] = {
      {ItemType::None, true},           {ItemType::Cookie3, true},          {ItemType::Butterfly2, true},
      {ItemType::Cookie1RowBreaker, true}, {ItemType::Cookie4BombBreaker, true}, {ItemType::Coconut1Layer, true},
      {ItemType::CookieRainbow, false}, {ItemType::Coconut2Layer, false},   {ItemType::Egg1, false},
      {ItemType::Timebomb, false},      {ItemType::Stone1Layer, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(ItemTypeName(c.piece)));
    engine::Engine::Reset();
    MakeBoard({"_"});
    if (c.piece != ItemType::None) Put(0, 0, c.piece, 3);
    // The Ref compares equal to null once the jelly is destroyed, where a raw pointer would dangle
    // and could not be tested.
    engine::Ref<Jelly> jl(LayJelly(0, 0, JellyType::Jelly1));
    At(0, 0)->JellyExplode();
    EXPECT_EQ(board->jellies.size(), c.hit ? 1u : 0u);
    // The cell's link is checked right after the hit, before the engine steps; the object itself
    // is checked after the step.
    EXPECT_EQ(At(0, 0)->jelly == nullptr, c.hit);
    engine::Engine::Step();
    EXPECT_EQ(jl == nullptr, c.hit);
  }
}

TEST_F(NodeLayerTest, JellyOfTwoLevelsLosesOneLevelPerHit) {
  MakeBoard({"_"});
  Jelly* jl = LayJelly(0, 0, JellyType::Jelly2);
  engine::Ref<Jelly> ref(jl);
  At(0, 0)->JellyExplode();
  // The same Jelly object stays on the cell with a lower type, so jl is still valid here and
  // nothing has been collected.
  EXPECT_EQ(jl->type, JellyType::Jelly1);
  EXPECT_TRUE(board->jellies.empty());
  EXPECT_TRUE(engine::Log::Contains("SpawnParticle: Effects/hd/effect_destroy_jelly2"));
  // The picture becomes the level-1 jelly's.
  auto* r = jl->gameObject->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(r->sprite, nullptr);
  EXPECT_EQ(r->sprite->name, "jelly1");

  At(0, 0)->JellyExplode();
  EXPECT_TRUE(engine::Log::Contains("SpawnParticle: Effects/hd/effect_destroy_jelly1"));
  ASSERT_EQ(board->jellies.size(), 1u);
  EXPECT_EQ(board->collectedAlive, std::vector<bool>{true});  // collected before it is gone
  EXPECT_EQ(At(0, 0)->jelly, nullptr);
  engine::Engine::Step();
  EXPECT_EQ(ref, nullptr);
}

TEST_F(NodeLayerTest, ALevelTwoLockHitTwiceIsPeeledThenCollectedAndThePieceStays) {
  MakeBoard({"_"});
  StandInItem* piece = Put(0, 0, ItemType::Cookie2);
  Lock* lk = LayLock(0, 0, LockType::Lock2);
  engine::Ref<Lock> ref(lk);
  // The test sets the mark by hand so that it can watch when the lock hit clears it.
  piece->destroying = true;
  At(0, 0)->LockExplode();
  EXPECT_EQ(lk->type, LockType::Lock1);
  EXPECT_EQ(lk->gameObject->GetComponent<engine::SpriteRenderer>()->sprite->name, "lock1");
  EXPECT_TRUE(board->locks.empty());
  EXPECT_TRUE(engine::Log::Contains("PlaySound: Sound/sound_clear_lock"));
  EXPECT_TRUE(engine::Log::Contains("OneOffEffect: Effects/hd/effect_destroy_lock2"));
  // The piece's destroying mark goes 0.25 s later, not at once.
  EXPECT_TRUE(piece->destroying);
  // 0.2 s falls short of the 0.25 s delay; the further 0.1 s makes 0.3 s and passes it.
  engine::Engine::Advance(0.2f);
  EXPECT_TRUE(piece->destroying);
  engine::Engine::Advance(0.1f);
  EXPECT_FALSE(piece->destroying);

  // The first hit's delay has cleared the mark, so it is set again for the second hit.
  piece->destroying = true;
  At(0, 0)->LockExplode();
  ASSERT_EQ(board->locks.size(), 1u);
  EXPECT_EQ(board->collectedAlive, std::vector<bool>{true});
  EXPECT_EQ(At(0, 0)->lockScript, nullptr);
  EXPECT_TRUE(engine::Log::Contains("OneOffEffect: Effects/hd/effect_destroy_lock1"));
  // One wait of 0.3 s covers both the removal of the lock object and the clearing of the piece's
  // mark.
  engine::Engine::Advance(0.3f);
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(At(0, 0)->item, piece);
  EXPECT_FALSE(piece->destroying);
}

TEST_F(NodeLayerTest, OilOfTwoLevelsSoundsItsLevelAndIsCollectedAtTheLast) {
  MakeBoard({"_"});
  StandInItem* piece = Put(0, 0, ItemType::Cookie2);
  Oil* ol = LayOil(0, 0, OilType::Oil2);
  At(0, 0)->OilExplode();
  EXPECT_EQ(ol->type, OilType::Oil1);
  EXPECT_EQ(ol->gameObject->GetComponent<engine::SpriteRenderer>()->sprite->name, "oil1");
  EXPECT_TRUE(engine::Log::Contains("PlaySound: Sound/sound_clear_oil2"));
  EXPECT_TRUE(board->oils.empty());
  // The log must be emptied between the hits: the first one's "sound_clear_oil2" contains
  // "sound_clear_oil", so it would satisfy the next check and fail the one after it.
  engine::Log::Clear();
  At(0, 0)->OilExplode();
  EXPECT_TRUE(engine::Log::Contains("PlaySound: Sound/sound_clear_oil"));
  EXPECT_FALSE(engine::Log::Contains("sound_clear_oil2"));
  EXPECT_TRUE(engine::Log::Contains("OneOffEffect: Effects/Common/effect_xiaochu_move_oil"));
  ASSERT_EQ(board->oils.size(), 1u);
  EXPECT_EQ(board->collectedAlive, std::vector<bool>{true});
  EXPECT_EQ(At(0, 0)->oil, nullptr);
  EXPECT_EQ(At(0, 0)->item, piece);
}

struct FootclothTest : NodeLayerTest {
  // The footcloth goal sits second, behind a cookie goal of 3, so the spread has to find its goal
  // by type and leave the other amount alone.
  void GoalOf(int amount) { board->targets = {GameTarget(GameTargetType::Cookie, 1, 3, ""), GameTarget(GameTargetType::Footcloth, 99, amount, "")}; }
};

// Each case starts with a goal of 5; a laid cloth brings it to 4 and asks for one redraw of the
// targets, a refused one changes neither.
TEST_F(FootclothTest, SpreadsOnlyOntoABareCellAndCountsTheGoal) {
  struct Case {
    const char* what;
    int kind;  // 0 none, 1 jelly, 2 lock, 3 oil, 4 stone, 5 hard stone, 6 footcloth already, 7 plain piece, 8 pass-through
    bool lays;
  };
  const Case cases[] = {
      {"empty cell", 0, true},  {"jelly", 1, false},      {"lock", 2, false},
      {"oil", 3, false},        {"stone", 4, false},      {"hard stone", 5, false},
      {"covered", 6, false},    {"plain piece", 7, true}, {"pass-through", 8, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Reset();
    MakeBoard({c.kind == 8 ? "p" : "_"});
    GoalOf(5);
    switch (c.kind) {
      case 1: LayJelly(0, 0, JellyType::Jelly1); break;
      case 2: LayLock(0, 0, LockType::Lock1); break;
      case 3: LayOil(0, 0, OilType::Oil1); break;
      case 4: Put(0, 0, ItemType::Stone2Layer); break;
      case 5: Put(0, 0, ItemType::HardStone); break;
      // The link to the cell is set here by hand, so the spread meets a cell that is already
      // covered.
      case 6: At(0, 0)->footcloth = Lay<Footcloth>(0, 0, "footcloth"); break;
      case 7: Put(0, 0, ItemType::Cookie1); break;
      default: break;
    }
    // Only the covered case starts with a cloth, so a refused spread is compared with the state
    // before it and not with an empty cell.
    const bool before = static_cast<bool>(At(0, 0)->footcloth);
    At(0, 0)->FootclothSpread();
    EXPECT_EQ(board->targets[1].amount, c.lays ? 4 : 5);
    EXPECT_EQ(board->targets[0].amount, 3);
    if (c.lays) {
      ASSERT_TRUE(At(0, 0)->footcloth);
      engine::GameObject* go = At(0, 0)->footcloth->gameObject;
      EXPECT_EQ(go->transform->parent(), At(0, 0)->transform);
      EXPECT_EQ(go->transform->localPosition(), (engine::Vector3{0, 0, 0}));
      EXPECT_EQ(go->GetComponent<engine::SpriteRenderer>()->sortingOrder, 1);
      EXPECT_EQ(board->targetRedraws, 1);
    } else {
      EXPECT_EQ(static_cast<bool>(At(0, 0)->footcloth), before);
      EXPECT_EQ(board->targetRedraws, 0);
    }
  }
}

TEST_F(FootclothTest, AGoalAtZeroStaysAtZeroAndALevelWithoutOneCountsNothing) {
  MakeBoard({"__"});
  // The cloth is still laid when the goal is already met, but the amount must not fall to -1.
  GoalOf(0);
  At(0, 0)->FootclothSpread();
  EXPECT_TRUE(At(0, 0)->footcloth);
  EXPECT_EQ(board->targets[1].amount, 0);
  board->targets = {GameTarget(GameTargetType::Cookie, 1, 3, "")};
  At(0, 1)->FootclothSpread();
  EXPECT_TRUE(At(0, 1)->footcloth);
  EXPECT_EQ(board->targets[0].amount, 3);
}

TEST_F(NodeLayerTest, BlurWakesTheHighlightAndCrossFadesToBlur) {
  MakeBoard({"_."});
  auto t = game::ResMgr::GetInstance()->LoadAssetSync<engine::Template>("Prefabs/PlayScene/NodeBlurMask");
  ASSERT_TRUE(t);
  // Both cells get a highlight, so the second one's failure to flash comes from its missing tile
  // and not from a missing object.
  for (int j = 0; j < 2; ++j) At(0, j)->goBlur = engine::Instantiate(t, At(0, j)->transform);
  engine::GameObject* blur = At(0, 0)->goBlur.get();
  EXPECT_FALSE(blur->activeSelf());
  At(0, 0)->Blur();
  EXPECT_TRUE(blur->activeSelf());
  // The true argument includes inactive children in the search.
  auto* a = blur->GetComponentInChildren<engine::Animator>(true);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->currentStateName(), "Blur");
  // A second flash after the first ended plays again.
  engine::Engine::Advance(0.5f);
  EXPECT_EQ(a->currentStateName(), "Idle");
  At(0, 0)->Blur();
  EXPECT_EQ(a->currentStateName(), "Blur");
  // A cell without a tile never flashes.
  At(0, 1)->Blur();
  EXPECT_FALSE(At(0, 1)->goBlur->activeSelf());
}

}  // namespace
