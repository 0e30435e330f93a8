// Animations on UI objects: controller curves reach canvas groups and anchored positions, and
// a skeleton under a canvas draws in that canvas's order.
#include "UITestSupport.h"
#include "engine/Animator.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"

namespace uitest {
namespace {
// Follows animation data from JSON to the UI objects it changes and on to the draw list. A
// controller moves a rect and fades its canvas group, and a skeleton below that rect has to pick
// up the group's fade and the canvas's sorting order when it is drawn. Assets come from resource
// overrides, which the fixture clears before the UI tear-down.
struct AnimationUITest : UIFixture {
  void TearDown() override {
    Resources::ClearOverrides();
    UIFixture::TearDown();
  }
};
}  // namespace

TEST_F(AnimationUITest, CurvesMoveRectsAndFadeGroupsAndASkeletonDrawsInItsCanvas) {
  Canvas* canvas = MakeCanvas("CanvasUI2", 60);
  RectTransform* content = MakeRect("Content", canvas->transform, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {0, 0});
  auto* group = content->gameObject->AddComponent<CanvasGroup>();
  Resources::Override(typeid(AnimatorController), "Animations/pop", AnimatorController::Parse(R"({"states": [
      {"name": "PanelContentPopOut", "duration": 0.5,
       "curves": {"alpha": [[0, 1], [0.5, 0]], "position": [[0, 0, 0], [0.5, 0, -100]]}}]})", "pop"));
  auto* anim = content->gameObject->AddComponent<Animator>();
  anim->SetController(Resources::Load<AnimatorController>("Animations/pop"));
  // Half of the 0.5 s state: alpha is halfway from 1 to 0, and y halfway from 0 to -100.
  Engine::Advance(0.25f);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-3);
  EXPECT_NEAR(content->anchoredPosition().y, -50, 0.1);

  auto sprite = std::make_shared<Sprite>();
  sprite->rect = {0, 0, 64, 64};
  // The skin names its sprite by this path, so the override has to be in place before the skin is
  // set.
  Resources::Override(typeid(Sprite), "Test/gift01", sprite);
  Resources::Override(typeid(SkeletonData), "Spine/Giftbox", SkeletonData::Parse(R"({
      "skins": {"gift01": {"sprite": "Test/gift01"}}, "animations": {"gift_open": {"duration": 1}}})", "Giftbox"));
  RectTransform* box = MakeRect("Giftbox", content, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0});
  auto* sg = box->gameObject->AddComponent<SkeletonGraphic>();
  sg->SetSkeletonData(Resources::Load<SkeletonData>("Spine/Giftbox"));
  ASSERT_TRUE(sg->SetSkin("gift01"));
  auto entry = sg->SetAnimation(0, "gift_open", false);
  ASSERT_TRUE(entry);
  ASSERT_NE(sg->graphic(), nullptr);
  Engine::Step();
  const DrawCommand* drawn = nullptr;
  for (auto& c : DrawList::Commands())
    if (c.owner == box->gameObject) drawn = &c;
  // Commands are matched by owner, so a skeleton that drew nothing stops the test here.
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->sprite, sprite);
  EXPECT_EQ(drawn->sortingOrder, 60);               // the canvas's order
  EXPECT_NEAR(drawn->color.a, group->alpha, 1e-4);  // and its group's fade
  Engine::Advance(1);
  EXPECT_TRUE(entry->complete());
}
}  // namespace uitest
