// Piece creation on a cell: the resource and colour by kind, the link, the random choices.
#include <gtest/gtest.h>

#include <set>

#include "engine/Animator.h"
#include "engine/Physics2D.h"
#include "support/CellFixture.h"

using namespace celltest;

namespace {

// Makes pieces on the cells of a small board and checks their kind, colour, layer count, art and
// links. SetUp first puts tiny templates under the resource paths that creation loads from. A test
// then builds the board, writes the level's data for a cell where the kind needs it, and calls
// GenerateItem, one of the refill calls or InstantiateItem, which return the piece or null. Random
// choices are checked by drawing 100 or 200 times and collecting the results in a set.
struct CreationTest : CellTest {
  void SetUp() override {
    CellTest::SetUp();
    // Tiny stand-ins for the piece art, one sprite renderer each.
    for (int c = 0; c < 6; ++c) {
      // Template numbers run from 0 to 5 while colours run from 1 to 6; a timebomb of colour 3,
      // for example, is made from timer_bomb2.
      Piece("Prefabs/Cookies/f" + std::to_string(c));
      Piece("Prefabs/Items/fish" + std::to_string(c));
      Piece("Prefabs/Items/egg" + std::to_string(c));
      // The nested "num" renderer is where the timer's digit is shown, and the "art" child carries
      // the template's number so that a test can tell which template was used.
      OverrideTemplate("Prefabs/Items/timer_bomb" + std::to_string(c),
                       R"({"name": "timer_bomb)" + std::to_string(c) + R"(", "children": [
                            {"name": "timer_bomb", "components": [{"type": "SpriteRenderer"}], "children": [
                              {"name": "bomb_timer_frame", "children": [
                                {"name": "num", "components": [{"type": "SpriteRenderer"}]}]}]},
                            {"name": "art)" + std::to_string(c) + R"("}]})");
    }
    Piece("Prefabs/Items/stone2");
    Piece("Prefabs/Items/f12");
    // The four children stand for the box's layers, which creation shows or hides by the layer
    // count.
    OverrideTemplate("Prefabs/Items/symbol_firfly_box", R"({"name": "box", "components": [{"type": "SpriteRenderer"}],
        "children": [{"name": "a"}, {"name": "b"}, {"name": "c"}, {"name": "d"}]})");
  }
  // The sorting order of 7 differs from the 3 that a finished piece must have, so a test notices
  // if creation does not set it.
  static void Piece(const std::string& path) {
    OverrideTemplate(path, R"({"name": "piece", "components": [{"type": "SpriteRenderer", "sortingOrder": 7}]})");
  }
  // Returns a reference into the level's flat, row-by-row list, so assigning to it changes what
  // the next creation reads. The list must already hold the cell's entry: with two columns, cell
  // (0,1) is entry 0 * 2 + 1 = 1.
  ItemData& Data(int i, int j) {
    auto& l = LevelLoader::Instance();
    return l.itemDetailedInfomation[static_cast<size_t>(i * l.column + j)];
  }
};

TEST_F(CreationTest, APlainPieceIsMadeUnderTheCellAndLinkedBothWays) {
  MakeBoard({"__"});
  ItemBase* p = At(0, 1)->GenerateItem(ItemType::Cookie3);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(At(0, 1)->item, p);
  // The piece and its cell point at each other, and both directions are checked because callers go
  // from either side.
  EXPECT_EQ(p->node, At(0, 1));
  EXPECT_EQ(p->type, ItemType::Cookie3);
  EXPECT_EQ(p->color, 3);
  EXPECT_EQ(p->gameObject->name, "Item Cookie3");
  EXPECT_EQ(p->transform->parent(), At(0, 1)->transform);
  EXPECT_EQ(p->transform->localPosition(), (engine::Vector3{0, 0, 9}));
  EXPECT_NE(p->GetComponent<engine::BoxCollider2D>(), nullptr);
  auto* r = p->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(r->sortingOrder, 3);
  EXPECT_EQ(r->sortingLayerName, "Default");
}

