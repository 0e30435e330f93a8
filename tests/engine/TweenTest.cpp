/*
 * Checks the easing curves as plain functions, then drives tweens and sequences by stepping the
 * engine a known number of frames and comparing values, callback logs and active flags. A frame
 * lasts 1/60 s here, so a time in seconds times 60 gives the frame on which an event is due.
 * Tweens come from factory calls, take their easing, loops and callbacks through chained calls,
 * and make their first move in the next Engine::Step. The engine and the log are reached through
 * static calls, so the fixture clears both before a test starts, and tests that replay a scenario
 * reset the engine in between.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Tween.h"

using namespace engine;

namespace {
struct TweenTest : ::testing::Test {
  void SetUp() override {
    // Objects, tweens and the frame count must not carry over: tests compare absolute frame
    // numbers such as "move start 4".
    Engine::Reset();
    Log::Clear();
  }
  void TearDown() override { Engine::Reset(); }

  // Without a parent the local position is also the world position, which lets tests write one and
  // read the other. Tests that call Engine::Reset midway make a new object instead of reusing the
  // old pointer.
  Transform* Make(const char* name, Vector3 at = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform->SetLocalPosition(at);
    return go->transform;
  }
};

// A component that the engine's own tween shortcuts know nothing about, so it is tweened through
// getter and setter lambdas. It also serves as a second target on an object, separate from the
// transform.
struct Tinted : Component {
  Color color{1, 0.5f, 0.25f, 1};
};
}  // namespace

// ---- easing curves ----

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  // The loop relies on the enumerators running from 0 without gaps and on InOutFlash being the
  // last; a curve added after it would not be covered.
  for (int i = 0; i <= static_cast<int>(Ease::InOutFlash); ++i) {
    auto e = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(EaseName(e)));
    // The ends are compared exactly, not within a tolerance. Times outside 0 to 1 are clamped
    // before the curve applies, which still lets a curve leave that range in between.
    EXPECT_EQ(EaseValue(e, 0), 0.0f);
    EXPECT_EQ(EaseValue(e, 1), 1.0f);
    EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
    EXPECT_EQ(EaseFromName(EaseName(e)), e);
  }
}

TEST(EaseTest, MidValues) {
  struct Case {
    Ease e;
    float t, v;
  };
  // The values follow from the curve formulas. OutQuad at 0.5 is 1 - 0.5^2 = 0.75; InExpo at 0.5
  // is 2^-5 = 0.03125; InOutQuint at 0.25 is half of InQuint at 0.5, so 0.5 * 0.5^5. InOutFlash at
  // 0.25 matches a quadratic in-out, 2 * 0.25^2 = 0.125.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},        {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutSine, 0.5f, 0.5f},     {Ease::InOutQuint, 0.25f, 0.5f * 0.03125f},
      {Ease::InSine, 0.5f, 0.2928932f},  {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InExpo, 0.5f, 0.03125f},    {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutCirc, 0.5f, 0.5f},     {Ease::InOutFlash, 0.25f, 0.125f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.e)));
    EXPECT_NEAR(EaseValue(c.e, c.t), c.v, 1e-5f);
  }
  // Back and elastic overshoot on the way.
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.0f);
}

TEST(EaseTest, FlashWithThreeFlashesReachesTheTargetThreeTimes) {
  // Five steps: up, back, up, back, up.
  EXPECT_NEAR(EaseFlash(Ease::Flash, 0.1f, 3), 0.5f, 1e-5f);
  // With five steps a step takes 0.2 of the time: 0.1 is halfway up, 0.2 at the target, 0.3
  // halfway back and 0.4 at the start again. The odd step count is what makes the curve finish on
  // the target.
  EXPECT_NEAR(EaseFlash(Ease::Flash, 0.2f, 3), 1.0f, 1e-5f);
  EXPECT_NEAR(EaseFlash(Ease::Flash, 0.3f, 3), 0.5f, 1e-5f);
  EXPECT_NEAR(EaseFlash(Ease::Flash, 0.4f, 3), 0.0f, 1e-5f);
  EXPECT_EQ(EaseFlash(Ease::InFlash, 1.0f, 3), 1.0f);
  // Names are also accepted with the direction last, and an unknown name gives nullopt instead of
  // a default curve.
  EXPECT_EQ(EaseFromName("SineOut"), Ease::OutSine);
  EXPECT_EQ(EaseFromName("BounceOut"), Ease::OutBounce);
  EXPECT_EQ(EaseFromName("Wobbly"), std::nullopt);
}

// ---- tweens ----

TEST_F(TweenTest, PunchReturnsExactlyToItsStart) {
  // Lets one loop body test three properties: a captureless lambda converts to the plain function
  // pointer, and the member pointers read and write the property under test.
  struct Case {
    const char* name;
    Tween (*make)(Transform*);
    Vector3 (Transform::*read)() const;
    void (Transform::*write)(Vector3);
  };
  const Case cases[] = {
      {"position", [](Transform* t) { return DOPunchPosition(t, {0.13f, -0.27f, 0}, 0.35f, 10, 1, false); },
       &Transform::localPosition, &Transform::SetLocalPosition},
      {"scale", [](Transform* t) { return DOPunchScale(t, {0.3f, 0.3f, 0}, 0.35f, 10, 1); }, &Transform::localScale,
       &Transform::SetLocalScale},
      {"rotation", [](Transform* t) { return DOPunchRotation(t, {0, 0, 33.3f}, 0.39f, 3, 0.5f); },
       &Transform::localEulerAngles, &Transform::SetLocalEulerAngles},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* t = Make(c.name);
    // These decimals have no exact binary form, so adding an offset and subtracting it again could
    // leave a rounding residue. The equality checks below expect the start value itself to be
    // written back.
    const Vector3 start{0.731f, 1.093f, 0.1f};
    (t->*c.write)(start);
    int completions = 0;
    // Recorded inside OnComplete to show that the start value is already restored when the
    // callback runs, not just some frames later.
    Vector3 atComplete;
    DOPunchPosition(t, {0, 0, 0}, 0.1f);  // a second tween on the object changes nothing
    Tween tw = c.make(t).OnComplete([&] {
      ++completions;
      atComplete = (t->*c.read)();
    });
    float furthest = 0;
    // 40 frames are about 0.67 s, longer than the longest case (0.39 s), so the callbacks that
    // refer to these locals are finished before the locals go out of scope.
    for (int i = 0; i < 40; ++i) {
      Engine::Step();
      furthest = std::max(furthest, Vector3::Distance((t->*c.read)(), start));
    }
    // Guards against a tween that never moves, which would pass the equality checks below.
    EXPECT_GT(furthest, 0.01f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(atComplete, start);
    EXPECT_EQ((t->*c.read)(), start);
    EXPECT_FALSE(tw.IsActive());
  }
}

TEST_F(TweenTest, ShakeEndsOnItsStartStaysWithinStrengthAndReplaysWithTheSeed) {
  auto run = [&](uint64_t seed) {
    // The seed is set before the shake is made, so the random draws of a run depend on nothing
    // that ran earlier.
    Random::InitState(seed);
    Transform* t = Make("Piece", {2, 3, 0});
    std::vector<Vector3> track;
    bool done = false;
    DOShakePosition(t, 0.6f, Vector3{0.12f, 0.12f, 0}, 12, 0, false, true).OnComplete([&] { done = true; });
    for (int i = 0; i < 40; ++i) {
      Engine::Step();
      track.push_back(t->localPosition());
      // Strength limits x and y separately, so the furthest point is the corner of a square: 0.12
      // times the square root of 2, rounded up to 1.4143, about 0.17.
      EXPECT_LE(Vector3::Distance(t->localPosition(), {2, 3, 0}), 0.12f * 1.4143f);
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(t->localPosition(), Vector3(2, 3, 0));
    Engine::Reset();
    return track;
  };
  // The three runs are evaluated left to right, and each ends with an engine reset. Equal seeds
  // must give equal positions in all 40 frames; another seed must give a different track.
  auto a = run(7), b = run(7), c = run(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(TweenTest, TweenWhoseTargetIsDestroyedNeverCallsBack) {
  Transform* t = Make("Piece");
  GameObject* other = GameObject::Create("Other");
  auto* tint = other->AddComponent<Tinted>();
  int updates = 0, completes = 0, seqCalls = 0;
  DOMove(t, {5, 0, 0}, 0.5f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
  // The component is passed as the target beside the lambdas. That ties the tween's life to it,
  // which matters because both lambdas hold its raw pointer.
  ToAlpha(tint, [tint] { return tint->color; }, [tint](Color c) { tint->color = c; }, 0, 0.5f)
      .OnComplete([&] { ++completes; });
  Sequence::Create()
      .Append(DOScale(t, 2, 0.2f))
      .AppendCallback([&] { ++seqCalls; })
      .OnComplete([&] { ++seqCalls; });

  // Five frames are 0.083 s, shorter than any of these tweens, so everything is still under way
  // when the targets are destroyed.
  Engine::RunFrames(5);
  EXPECT_EQ(updates, 5);
  EXPECT_TRUE(Tweens::IsTweening(t));
  Destroy(t->gameObject);
  Destroy(other);
  Engine::Step();  // the tweens still run in this frame; the objects go at its end
  // Read after the step, since that frame's update may still have counted. The 60 frames that
  // follow outlast the 0.5 s tweens, so a survivor would show up in the counters.
  const int seen = updates;
  Engine::RunFrames(60);
  EXPECT_EQ(updates, seen);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(seqCalls, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);

  // A member that has finished may lose its target: the sequence goes on.
  Transform* piece = Make("Shrinking");
  // A weak handle that tests false once the object is gone; the raw pointer could not tell.
  Ref<Transform> pieceRef(piece);
  bool done = false;
  Sequence::Create()
      .Append(DOScale(piece, 0, 0.1f))
      .AppendCallback([piece] { Destroy(piece->gameObject); })
      .AppendInterval(0.1f)
      .AppendCallback([&] { done = true; });
  // The sequence lasts 0.1 s + 0.1 s, 12 frames. The interval after the destroying callback gives
  // the object time to go before the last callback is due.
  Engine::RunFrames(20);
  EXPECT_FALSE(pieceRef);
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, OnStartFiresOnTheNextFrameAndAfterTheDelay) {
  Transform* t = Make("Piece");
  // Moves the frame count to 3, so a callback on the first update reports frame 4 and cannot be
  // confused with one fired on creation.
  Engine::RunFrames(3);
  std::vector<std::string> log;
  // Returns a callback that holds the label by value and the log by reference, and reads the frame
  // count when it fires, not when it is made.
  auto note = [&](const char* what) { return [&log, what] { log.push_back(std::string(what) + " " + std::to_string(Time::frameCount)); }; };
  DOMove(t, {1, 0, 0}, 0.2f).SetEase(Ease::InOutSine).OnStart(note("move start")).OnComplete(note("move end"));
  DOScale(t, 0, 0.1f).SetDelay(0.5f).OnStart(note("scale start")).OnComplete(note("scale end"));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(t->position(), Vector3(0, 0, 0));
  Engine::Step();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "move start 4");
  EXPECT_GT(t->position().x, 0.0f);  // the first update also takes the first step
  // After frame n, (n - 3) / 60 s of tween time have passed: frame 15 gives 0.2 s, frame 33 the
  // 0.5 s delay, and frame 39 gives 0.6 s, the delay plus the 0.1 s scale.
  Engine::RunFrames(60);
  // 0.2 s is 12 frames from frame 4's start; the delayed one starts at 0.5 s (frame 33).
  EXPECT_EQ(log, (std::vector<std::string>{"move start 4", "move end 15", "scale start 33", "scale end 39"}));
  EXPECT_EQ(t->position(), Vector3(1, 0, 0));
  EXPECT_EQ(t->localScale(), Vector3(0, 0, 0));
}

TEST_F(TweenTest, SequenceJoinAppendIntervalAndCallbackTiming) {
  Transform* t = Make("Content");
  std::vector<std::string> log;
  auto note = [&](const char* what) { return [&log, what] { log.push_back(std::string(what) + " " + std::to_string(Time::frameCount)); }; };
  Sequence s = Sequence::Create();
  s.AppendInterval(0.5f)                                                      // 0.0 - 0.5
      .Append(DOMoveY(t, 2, 0.5f).SetEase(Ease::Linear).OnStart(note("y")))  // 0.5 - 1.0
      .Join(DOScale(t, 3, 0.25f).SetEase(Ease::Linear))                     // 0.5 - 0.75
      .AppendInterval(0.25f)                                                // 1.0 - 1.25
      .AppendCallback(note("callback"))                                     // 1.25
      .Append(DOMoveX(t, 4, 0.5f).SetEase(Ease::Linear))                    // 1.25 - 1.75
      .InsertCallback(0.25f, note("inserted"))
      .Insert(0.1f, DOLocalMove(t, {0, 0, 9}, 0.1f).SetEase(Ease::Linear))  // z only: 0.1 - 0.2
      .OnComplete(note("done"));
  // 0.5 + 0.5 + 0.25 + 0.5 = 1.75. The joined scale is shorter than the move it runs beside, and
  // both inserts lie inside the timeline, so none of them adds length. Reading it through s shows
  // that the chained calls changed this same sequence.
  EXPECT_NEAR(s.Duration(), 1.75f, 1e-6f);

  Engine::RunFrames(30);  // 0.5 s
  EXPECT_EQ(t->position().z, 9.0f);
  EXPECT_NEAR(t->position().y, 0.0f, 1e-4f);
  Engine::RunFrames(15);  // 0.75 s
  EXPECT_NEAR(t->position().y, 1.0f, 1e-4f);
  EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
  Engine::RunFrames(15);  // 1.0 s
  EXPECT_EQ(t->position(), Vector3(0, 2, 9));
  Engine::RunFrames(30);  // 1.5 s
  // At 1.5 s the x move is 0.25 s into its 0.5 s, halfway to 4.
  EXPECT_NEAR(t->position().x, 2.0f, 1e-4f);
  Engine::RunFrames(30);
  EXPECT_EQ(t->position(), Vector3(4, 2, 9));
  // The frames are the times multiplied by 60: 0.25 s, 0.5 s, 1.25 s and 1.75 s. The parentheses
  // keep the macro from splitting the list at its commas.
  EXPECT_EQ(log, (std::vector<std::string>{"inserted 15", "y 30", "callback 75", "done 105"}));
  EXPECT_FALSE(Tweens::IsTweening(t));
}

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    float at;  // seconds
    float x;
    bool active;
  };
  // 0 -> 1 in 0.5 s, linear.
  const Case cases[] = {
      {"yoyo out", 2, LoopType::Yoyo, 0.5f, 1.0f, true},
      {"yoyo back half", 2, LoopType::Yoyo, 0.75f, 0.5f, true},
      {"yoyo ends at start", 2, LoopType::Yoyo, 1.0f, 0.0f, false},
      {"yoyo for ever", -1, LoopType::Yoyo, 2.25f, 0.5f, true},
      {"yoyo for ever, third loop", -1, LoopType::Yoyo, 1.25f, 0.5f, true},
      {"restart", 2, LoopType::Restart, 0.75f, 0.5f, true},
      {"restart ends at end", 2, LoopType::Restart, 1.0f, 1.0f, false},
      {"incremental", 3, LoopType::Incremental, 1.25f, 2.5f, true},
      {"incremental end", 3, LoopType::Incremental, 1.5f, 3.0f, false},
  };
  // The time divided by 0.5 s gives the loops played. At 1.25 s that is 2.5: an endless yoyo is
  // halfway through its third, forward loop at 0.5, while an incremental one has added two full
  // loops and stands at 2.5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* t = Make("Marker");
    Tween tw = DOLocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    // Adding 0.5 before the cast rounds to the nearest frame, so a product just below a whole
    // number does not lose one.
    Engine::RunFrames(static_cast<int>(c.at * 60 + 0.5f));
    EXPECT_NEAR(t->localPosition().x, c.x, 1e-4f);
    EXPECT_EQ(tw.IsActive(), c.active);
    // Drops the endless loops, which would otherwise go on running through the later cases.
    Engine::Reset();
  }

  // A yoyo sequence plays its members backwards and fires a callback on each pass.
  Transform* t = Make("Marker");
  int passes = 0;
  Sequence::Create()
      .Append(DOLocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++passes; })
      .Append(DOLocalMoveY(t, 1, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  Engine::RunFrames(60);
  EXPECT_EQ(t->localPosition(), Vector3(1, 1, 0));
  // 0.75 s into the backward pass: y takes the first 0.5 s to return to 0, then x has gone back
  // for 0.25 s and stands at 0.5.
  Engine::RunFrames(45);
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
  EXPECT_EQ(t->localPosition().y, 0.0f);
  Engine::RunFrames(30);
  EXPECT_EQ(t->localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(passes, 2);
}

TEST_F(TweenTest, KillByTargetAndIsTweening) {
  Transform* a = Make("A");
  Transform* b = Make("B");
  auto* tint = a->gameObject->AddComponent<Tinted>();
  // Tween callbacks add 1 and the sequence's callback adds 100, so the total shows which of them
  // fired.
  int calls = 0;
  DOMove(a, {1, 1, 0}, 1).OnComplete([&] { ++calls; });
  DOScale(a, 2, 1).OnComplete([&] { ++calls; });
  Tween onB = DOMoveX(b, 1, 0.5f).OnComplete([&] { ++calls; });
  Sequence seq = Sequence::Create().Append(DOMoveY(b, 3, 0.2f)).Append(DOScale(a, 5, 0.2f)).AppendCallback([&] {
    calls += 100;
  });
  ToColor(tint, [tint] { return tint->color; }, [tint](Color c) { tint->color = c; }, Color::black(), 1)
      .OnComplete([&] { ++calls; });
  // At 0.1 s the sequence is still in its first member, on b; its scale of a has not begun, yet
  // the kill below counts it.
  Engine::RunFrames(6);
  EXPECT_TRUE(Tweens::IsTweening(a));
  EXPECT_TRUE(Tweens::IsTweening(tint));

  // Killing a transform's tweens leaves the renderer's; the object covers both.
  EXPECT_EQ(Tweens::Kill(a), 3);  // two on their own and the sequence's member
  EXPECT_TRUE(Tweens::IsTweening(tint));
  EXPECT_TRUE(Tweens::IsTweening(a->gameObject));
  EXPECT_EQ(Tweens::Kill(a->gameObject), 1);
  EXPECT_FALSE(Tweens::IsTweening(a));
  EXPECT_FALSE(Tweens::IsTweening(a->gameObject));
  const Vector3 frozen = a->position();
  Engine::RunFrames(60);
  EXPECT_EQ(a->position(), frozen);
  EXPECT_EQ(calls, 101);  // b's own tween and the sequence, which went on without its member
  EXPECT_EQ(b->position(), Vector3(1, 3, 0));
  EXPECT_FALSE(onB.IsActive());

  // Kill with complete sends it to its end first and reports it.
  calls = 0;
  // The earlier tweens of b have finished by now, so the kill must count exactly one.
  DOMove(b, {7, 7, 0}, 1).OnComplete([&] { ++calls; });
  Engine::Step();
  EXPECT_EQ(Tweens::Kill(b, true), 1);
  EXPECT_EQ(b->position(), Vector3(7, 7, 0));
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, SpeedBasedPathTiming) {
  Transform* t = Make("GiftBox", {0, 0, 0});
  // Stays at -1 if the tween never completes, which no frame number can equal.
  int doneAt = -1;
  // 3 + 4 = 7 units at 7 units a second: one second.
  Tween tw = DOPath(t, {{3, 0, 0}, {3, 4, 0}}, 7)
                 .SetSpeedBased()
                 .SetEase(Ease::Linear)
                 .OnComplete([&] { doneAt = Time::frameCount; });
  // Half a second at 7 units a second is 3.5 units: the whole first leg of 3, then 0.5 up the
  // second.
  Engine::RunFrames(30);
  EXPECT_NEAR(tw.Duration(), 1.0f, 1e-6f);
  EXPECT_NEAR(t->position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(t->position().y, 0.5f, 1e-4f);
  Engine::RunFrames(40);
  EXPECT_EQ(doneAt, 60);
  EXPECT_EQ(t->position(), Vector3(3, 4, 0));

  // A curved path goes through its points and takes longer at the same speed.
  Engine::Reset();
  t = Make("GiftBox", {0, 0, 0});
  Tween curved = DOPath(t, {{3, 0, 0}, {3, 4, 0}}, 7, PathType::CatmullRom).SetSpeedBased().SetEase(Ease::InOutFlash);
  bool passed = false;
  curved.OnUpdate([&] { passed = passed || Vector3::Distance(t->position(), {3, 0, 0}) < 0.15f; });
  // The duration is read after two frames, once the tween has started. The curve is longer than
  // the 7 straight units, so it needs more than a second.
  Engine::RunFrames(2);
  EXPECT_GT(curved.Duration(), 1.0f);
  Engine::RunFrames(120);
  EXPECT_TRUE(passed);
  EXPECT_EQ(t->position(), Vector3(3, 4, 0));
}

TEST_F(TweenTest, CallbackExceptionIsLoggedAndTweensGoOn) {
  Transform* t = Make("Piece");
  DOMove(t, {1, 0, 0}, 0.1f).OnStart([] { throw std::runtime_error("bad start"); });
  // Both write x each frame: the later one wins.
  DOMoveX(t, -1, 0.1f);
  Engine::RunFrames(10);
  EXPECT_TRUE(Log::Contains("Exception in tween callback of Transform on Piece: bad start"));
  // This is the later tween's end, which shows that the exception stopped neither the frame loop
  // nor the other tween.
  EXPECT_EQ(t->position(), Vector3(-1, 0, 0));
}

TEST_F(TweenTest, SetterExceptionEndsOnlyThatTween) {
  Transform* t = Make("Piece");
  int calls = 0;
  // Throws on its first write; the count of 1 below shows that the setter is not tried again in
  // later frames.
  Tween bad = To(t, [] { return 0.0f; }, [&](float) {
    ++calls;
    throw std::runtime_error("bad setter");
  }, 1.0f, 0.1f);
  DOMoveX(t, 2, 0.1f);
  Engine::RunFrames(10);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Log::Contains("Exception in tween of Transform on Piece: bad setter"));
  EXPECT_FALSE(bad.IsActive());  // ended, not left half-run in the list
  EXPECT_EQ(t->position(), Vector3(2, 0, 0));
}

TEST_F(TweenTest, ResetDropsEveryTween) {
  float v = 0;
  int calls = 0;
  // A tween without a target has no object whose destruction could end it, so here the reset
  // itself has to drop it. The value stays at 0, so it is not sent to its end either.
  To(nullptr, [&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f).OnComplete([&] { ++calls; });
  Engine::Reset();
  Engine::RunFrames(60);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(v, 0.0f);
}

TEST_F(TweenTest, CompleteAndKillFromInsideCallbacks) {
  Transform* t = Make("Panel");
  std::vector<std::string> log;
  // Completing from its own OnStart lands on the end; the step that fired OnStart does not undo it.
  Tween a = DOMoveX(t, 5, 1);
  a.OnStart([&] { a.Complete(); }).OnComplete([&] { log.push_back("a done"); });
  // Killing from OnUpdate stops it there.
  Tween b = DOScale(t, 3, 1).SetEase(Ease::Linear);
  b.OnUpdate([&] { b.Kill(); }).OnComplete([&] { log.push_back("b done"); });
  Engine::RunFrames(3);
  EXPECT_EQ(t->position().x, 5.0f);
  // One frame of a 60-frame tween from 1 to 3. The value is written before OnUpdate fires, and the
  // kill keeps it there for the other two frames.
  EXPECT_NEAR(t->localScale().x, 1 + 2.0f / 60, 1e-4f);
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());

  // Completing a sequence that has not run yet fires its callbacks in order.
  Sequence s = Sequence::Create()
                   .AppendCallback([&] { log.push_back("first"); })
                   .Append(DOMoveY(t, 2, 1).OnComplete([&] { log.push_back("member done"); }))
                   .AppendCallback([&] { log.push_back("last"); })
                   .OnComplete([&] { log.push_back("seq done"); });
  // Runs the whole sequence inside this call, without a step. "b done" is missing from the log
  // because a plain kill reports no completion.
  s.Complete();
  EXPECT_EQ(t->position().y, 2.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"a done", "first", "member done", "last", "seq done"}));
  // A looping tween has no end to go to; Complete leaves it running.
  Tween forever = DOMoveY(t, 0, 1).SetLoops(-1, LoopType::Yoyo);
  forever.Complete();
  EXPECT_TRUE(forever.IsActive());
}

TEST_F(TweenTest, RelativeEndsAndRotationTakesTheShortWay) {
  Transform* t = Make("Piece", {2, 1, 0});
  t->SetLocalEulerAngles({0, 0, 350});
  DOMove(t, {1, -1, 0}, 0.5f).SetRelative();
  Tween turn = DORotate(t, {0, 0, 10}, 0.5f).SetEase(Ease::Linear);
  // Records the smallest angle seen on the way; a turn the long way round would pass far below
  // 350.
  float lowest = 360;
  turn.OnUpdate([&] { lowest = std::min(lowest, t->localEulerAngles().z); });
  Engine::RunFrames(30);
  EXPECT_EQ(t->position(), Vector3(3, 0, 0));
  EXPECT_NEAR(t->localEulerAngles().z, 370.0f, 1e-3f);  // 350 -> 370 is 20 degrees, not 340 back
  EXPECT_GE(lowest, 350.0f);

  Transform* spinner = Make("Spinner");
  // FastBeyond360 keeps whole turns instead of taking the shortest way, so halfway through the
  // angle reads -360, not 0.
  DORotate(spinner, {0, 0, -720}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Engine::RunFrames(30);
  EXPECT_NEAR(spinner->localEulerAngles().z, -360.0f, 0.1f);
}
