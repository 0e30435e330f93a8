/*
 * Steps an animation state machine frame by frame and checks which state is current, in which
 * frame its events fire and what pose its curves leave. The fixture parses a small controller from
 * JSON, puts it in the resource store under a path, and builds an object whose Animator names that
 * path. A Panel component on the same object receives the animation events and notes the frame of
 * each call. Further tests cover controller texts that are refused and states that restore the
 * transform.
 */
#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"

using namespace engine;

namespace {
// An event without a "time" fires when its state's duration is reached: OnFrameShowComplete at
// 0.25 s, OnFrameCloseComplete at 0.5 s. Hide has no "next" and does not loop, so it stays the
// current state after its time has run out.
const char* kPanel = R"({
  "defaultState": "Shown",
  "bools": {"OnComplete": false},
  "states": [
    {"name": "Shown", "duration": 1, "loop": true, "events": [{"time": 0, "method": "Loop"}]},
    {"name": "Show", "duration": 0.25, "next": "Shown",
     "events": [{"time": 0.1, "method": "PlayEffect", "arg": "sun"}, {"method": "OnFrameShowComplete"}],
     "curves": [{"path": "Content", "scale": [[0, 0], [0.25, 1]]}]},
    {"name": "Hide", "duration": 0.5, "events": [{"method": "OnFrameCloseComplete"}]},
    {"name": "Done", "duration": 0.2}
  ],
  "transitions": [
    {"from": "Any", "to": "Hide", "trigger": "Hide"},
    {"from": "Any", "to": "Show", "trigger": "Show"},
    {"from": "Shown", "to": "Done", "bool": "OnComplete", "value": true}
  ]})";

struct Call {
  std::string method, arg;
  int frame;
};

class Panel : public Component {
 public:
  std::vector<Call> calls;
  void Awake() override {
    for (const char* m : {"Loop", "PlayEffect", "OnFrameShowComplete"})
      RegisterMethod(m, [this, m](const std::string& a) { calls.push_back({m, a, Time::frameCount}); });
    // The close handler sets "Hide" once more, as the rating page does.
    RegisterMethod("OnFrameCloseComplete", [this] {
      calls.push_back({"OnFrameCloseComplete", "", Time::frameCount});
      GetComponent<Animator>()->SetTrigger("Hide");
    });
  }
  int Count(const std::string& m) const {
    int n = 0;
    for (auto& c : calls) n += c.method == m;
    return n;
  }
};

struct AnimatorTest : ::testing::Test {
  Animator* anim = nullptr;
  Panel* panel = nullptr;
  GameObject* go = nullptr;
  void SetUp() override {
    Engine::Reset();
    Log::Clear();
    Resources::Override(typeid(AnimatorController), "Animations/panel", AnimatorController::Parse(kPanel, "panel"));
    go = InstantiateNode(Json::parse(R"({"name": "Panel",
        "components": [{"type": "Animator", "controller": "Animations/panel"}],
        "children": [{"name": "Content"}]})"));
    // Added before the first Step, so the time-0 "Loop" event of the default state already finds
    // its receiver.
    panel = go->AddComponent<Panel>();
    anim = go->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
  }
  void TearDown() override {
    Resources::ClearOverrides();
    Engine::Reset();
  }
};
}  // namespace

TEST_F(AnimatorTest, EndEventFiresOnceAtTheStatesDurationAndHideNeverReenters) {
  EXPECT_EQ(anim->currentStateName(), "Shown");
  Engine::Step();
  anim->SetTrigger("Hide");
  // The trigger is acted on in the next frame, which counts as the first of the state. 0.5 s is 30
  // frames, so the event is due in frame entered + 29. The entering frame and the 28 after it make
  // 29, one short.
  const int entered = Time::frameCount + 1;
  Engine::Step();
  EXPECT_EQ(anim->currentStateName(), "Hide");
  EXPECT_FALSE(anim->IsTriggerSet("Hide"));
  // 0.5 s at 60 frames a second, counting the frame the state began in.
  Engine::RunFrames(28);
  EXPECT_EQ(panel->Count("OnFrameCloseComplete"), 0);
  Engine::Step();
  ASSERT_EQ(panel->Count("OnFrameCloseComplete"), 1);
  EXPECT_EQ(panel->calls.back().frame, entered + 29);
  // The handler's own "Hide" is used up without restarting the state.
  Engine::RunFrames(60);
  // Had the handler's trigger restarted Hide through its "Any" transition, the event would have
  // come again every 30 frames, giving 3 calls here.
  EXPECT_EQ(panel->Count("OnFrameCloseComplete"), 1);
  EXPECT_EQ(anim->currentStateName(), "Hide");
  EXPECT_FALSE(anim->IsTriggerSet("Hide"));
  // Normalized time keeps growing past 1 in a state that does not loop: about 90 frames are 1.5 s,
  // or 3 durations.
  EXPECT_GT(anim->normalizedTime(), 2.5f);
}