TEST_F(CreationTest, KindsThatMakeNothing) {
  MakeBoard({"_"});
  // The two casts pass bare numbers as kinds; they must give null and leave the cell empty just as
  // None does.
  for (ItemType k : {ItemType::None, ItemType::EggRandom, static_cast<ItemType>(71), static_cast<ItemType>(-3)}) {
    EXPECT_EQ(At(0, 0)->GenerateItem(k), nullptr);
    EXPECT_EQ(At(0, 0)->item, nullptr);
  }
  // A kind whose template is missing leaves the cell as it was.
  ItemBase* old = At(0, 0)->GenerateItem(ItemType::Cookie1);
  // Overriding the path with null makes the template lookup fail while a piece is already on the
  // cell, so the old link must survive the failed creation.
  engine::Resources::Override(typeid(engine::Template), "Prefabs/Items/CW_mmc", nullptr);
  EXPECT_EQ(At(0, 0)->GenerateItem(ItemType::Monster), nullptr);
  EXPECT_EQ(At(0, 0)->item, old);
}

TEST_F(CreationTest, ARandomPlainPieceKeepsToTheLevelsColourCount) {
  MakeBoard({"__"});
  struct Case {
    int count;
    int colours;
  };
  // Counts of 2, 3, 5 and 6 are used as they are, while 1 and 9 fall back to all six colours.
  for (Case c : {Case{2, 2}, Case{3, 3}, Case{5, 5}, Case{6, 6}, Case{1, 6}, Case{9, 6}}) {
    SCOPED_TRACE(c.count);
    LevelLoader::Instance().ColorCount = c.count;
    std::set<int> seen;
    // With an even draw from six colours, the chance that 200 draws miss one is far below one in a
    // billion, so the set is in practice complete.
    for (int k = 0; k < 200; ++k) {
      ItemBase* p = At(0, 0)->GenerateItem(ItemType::CookieRandom);
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(p->IsCookie());
      seen.insert(p->color);
      // Destroys the piece at once instead of at the next engine step, so pieces do not pile up
      // under the cell during the loop.
      engine::DestroyImmediate(p->gameObject);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.colours);
    // Plain colours start at 1, so n different colours with n as the largest are exactly 1 to n.
    EXPECT_EQ(*seen.rbegin(), c.colours);
  }
}

TEST_F(CreationTest, ACellHoldingAButterflyMakesButterfliesOfAnyColour) {
  MakeBoard({"_"});
  // The count of 3 is set to show that it does not limit butterflies: all six kinds must still
  // turn up.
  LevelLoader::Instance().ColorCount = 3;
  std::set<ItemType> seen;
  for (int k = 0; k < 200; ++k) {
    engine::GameObject* old = At(0, 0)->item ? At(0, 0)->item->gameObject : nullptr;
    // Plants a butterfly when the cell holds no piece; otherwise the one made in the pass before
    // serves as the piece that decides the next kind.
    if (!old) Put(0, 0, ItemType::Butterfly5);
    ItemBase* p = At(0, 0)->GenerateItem();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsButterfly());
    // Butterfly kinds are numbered in colour order from 54, so number 56 must have colour 56 - 53
    // = 3.
    EXPECT_EQ(p->color, ToInt(p->type) - 53);
    seen.insert(p->type);
  }
  EXPECT_EQ(seen.size(), 6u);
}

