// The piece's look on its first frame, and the look operations.
#include "core/Configure.h"
#include "engine/Skeleton.h"
#include "engine/SpriteRenderer.h"
#include "support/PieceBoard.h"

namespace game::test {
namespace {

using engine::SpriteRenderer;

// Drives pieces through their first frame and checks what they show afterwards, then calls the
// operations that recolour, retype or reorder that look. Build lays the pieces out without running
// a frame, so whatever a test sets between Build and Frames(1) is in place when the first-frame
// set-up runs. Plain pieces and monsters are then inspected through goSprite, breakers and the
// rainbow through the skeletal symbol in goSpineSprite. Sprite and skin names count colours from
// zero, so colour 2 is expected as "f1" or "col1".
class LookTest : public PieceTest {};

// A missing renderer or sprite comes back as "(none)", so a comparison fails with readable text
// instead of dereferencing null.
std::string SpriteName(const SpriteRenderer* r) { return r && r->sprite ? r->sprite->name : "(none)"; }

engine::Transform* SpriteChild(Item* it) { return it->transform->Find("Sprite"); }

TEST_F(LookTest, PlainPieceMovesItsSpriteToAChildOnTheFirstFrame) {
  Build({"2"});
  Item* it = At(0, 0);
  EXPECT_EQ(it->transform->localPosition().z, 9);
  EXPECT_EQ(SpriteChild(it), nullptr);  // nothing before the first frame
  Frames(1);
  engine::Transform* child = SpriteChild(it);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetSiblingIndex(), 0);
  EXPECT_EQ(it->goSprite.get(), child->gameObject);
  EXPECT_EQ(SpriteName(child->gameObject->GetComponent<SpriteRenderer>()), "f1");
  EXPECT_EQ(child->gameObject->GetComponent<SpriteRenderer>()->sortingOrder, 3);
  // The sprite is moved, not copied: the piece's own renderer must end up without one, or the
  // piece would be drawn twice.
  EXPECT_EQ(it->spriteRenderer->sprite, nullptr);
  EXPECT_EQ(it->speed, 8);  // the board's start speed replaces the default
}

TEST_F(LookTest, StoneInTheOpenKeepsItsSpriteButUnderALockGetsAChild) {
  Build({"S2 S2"});
  // The grid picture has no sign for a lock, so one is hung on the second cell by hand, before the
  // first frame decides whether the stone gets a child. The first stone stays in the open for
  // comparison.
  engine::GameObject* lockGo = engine::GameObject::Create("lock", Cell(0, 1)->transform);
  Lock* lock = lockGo->AddComponent<Lock>();
  lock->type = LockType::Lock1;
  Cell(0, 1)->lockScript = lock;
  Frames(1);
  EXPECT_EQ(SpriteChild(At(0, 0)), nullptr);
  EXPECT_FALSE(At(0, 0)->goSprite);
  ASSERT_NE(SpriteChild(At(0, 1)), nullptr);
  EXPECT_TRUE(At(0, 1)->goSprite);
}

TEST_F(LookTest, BreakerStartsWithCreateThenNormalOrStraightInNormal) {
  Build({"R1 C2"});
  // Must be cleared before the first frame, because that is when the symbol picks its opening
  // animation.
  At(0, 1)->showSpineAnimCreate = false;
  Frames(1);
  auto* created = At(0, 0)->goSpineSprite->GetComponent<engine::SkeletonAnimation>();
  auto* plain = At(0, 1)->goSpineSprite->GetComponent<engine::SkeletonAnimation>();
  ASSERT_NE(created, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(created->skinName(), "row0");
  EXPECT_EQ(plain->skinName(), "col1");
  EXPECT_EQ(created->GetCurrent(0)->animationName, "create");
  EXPECT_EQ(plain->GetCurrent(0)->animationName, "normal");
  EXPECT_TRUE(plain->GetCurrent(0)->loop);
  EXPECT_EQ(SpriteChild(At(0, 0)), nullptr);  // breakers show only their symbol
  // Long enough for "create" to run out and hand over to the looping "normal" without another call
  // from the test.
  Seconds(1.1f);
  EXPECT_EQ(created->GetCurrent(0)->animationName, "normal");
  EXPECT_TRUE(created->GetCurrent(0)->loop);
}

TEST_F(LookTest, RainbowShowsItsSymbolAsTheVisibleChild) {
  Build({"*"});
  Frames(1);
  Item* it = At(0, 0);
  ASSERT_TRUE(it->goSpineSprite);
  EXPECT_EQ(it->VisibleChild(), it->goSpineSprite.get());
  EXPECT_EQ(it->goSpineSprite->GetComponent<engine::SkeletonAnimation>()->skinName(), "same");
  EXPECT_EQ(it->goSpineSprite->GetComponent<engine::SkeletonAnimation>()->renderer()->sortingOrder, 3);
}

TEST_F(LookTest, MonsterWearsItsLookAndHidesItsOwnSprite) {
  Build({"M"});
  Frames(1);
  Item* it = At(0, 0);
  ASSERT_TRUE(it->goSprite);
  EXPECT_EQ(it->goSprite->name, "monsterItem(Clone)");
  // A monster's own renderer is switched off as a whole, while a plain piece keeps its renderer
  // and only loses the sprite.
  EXPECT_FALSE(it->spriteRenderer->enabled());
  EXPECT_EQ(it->color, 99);
}

TEST_F(LookTest, MovingOilRidesUnderTheSpriteChild) {
  Build({"3"});
  Item* it = At(0, 0);
  engine::GameObject* oilGo = engine::GameObject::Create("moveoil", it->transform);
  // Starts off-centre, so the check for a zero position proves that the oil is recentred as well
  // as given a new parent.
  oilGo->transform->SetLocalPosition({0.3f, 0.3f, 1});
  it->movableOil = oilGo->AddComponent<MovableOil>();
  Frames(1);
  EXPECT_EQ(oilGo->transform->parent(), SpriteChild(it));
  EXPECT_EQ(oilGo->transform->localPosition(), engine::Vector3(0, 0, 0));
}

TEST_F(LookTest, SpawnedPieceBouncesIn) {
  Build({"4"});
  At(0, 0)->showSpawnAnim = true;
  Frames(1);
  engine::Transform* child = SpriteChild(At(0, 0));
  // The bounce grows from nothing, so the child exists after one frame but has no width yet. By
  // 0.85 s it must be back at scale 1 with the flag lowered.
  EXPECT_EQ(child->localScale().x, 0);
  Seconds(0.85f);
  EXPECT_FLOAT_EQ(child->localScale().x, 1);
  EXPECT_FALSE(At(0, 0)->showSpawnAnim);
}

TEST_F(LookTest, ChangeSpriteRecoloursPlainPiecesAndReaimsBreakers) {
  Build({"1 R1"});
  At(0, 0)->ChangeSprite(3);  // before the first frame, as the first layout does
  EXPECT_EQ(At(0, 0)->type, ItemType::Cookie3);
  // No frame has run, so there is no sprite child yet and the new sprite has to appear on the
  // piece's own renderer.
  EXPECT_EQ(SpriteName(At(0, 0)->spriteRenderer.get()), "f2");
  At(0, 1)->ChangeSprite(5);
  // Only the colour part of the kind changes: a row breaker of colour 1 becomes a row breaker of
  // colour 5, with skin "row4".
  EXPECT_EQ(At(0, 1)->type, ItemType::Cookie5RowBreaker);
  EXPECT_EQ(At(0, 1)->goSpineSprite->GetComponent<engine::SkeletonAnimation>()->skinName(), "row4");
}

TEST_F(LookTest, ChangeSpriteOfAKindWithoutPrefixLogsTheCell) {
  Build({"1 S1"});
  // Stones have no sprite to recolour, so the call reports to the log and leaves the type alone.
  At(0, 1)->ChangeSprite(2);
  EXPECT_TRUE(engine::Log::Contains("Order1"));
  EXPECT_EQ(At(0, 1)->type, ItemType::Stone1Layer);
}

TEST_F(LookTest, ChangeTypeTakesTheKindsStaticSprite) {
  Build({"2 R1"});
  Frames(1);
  At(0, 0)->ChangeType(ItemType::Cookie2ColumnBreaker);
  EXPECT_EQ(At(0, 0)->type, ItemType::Cookie2ColumnBreaker);
  EXPECT_EQ(SpriteName(At(0, 0)->goSprite->GetComponent<SpriteRenderer>()), "col1");
  // The existing sprite child is redrawn; a second one would raise the count to 2.
  EXPECT_EQ(At(0, 0)->transform->childCount(), 1);  // no stray sprite object
  // A kind without a path changes nothing.
  At(0, 0)->ChangeType(ItemType::Stone1Layer);
  EXPECT_EQ(At(0, 0)->type, ItemType::Cookie2ColumnBreaker);
  // A breaker is drawn by its skeletal symbol: another breaker kind takes that kind's skin.
  At(0, 1)->ChangeType(ItemType::Cookie3ColumnBreaker);
  EXPECT_EQ(At(0, 1)->type, ItemType::Cookie3ColumnBreaker);
  auto* skeleton = At(0, 1)->goSpineSprite->GetComponent<engine::SkeletonAnimation>();
  ASSERT_NE(skeleton, nullptr);
  // Direction and colour change together here, from a row breaker of colour 1 to a column breaker
  // of colour 3, so a skin that follows only one of them fails.
  EXPECT_EQ(skeleton->skinName(), Configure::GetSpineSymbolSkinName(ItemType::Cookie3ColumnBreaker));
}

TEST_F(LookTest, ChangeColorWithoutTemplateChangesOnlyTheColour) {
  Build({"2"});
  Frames(1);
  At(0, 0)->ChangeColor(4);
  EXPECT_EQ(At(0, 0)->color, 4);
  EXPECT_EQ(At(0, 0)->type, ItemType::Cookie4);
  EXPECT_EQ(SpriteName(At(0, 0)->goSprite->GetComponent<SpriteRenderer>()), "f3");
  // No plain piece has colour 9, so only the colour field takes the value. After such a call color
  // and type disagree, and code that reads one cannot derive the other.
  At(0, 0)->ChangeColor(9);
  EXPECT_EQ(At(0, 0)->color, 9);
  EXPECT_EQ(At(0, 0)->type, ItemType::Cookie4);
  EXPECT_EQ(SpriteName(At(0, 0)->goSprite->GetComponent<SpriteRenderer>()), "f3");
}

TEST_F(LookTest, ChildSortingOrderGoesToTheVisibleChild) {
  Build({"2 *"});
  Frames(1);
  // The two pieces get different orders, so a value that lands on the wrong piece is noticed.
  At(0, 0)->SetChildSpriteSortingOrder(7);
  At(0, 1)->SetChildSpriteSortingOrder(8);
  EXPECT_EQ(At(0, 0)->goSprite->GetComponent<SpriteRenderer>()->sortingOrder, 7);
  EXPECT_EQ(At(0, 1)->goSpineSprite->GetComponent<engine::SkeletonAnimation>()->renderer()->sortingOrder, 8);
  At(0, 0)->SetChildSpriteLayer("FX");
  EXPECT_EQ(At(0, 0)->goSprite->layer, "FX");
}

}  // namespace
}  // namespace game::test