TEST_F(AnimatorTest, TriggerTransitionEventsNextStateLoopsAndPose) {
  Engine::Step();  // "Loop" at time 0 of the default state
  panel->calls.clear();
  anim->SetTrigger("Show");
  const int f0 = Time::frameCount + 1;
  Engine::Step();
  EXPECT_EQ(anim->currentStateName(), "Show");
  Transform* content = go->transform->Find("Content");
  // The curve is applied in the entering frame too: 1/60 s along a 0.25 s ramp from 0 to 1 gives
  // about 0.067.
  EXPECT_NEAR(content->localScale().x, (1 / 60.0f) / 0.25f, 1e-4);
  Engine::Advance(0.25f);
  // 0.1 s: frame 6 of the state; 0.25 s: frame 15, where "Shown" begins and fires its time-0 event.
  ASSERT_EQ(panel->calls.size(), 3u);
  EXPECT_EQ(panel->calls[0].method, "PlayEffect");
  EXPECT_EQ(panel->calls[0].arg, "sun");
  EXPECT_EQ(panel->calls[0].frame, f0 + 5);
  EXPECT_EQ(panel->calls[1].method, "OnFrameShowComplete");
  EXPECT_EQ(panel->calls[1].frame, f0 + 14);
  EXPECT_EQ(panel->calls[2].method, "Loop");
  EXPECT_EQ(panel->calls[2].frame, f0 + 14);
  EXPECT_EQ(anim->currentStateName(), "Shown");
  // Shown has no curves and no rest mark, so the child keeps the scale that Show ended on.
  EXPECT_FLOAT_EQ(content->localScale().x, 1);
  // A looping state fires again on each loop.
  Engine::Advance(1.0f);
  EXPECT_EQ(panel->Count("Loop"), 2);

  // Cross-fading to the state already playing keeps its time; Play(state, 0) restarts it.
  float before = anim->normalizedTime();
  anim->CrossFade("Shown", 0);
  anim->Play("Shown");
  EXPECT_FLOAT_EQ(anim->normalizedTime(), before);
  anim->Play("Shown", 0);
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0);

  anim->SetBool("OnComplete", true);
  Engine::Step();
  EXPECT_EQ(anim->currentStateName(), "Done");
  // The target is the current state at once; the 0.05 s fade, 3 frames long, shows only in
  // IsInTransition.
  anim->CrossFade("Shown", 0.05f);
  EXPECT_EQ(anim->currentStateName(), "Shown");
  EXPECT_TRUE(anim->IsInTransition());
  Engine::RunFrames(3);
  EXPECT_FALSE(anim->IsInTransition());
}

TEST_F(AnimatorTest, ReactivationStartsTheDefaultStateAndMissingReceiverIsLogged) {
  anim->Play("Hide");
  Engine::Step();
  go->SetActive(false);
  Engine::RunFrames(60);  // nothing runs while off
  EXPECT_EQ(panel->Count("OnFrameCloseComplete"), 0);
  go->SetActive(true);
  EXPECT_EQ(anim->currentStateName(), "Shown");

  Destroy(panel);
  // Destroy takes effect at the end of a frame, so this step is needed before the receiver is
  // really gone.
  Engine::Step();
  anim->Play("Hide");
  Engine::Advance(0.6f);
  EXPECT_TRUE(Log::Contains("Animator event \"OnFrameCloseComplete\" of state \"Hide\" has no receiver on Panel"));
}

TEST(AnimatorControllerTest, MalformedControllersAreRefusedWithAReason) {
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {
      {"{", "not a JSON object"},
      {R"({"states": []})", "no states"},
      {R"({"states": [{"name": "A", "next": "B"}]})", "goes on to unknown \"B\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"to": "A"}]})", "has no trigger or bool"},
      {R"({"states": [{"name": "A"}], "defaultState": "Z"})", "unknown default state"},
      {R"({"states": [{"name": "A", "events": [{"time": 0}]}]})", "names no method"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Cleared for each case, so that a message from an earlier one cannot satisfy the check.
    Log::Clear();
    EXPECT_EQ(AnimatorController::Parse(c.text, "Animations/bad"), nullptr);
    EXPECT_TRUE(Log::Contains(c.reason));
  }
}

TEST(AnimatorPoseTest, ARestStatePutsBackWhatTheCurvesMovedAndOtherStatesHoldTheLastPose) {
  Engine::Reset();
  auto c = AnimatorController::Parse(R"({"defaultState": "Idle", "states": [
      {"name": "Idle", "duration": 1, "loop": true, "rest": true},
      {"name": "HintShake", "duration": 0.4, "loop": true,
       "curves": {"rotation": [[0, 0], [0.1, 12], [0.3, -12], [0.4, 0]], "scale": [[0, 1], [0.2, 1.1], [0.4, 1]]}},
      {"name": "Pop", "duration": 0.2, "curves": {"scale": [[0, 1], [0.2, 2]]}},
      {"name": "Hold", "duration": 1}]})", "col0");
  ASSERT_NE(c, nullptr);
  GameObject* piece = GameObject::Create("Item");
  piece->transform->SetLocalEulerAngles({0, 0, 5});
  piece->transform->SetLocalScale({0.9f, 0.9f, 1});
  auto* a = piece->AddComponent<Animator>();
  a->SetController(c);
  a->CrossFade("HintShake", 0);
  Engine::Advance(0.1f);
  // Curve values replace the rotation instead of adding to it: 0.1 s lands on the key 12, not on 5
  // + 12 = 17.
  EXPECT_NEAR(piece->transform->localEulerAngles().z, 12, 1e-3);
  a->CrossFade("Idle", 0);
  // The pose from before the curves is back inside CrossFade itself, with no frame stepped in
  // between.
  EXPECT_FLOAT_EQ(piece->transform->localEulerAngles().z, 5);
  EXPECT_FLOAT_EQ(piece->transform->localScale().x, 0.9f);
  // Idle moves nothing: a tween or the game may scale the piece freely there.
  piece->transform->SetLocalScale({0.3f, 0.3f, 1});
  Engine::Advance(0.5f);
  EXPECT_FLOAT_EQ(piece->transform->localScale().x, 0.3f);
  // A state without the rest mark keeps the pose it was left in.
  a->Play("Pop");
  Engine::Advance(0.2f);
  a->Play("Hold");
  Engine::Advance(0.5f);
  // Pop ran its full 0.2 s to the key at 2. A reset would have given 0.9 or 0.3 here.
  EXPECT_FLOAT_EQ(piece->transform->localScale().x, 2);
  Engine::Reset();
}
