/*
 * Checks how skeleton animations are queued, completed and drawn, using a small symbol defined as
 * JSON. The fixture registers the skeleton data and its sprites as resource overrides, builds the
 * object from a template, and listens for completions on the component. Tests then set or queue
 * animations on track 0, step the engine, and compare the log of "name@frame" entries, the current
 * entry or the draw commands.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"

using namespace engine;

namespace {
// The lengths are whole numbers of frames at 60 a second: "create" 30, "normal" 15, "animation3_3"
// 60. The frame numbers expected below follow from them.
const char* kSymbol = R"({
  "skins": {"default": {"sprite": "Test/rainbow"}, "row0": {"sprite": "Test/row0", "offset": [0, 0.5]}},
  "animations": {
    "create": {"duration": 0.5, "curves": {"scale": [[0, 0], [0.5, 1]]}},
    "normal": {"duration": 0.25, "curves": {"rotation": [[0, 0], [0.25, 90]]}},
    "animation3_3": {"duration": 1}
  }})";

std::shared_ptr<Sprite> TestSprite() {
  auto s = std::make_shared<Sprite>();
  s->rect = {0, 0, 100, 100};
  return s;
}

struct SkeletonTest : ::testing::Test {
  SkeletonAnimation* sa = nullptr;
  GameObject* go = nullptr;
  std::vector<std::string> log;
  void SetUp() override {
    Engine::Reset();
    DrawList::SetRecording(true);
    Log::Clear();
    // The overrides have to be in place before the template is instantiated, because its
    // components name these resources by path.
    Resources::Override(typeid(SkeletonData), "Spine/SpineSymbol", SkeletonData::Parse(kSymbol, "SpineSymbol"));
    Resources::Override(typeid(Sprite), "Test/rainbow", TestSprite());
    Resources::Override(typeid(Sprite), "Test/row0", TestSprite());
    go = InstantiateNode(Json::parse(R"({"name": "SpineSymbol", "components": [
        {"type": "SkeletonAnimation", "skeletonData": "Spine/SpineSymbol", "initialSkin": "row0"},
        {"type": "SkinnedSpriteRenderer", "sortingOrder": 3}]})"));
    sa = go->GetComponent<SkeletonAnimation>();
    ASSERT_NE(sa, nullptr);
    // This listener hears every entry of the component, marked "state:", while a callback set on a
    // single entry is marked "entry:". It captures the fixture, so TearDown has to clear the
    // objects while the fixture still exists.
    sa->AddCompleteListener([this](TrackEntry& e) { log.push_back("state:" + e.animationName + "@" + std::to_string(Time::frameCount)); });
  }
  void TearDown() override {
    Resources::ClearOverrides();
    Engine::Reset();
  }
  std::string At(const char* what, int frame) { return std::string(what) + "@" + std::to_string(frame); }
};
}  // namespace

TEST_F(SkeletonTest, EntryCompletesOnceAtItsLengthAndTheQueuedLoopStartsAfterTheDelay) {
  EXPECT_EQ(sa->skinName(), "row0");
  EXPECT_EQ(sa->renderer()->sortingOrder, 3);  // the template's renderer is the one used
  const int f0 = Time::frameCount;
  auto create = sa->SetAnimation(0, "create", false);
  ASSERT_TRUE(create);
  create->OnComplete([&](TrackEntry& e) { log.push_back("entry:" + e.animationName + "@" + std::to_string(Time::frameCount)); });
  // Queued 1 s after "create" started, so "create" holds its last pose for half a second.
  auto normal = sa->AddAnimation(0, "normal", true, 1.0f);
  ASSERT_TRUE(normal);

  // 29 frames are 0.483 s, just short of the 0.5 s length, so the completion has to fall in the
  // very next step.
  Engine::RunFrames(29);
  EXPECT_TRUE(log.empty());
  Engine::Step();
  // The entry's own callback is called before the component's listener.
  EXPECT_EQ(log, (std::vector<std::string>{At("entry:create", f0 + 30), At("state:create", f0 + 30)}));
  EXPECT_FLOAT_EQ(sa->renderer()->poseScale.x, 1);
  // These frames run up to f0 + 59. The queued entry takes over in the 60th, 1 s after "create"
  // began.
  Engine::RunFrames(29);
  EXPECT_EQ(sa->GetCurrent(0)->animationName, "create");
  Engine::Step();
  EXPECT_EQ(sa->GetCurrent(0), normal);
  EXPECT_NEAR(normal->trackTime, 0, 1e-5);
  log.clear();
  // A looping entry completes at the end of every loop.
  Engine::Advance(0.75f);
  // 0.75 s is 45 frames, or three loops of 15, counted from the change at f0 + 60.
  EXPECT_EQ(log, (std::vector<std::string>{At("state:normal", f0 + 75), At("state:normal", f0 + 90),
                                           At("state:normal", f0 + 105)}));
  EXPECT_EQ(create->complete(), true);
}

TEST_F(SkeletonTest, DelayZeroFollowsTheEndAndCallbacksMayEndTheObject) {
  auto first = sa->SetAnimation(0, "create", false);
  auto after = sa->AddAnimation(0, "animation3_3", false, 0);
  ASSERT_TRUE(after);
  // A delay of 0 is turned into the length of the entry before it, here the 0.5 s of "create".
  EXPECT_FLOAT_EQ(after->delay, 0.5f);
  // The gift box destroys its object when its animation ends.
  after->OnComplete([this](TrackEntry&) { Destroy(go); });
  Ref<GameObject> ref(go);
  Engine::Advance(0.5f);
  EXPECT_EQ(sa->GetCurrent(0), after);
  // The second animation took over at frame 30 and lasts 60 frames. The object must outlive 59 of
  // them and be gone at the end of the last.
  Engine::RunFrames(59);
  EXPECT_TRUE(ref);
  Engine::Step();
  EXPECT_FALSE(ref);
}

TEST_F(SkeletonTest, SetAnimationReplacesClearDropsSkinsAndDrawing) {
  auto a = sa->SetAnimation(0, "create", false);
  sa->AddAnimation(0, "normal", true, 0);
  auto b = sa->SetAnimation(0, "animation3_3", false);  // drops the queue, no Complete for a
  Engine::Advance(2);
  EXPECT_EQ(sa->GetCurrent(0), b);
  EXPECT_FALSE(a->complete());
  // Frame 60 is the end of the 1 s animation. The second that follows adds nothing, because the
  // entry does not loop.
  EXPECT_EQ(log, (std::vector<std::string>{At("state:animation3_3", 60)}));

  sa->SetAnimation(0, "normal", true);
  sa->ClearTracks();
  Engine::Advance(1);
  EXPECT_EQ(sa->GetCurrent(0), nullptr);
  // Left on its track, "normal" would have completed four times in this second.
  EXPECT_EQ(log.size(), 1u);

  EXPECT_EQ(sa->SetAnimation(0, "nope", false), nullptr);
  EXPECT_TRUE(Log::Contains("Skeleton on SpineSymbol has no animation \"nope\""));
  EXPECT_FALSE(sa->SetSkin("col9"));
  EXPECT_EQ(sa->skinName(), "row0");

  GameObject::Create("Camera")->AddComponent<Camera>();
  sa->SetSkin("default");
  go->transform->SetPosition({2, 3, 0});
  sa->SetAnimation(0, "create", false);
  // Half of the 0.5 s "create": its scale curve runs from 0 to 1, so the drawn scale is 0.5. The
  // default skin has no offset, which leaves the sprite at the object's own x of 2.
  Engine::Advance(0.25f);
  ASSERT_EQ(DrawList::Commands().size(), 1u);
  const DrawCommand& c = DrawList::Commands()[0];
  EXPECT_EQ(c.sprite, Resources::Load<Sprite>("Test/rainbow"));
  EXPECT_NEAR(c.scale.x, 0.5f, 1e-4);
  EXPECT_EQ(c.sortingOrder, 3);
  EXPECT_FLOAT_EQ(c.position.x, 2);
}