TEST_F(CreationTest, EggRandomMakesNothingDirectlyButAnEggOfARandomColourFromTheRefill) {
  MakeBoard({"_"});
  EXPECT_EQ(At(0, 0)->GenerateItem(ItemType::EggRandom), nullptr);
  // With a single entry in the list the kind is certain, and only the egg's colour is left to
  // chance.
  board->ratioList = {ItemType::EggRandom};
  std::set<int> colours;
  for (int k = 0; k < 100; ++k) {
    ItemBase* p = At(0, 0)->SpawnItemByRatioDict();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type, EggOf(p->color));
    // Each draw makes a new piece, so a count of 1 means that its generating step was started
    // exactly once.
    EXPECT_EQ(static_cast<StandInItem*>(p)->generatingCalls, 1);
    colours.insert(p->color);
    engine::DestroyImmediate(p->gameObject);
  }
  EXPECT_EQ(colours.size(), 6u);
  // An empty refill list, or an entry that makes no piece, starts nothing.
  board->ratioList.clear();
  EXPECT_EQ(At(0, 0)->SpawnItemByRatioDict(), nullptr);
  // CookieRandom does make a piece when given straight to GenerateItem, so the null comes from the
  // path through the list.
  EXPECT_EQ(At(0, 0)->SpawnItemByList({ItemType::CookieRandom}), nullptr);
}

TEST_F(CreationTest, BreakersAndTheRainbowGetTheSkeletalSymbol) {
  MakeBoard({"__"});
  auto* b = static_cast<StandInItem*>(At(0, 0)->GenerateItem(ItemType::Cookie4RowBreaker));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->color, 4);
  EXPECT_EQ(b->spineCalls, 1);
  EXPECT_EQ(b->gameObject->name, "Item Cookie4RowBreaker");
  EXPECT_EQ(b->transform->localPosition(), (engine::Vector3{0, 0, 9}));
  EXPECT_NE(b->GetComponent<engine::BoxCollider2D>(), nullptr);
  auto* r = static_cast<StandInItem*>(At(0, 1)->GenerateItem(ItemType::CookieRainbow));
  ASSERT_NE(r, nullptr);
  // The rainbow has no colour of its own, which is stored as 0.
  EXPECT_EQ(r->color, 0);
  EXPECT_EQ(r->spineCalls, 1);
  EXPECT_EQ(At(0, 1)->item, r);
}

TEST_F(CreationTest, ATimebombTakesItsColourAndNumberFromTheLevel) {
  MakeBoard({"__"});
  auto& level = LevelLoader::Instance();
  // The timers are given both as a flat list and as rows; the "7" belongs to cell (0,1), entry 1
  // in the flat list.
  level.timebombValue = std::vector<std::string>{"0", "7"};
  level.timebommValueMatrix = std::vector<std::vector<std::string>>{{"0", "7"}};
  auto seven = std::make_shared<engine::Sprite>();
  // Puts a known sprite under the digit's path so that the last check can compare the very same
  // object.
  engine::Resources::Override(typeid(engine::Sprite), "Textures/symbol/num7", seven);
  Data(0, 1) = ItemData(ItemType::Timebomb, 3, -1, false);
  ItemBase* p = At(0, 1)->GenerateItem(ItemType::Timebomb);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->color, 3);
  EXPECT_EQ(p->timebombNumber, 7);
  EXPECT_NE(p->transform->Find("art2"), nullptr);  // "Prefabs/Items/timer_bomb2"
  // The two children are the template's own, "timer_bomb" and "art2".
  EXPECT_EQ(p->gameObject->transform->childCount(), 2);  // the temporary number sprite is gone
  engine::Transform* num = p->transform->Find("timer_bomb/bomb_timer_frame/num");
  ASSERT_NE(num, nullptr);
  EXPECT_EQ(num->gameObject->GetComponent<engine::SpriteRenderer>()->sprite, seven);
}

TEST_F(CreationTest, ATimebombOverARandomCellDrawsItsColourAndItsTemplateFollows) {
  MakeBoard({"_"});
  auto& level = LevelLoader::Instance();
  level.timebombValue = std::vector<std::string>{"4"};
  level.timebommValueMatrix = std::vector<std::vector<std::string>>{{"4"}};
  // Here the colour is left open as -1 and the cell is flagged random, so creation has to draw the
  // colour itself.
  Data(0, 0) = ItemData(ItemType::Timebomb, -1, -1, true);
  std::set<int> colours;
  for (int k = 0; k < 100; ++k) {
    ItemBase* p = At(0, 0)->GenerateItem(ItemType::Timebomb);
    ASSERT_NE(p, nullptr);
    ASSERT_GE(p->color, 1);
    ASSERT_LE(p->color, 6);
    // The art child is numbered colour - 1, so finding it proves that the template was chosen from
    // the same draw as the colour.
    EXPECT_NE(p->transform->Find("art" + std::to_string(p->color - 1)), nullptr);
    colours.insert(p->color);
    engine::DestroyImmediate(p->gameObject);
  }
  EXPECT_EQ(colours.size(), 6u);
}

TEST_F(CreationTest, ATimerThatIsNoNumberMakesNoTimebombAndSaysWhere) {
  MakeBoard({"__"});
  auto& level = LevelLoader::Instance();
  level.timebombValue = std::vector<std::string>{"0", "x"};
  level.timebommValueMatrix = std::vector<std::vector<std::string>>{{"0", "x"}};
  Data(0, 1) = ItemData(ItemType::Timebomb, 2, -1, false);
  EXPECT_EQ(At(0, 1)->GenerateItem(ItemType::Timebomb), nullptr);
  EXPECT_EQ(At(0, 1)->item, nullptr);
  // The message names the cell by its order on the board, 0 * 2 + 1 = 1, and quotes the text that
  // could not be read.
  EXPECT_TRUE(engine::Log::Contains("Timebomb timer is not a number at cell 1: \"x\""));
  // Without a timer section at all.
  level.timebombValue.reset();
  // The rows of the matrix are still set, yet the missing flat list alone is enough to refuse the
  // piece.
  EXPECT_EQ(At(0, 1)->GenerateItem(ItemType::Timebomb), nullptr);
  EXPECT_TRUE(engine::Log::Contains("Timebomb without a timer entry at cell 1"));
}

TEST_F(CreationTest, AFactoryIsABasketFrameWithItsColoursBasket) {
  MakeBoard({"_"});
  // A factory's colour counts from 0 in the level data, so 2 becomes colour 3 on the piece; a
  // timebomb's is taken unchanged.
  Data(0, 0) = ItemData(ItemType::Factory, 2, -1, false);
  ItemBase* p = At(0, 0)->GenerateItem(ItemType::Factory);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->color, 3);
  EXPECT_EQ(p->gameObject->name, "Item Factory");
  engine::Transform* basket = p->transform->Find("basket2_3");
  ASSERT_NE(basket, nullptr);
  // The basket is sorted one above its frame, 4 against 3, so it is drawn in front.
  EXPECT_EQ(basket->gameObject->GetComponent<engine::SpriteRenderer>()->sortingOrder, 4);
  EXPECT_EQ(p->GetComponent<engine::SpriteRenderer>()->sortingOrder, 3);
  auto* frame = p->GetComponent<engine::SpriteRenderer>();
  ASSERT_TRUE(frame->sprite);
  EXPECT_EQ(frame->sprite->path, "Sprites/basket_frame");
}

TEST_F(CreationTest, CakePartsAndLayeredPiecesTakeTheirLayerCount) {
  MakeBoard({"___"});
  ItemData cake(ItemType::Cake, 99, 3, false);
  // The part selects the picture's name and the layer count its ending: part 2 with 3 layers gives
  // "cake_left_bottom3".
  cake.cakePart = 2;
  Data(0, 0) = cake;
  ItemBase* p = At(0, 0)->GenerateItem(ItemType::Cake);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->layerNumber, 3);
  ASSERT_TRUE(p->GetComponent<engine::SpriteRenderer>()->sprite);
  EXPECT_EQ(p->GetComponent<engine::SpriteRenderer>()->sprite->path, "Textures/symbol/cake_left_bottom3");
  // No picture belongs to part 7, so nothing is made even though the layer count is valid.
  cake.cakePart = 7;
  Data(0, 1) = cake;
  EXPECT_EQ(At(0, 1)->GenerateItem(ItemType::Cake), nullptr);
  Data(0, 2) = ItemData(ItemType::HardStone, 99, 2, false);
  ItemBase* h = At(0, 2)->GenerateItem(ItemType::HardStone);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->layerNumber, 2);
  ASSERT_TRUE(h->GetComponent<engine::SpriteRenderer>()->sprite);
  EXPECT_EQ(h->GetComponent<engine::SpriteRenderer>()->sprite->path, "Sprites/hardstone2");
}

TEST_F(CreationTest, AFireflyBoxShowsOnlyAsManyChildrenAsItsLayers) {
  MakeBoard({"_"});
  Data(0, 0) = ItemData(ItemType::FireflyBox, 99, 2, false);
  ItemBase* p = At(0, 0)->GenerateItem(ItemType::FireflyBox);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->layerNumber, 2);
  std::vector<bool> shown;
  // Hidden children remain children of the box, so the loop sees all four and records which are
  // active.
  for (int c = 0; c < p->transform->childCount(); ++c) shown.push_back(p->transform->GetChild(c)->gameObject->activeSelf());
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false}));
}

TEST_F(CreationTest, KindsAndColoursOfTheTemplatedPieces) {
  struct Case {
    ItemType kind;
    int color;
  };
  MakeBoard({"_"});
  for (Case c : {Case{ItemType::Cat1, 1}, Case{ItemType::Stone2Layer, 0}, Case{ItemType::Butterfly6, 6},
                 Case{ItemType::Egg2, 2}}) {
    SCOPED_TRACE(std::string(ItemTypeName(c.kind)));
    ItemBase* p = At(0, 0)->GenerateItem(c.kind);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type, c.kind);
    EXPECT_EQ(p->color, c.color);
    // Kinds without a layer count from the level keep -1, which sets them apart from pieces that
    // have layers left.
    EXPECT_EQ(p->layerNumber, -1);
  }
}

TEST_F(CreationTest, ALayerLossMakesTheLayeredSpriteWithAnAnimator) {
  MakeBoard({"_"});
  // The last argument is the number of layers left; it ends the object's name, "chocolate1", and
  // becomes the piece's layer count.
  ItemBase* p = At(0, 0)->InstantiateItem(ItemType::Chocolate, 0, 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->gameObject->name, "chocolate1");
  EXPECT_EQ(p->layerNumber, 1);
  EXPECT_EQ(p->type, ItemType::Chocolate);
  EXPECT_EQ(p->GetComponent<engine::SpriteRenderer>()->sortingOrder, 3);
  auto* a = p->GetComponent<engine::Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a->controller(), nullptr);
  // A negative layer count makes no piece, and the earlier one must stay linked to the cell.
  EXPECT_EQ(At(0, 0)->InstantiateItem(ItemType::Chocolate, 0, -1), nullptr);
  EXPECT_EQ(At(0, 0)->item, p);
  // A kind without a picture prefix makes nothing and says so.
  EXPECT_EQ(At(0, 0)->InstantiateItem(ItemType::Stone2Layer, 0, 1), nullptr);
  EXPECT_TRUE(engine::Log::Contains("No picture for a layered Stone2Layer at cell 0"));
}

TEST_F(CreationTest, WithoutARegisteredItemNoPieceIsMade) {
  MakeBoard({"_"});
  // The registered maker returns null, so creation gets no Item component to attach.
  engine::ComponentRegistry::Register("Item", [] { return std::unique_ptr<engine::Component>(); });
  EXPECT_EQ(At(0, 0)->GenerateItem(ItemType::Cookie1), nullptr);
  // The half-built object must be removed again, or the cell would be left with a second child
  // that no link points to.
  EXPECT_EQ(At(0, 0)->transform->childCount(), 1);  // only the tile
  EXPECT_TRUE(engine::Log::Contains("No \"Item\" component is registered"));
}

}  // namespace
