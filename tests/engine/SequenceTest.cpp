/*
 * Pins down when coroutines and named delayed calls run, and what ends them. The tests start
 * routines of a Host component, move the engine on by frames or seconds, and read the traces left
 * in its frames, steps and ticks. Time moves only when a test steps the engine, and Engine::Reset
 * starts the frame count again, so exact frame numbers can be expected.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

using namespace engine;

namespace {
struct Host : Component {
  std::vector<int> frames;
  std::vector<std::string> steps;
  // Raised by both Forever and the delayed call Tick, so a test that uses the two together has to
  // work out which of them could have run.
  int ticks = 0;

  Routine WaitHalf() {
    co_await WaitForSeconds(0.5f);
    frames.push_back(Time::frameCount);
  }
  Routine Inner() {
    steps.push_back("inner start");
    co_await WaitForSeconds(0.1f);
    steps.push_back("inner end");
  }
  Routine Outer() {
    steps.push_back("outer start");
    // Inner runs at once, up to its own first wait, and Outer is then suspended until Inner has
    // ended.
    co_await Inner();
    steps.push_back("outer resumed at " + std::to_string(Time::frameCount));
  }
  Routine Immediate() {
    steps.push_back("immediate");
    co_return;
  }
  Routine CallsImmediate() {
    co_await Immediate();
    steps.push_back("after immediate");
  }
  // The first tick falls inside StartCoroutine, before any frame has run. That is why the tests
  // ask for at least as many ticks as frames.
  Routine Forever() {
    while (true) {
      ++ticks;
      co_await NextFrame();
    }
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("sequence failed");
  }
  Routine InnerFails() {
    steps.push_back("inner start");
    co_await NextFrame();
    throw std::runtime_error("inner failed");
  }
  Routine InnerFailsAtOnce() {
    throw std::runtime_error("inner failed at once");
    // Never reached, but the keyword makes this function a coroutine. Without it the throw would
    // leave a plain call instead of happening inside a nested sequence.
    co_return;
  }
  Routine OuterOf(bool atOnce) {
    if (atOnce) co_await InnerFailsAtOnce();
    else co_await InnerFails();
    steps.push_back("outer went on");
  }
  void Tick() { ++ticks; }
  // Invoke and its relatives find a method by its text name, so Tick has to be registered before a
  // test can schedule it.
  void Awake() override { RegisterMethod("Tick", [this] { Tick(); }); }
};

struct SequenceTest : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    Log::Clear();
  }
  void TearDown() override { Engine::Reset(); }
};
}  // namespace

TEST_F(SequenceTest, HalfSecondWaitResumesOnFirstFrameAtOrAfterHalfASecond) {
  auto* h = GameObject::Create("H")->AddComponent<Host>();
  h->StartCoroutine(h->WaitHalf());
  Engine::Advance(1.0f);
  ASSERT_EQ(h->frames.size(), 1u);
  // 0.5 s at 60 frames a second is frame 30; never a frame early.
  EXPECT_EQ(h->frames[0], 30);

  // With uneven frames it is the first frame whose time has reached the wait.
  Engine::Reset();
  h = GameObject::Create("H")->AddComponent<Host>();
  h->StartCoroutine(h->WaitHalf());
  // The loop stops at the first recorded frame, and the limit of ten keeps a wait that never ends
  // from hanging the test.
  for (int i = 0; i < 10 && h->frames.empty(); ++i) Engine::Step(0.12f);
  ASSERT_EQ(h->frames.size(), 1u);
  EXPECT_EQ(h->frames[0], 5);  // 0.48 s after 4 frames, 0.60 s after 5
}

TEST_F(SequenceTest, StartingRunsToTheFirstWaitAndNestedSequenceResumesItsParent) {
  auto* h = GameObject::Create("H")->AddComponent<Host>();
  h->StartCoroutine(h->Outer());
  // No frame has run yet: both lines were written within StartCoroutine.
  EXPECT_EQ(h->steps, (std::vector<std::string>{"outer start", "inner start"}));
  Engine::Advance(0.2f);
  ASSERT_EQ(h->steps.size(), 4u);
  EXPECT_EQ(h->steps[2], "inner end");
  EXPECT_EQ(h->steps[3], "outer resumed at 6");  // same frame as the inner end (0.1 s)

  h->steps.clear();
  h->StartCoroutine(h->CallsImmediate());
  // Immediate never waits, so its parent goes straight on and both lines are there without a
  // further frame.
  EXPECT_EQ(h->steps, (std::vector<std::string>{"immediate", "after immediate"}));
}

TEST_F(SequenceTest, WaitingOnAStartedCoroutineResumesWhenItEnds) {
  struct Waiter : Component {
    Coroutine other;
    int resumedAt = -1;
    Routine Wait() {
      co_await other;
      resumedAt = Time::frameCount;
    }
  };
  GameObject* go = GameObject::Create("H");
  auto* h = go->AddComponent<Host>();
  auto* w = go->AddComponent<Waiter>();
  // The handle must be set before Wait is started, because Wait runs to its co_await at once and
  // reads the handle there.
  w->other = h->StartCoroutine(h->WaitHalf());
  w->StartCoroutine(w->Wait());
  Engine::Advance(1.0f);
  EXPECT_EQ(w->resumedAt, 30);
}

TEST_F(SequenceTest, WaiterGoesOnWhenTheOtherOwnerIsDestroyedOrDeactivated) {
  struct Waiter : Component {
    Coroutine other;
    int resumedAt = -1;
    Routine Wait() {
      co_await other;
      resumedAt = Time::frameCount;
    }
  };
  for (bool destroy : {true, false}) {
    // Each round starts from frame 0, so the two expected frame numbers can be compared.
    Engine::Reset();
    GameObject* otherGo = GameObject::Create("Other");
    auto* h = otherGo->AddComponent<Host>();
    auto* w = GameObject::Create("W")->AddComponent<Waiter>();
    w->other = h->StartCoroutine(h->Forever());
    w->StartCoroutine(w->Wait());
    Engine::RunFrames(3);
    if (destroy) Destroy(otherGo);
    else otherGo->SetActive(false);
    Engine::RunFrames(3);
    // The other sequence ends with its owner (a destroy at the end of frame 4, a
    // deactivation before it); the waiter goes on in the next frame's sequence phase.
    EXPECT_EQ(w->resumedAt, destroy ? 5 : 4) << (destroy ? "destroyed" : "deactivated");
  }
}

TEST_F(SequenceTest, SequencesAndDelayedCallsDieWithTheirOwner) {
  GameObject* go = GameObject::Create("H");
  auto* h = go->AddComponent<Host>();
  h->StartCoroutine(h->Forever());
  // Due at 1 s, which is frame 60. The owner is destroyed after frame 5, so the call is still
  // pending then, and the 2 s that follow pass its time.
  h->Invoke("Tick", 1.0f);
  Engine::RunFrames(5);
  // Copied now because h must not be read once its object has been destroyed; the Ref below can
  // still be asked.
  int before = h->ticks;
  Ref<Host> ref(h);
  Destroy(go);
  Engine::Advance(2.0f);  // would crash under the sanitizers if anything resumed
  EXPECT_FALSE(ref);
  EXPECT_GE(before, 5);
}

TEST_F(SequenceTest, DeactivatingTheOwnerEndsItsSequencesButNotItsDelayedCalls) {
  GameObject* go = GameObject::Create("H");
  auto* h = go->AddComponent<Host>();
  h->StartCoroutine(h->Forever());
  Engine::RunFrames(3);
  go->SetActive(false);
  // Forever has ended by now, so a later rise in the count can come only from the delayed call.
  int stopped = h->ticks;
  h->Invoke("Tick", 0.5f);
  Engine::Advance(1.0f);
  EXPECT_EQ(h->ticks, stopped + 1);  // only the delayed call ran, on the inactive object
  go->SetActive(true);
  Engine::RunFrames(3);
  EXPECT_EQ(h->ticks, stopped + 1);  // the sequence does not come back
}

TEST_F(SequenceTest, InvokeRepeatingCadenceOverTenSeconds) {
  auto* h = GameObject::Create("H")->AddComponent<Host>();
  h->InvokeRepeating("Tick", 1.0f, 1.0f);
  Engine::Advance(10.0f);
  EXPECT_EQ(h->ticks, 10);  // at 1, 2, ... 10 s
  EXPECT_TRUE(h->IsInvoking("Tick"));
  // Cancelling is what ends the repeat: the 3 s that follow would otherwise bring three more
  // calls.
  h->CancelInvoke("Tick");
  Engine::Advance(3.0f);
  EXPECT_EQ(h->ticks, 10);

  // Uneven frames, some longer than the rate: calls a long frame missed follow in the
  // next frames, so a 0.25 s repeat still makes one call per 0.25 s of game time.
  Engine::Reset();
  h = GameObject::Create("H")->AddComponent<Host>();
  h->InvokeRepeating("Tick", 0.25f, 0.25f);
  const float frames[] = {0.3f, 0.01f, 0.2f, 0.05f};
  for (int i = 0; i < 72; ++i) Engine::Step(frames[i % 4]);  // 10.08 s
  // The time is now 10.18 s. The 40th call was due at 10.00 s and the 41st is not due before 10.25
  // s, while these short frames leave room for a call that a long frame put off.
  Engine::Advance(0.1f);
  EXPECT_EQ(h->ticks, 40);
}

TEST_F(SequenceTest, UnknownDelayedCallIsLogged) {
  auto* h = GameObject::Create("H")->AddComponent<Host>();
  h->Invoke("NoSuchMethod", 0.1f);
  // The name is looked up when Invoke is called, not when the delay is over: no frame has run
  // here.
  EXPECT_TRUE(Log::Contains("Invoke: Host has no method \"NoSuchMethod\""));
}

TEST_F(SequenceTest, ExceptionInsideASequenceIsLoggedAndEndsOnlyThatSequence) {
  auto* h = GameObject::Create("H")->AddComponent<Host>();
  h->StartCoroutine(h->Throws());
  // Started after the failing sequence on the same component, so its ticks show that neither the
  // owner nor its other sequences were stopped.
  h->StartCoroutine(h->Forever());
  Engine::RunFrames(5);
  EXPECT_TRUE(Log::Contains("Exception in timed sequence of Host on H: sequence failed"));
  EXPECT_GE(h->ticks, 5);
}

TEST_F(SequenceTest, ExceptionInANestedSequenceEndsItsParentWithOneLogLine) {
  auto* h = GameObject::Create("H")->AddComponent<Host>();
  h->StartCoroutine(h->OuterOf(false));
  h->StartCoroutine(h->OuterOf(true));
  h->StartCoroutine(h->Forever());
  Engine::RunFrames(3);
  // The one line comes from InnerFails. "outer went on" is missing because the exception passes
  // through the co_await and ends the parent too.
  EXPECT_EQ(h->steps, (std::vector<std::string>{"inner start"}));
  // Two parents failed, one line each: the nested sequence does not log the same exception a
  // second time.
  EXPECT_EQ(Log::Lines().size(), 2u);
  EXPECT_TRUE(Log::Contains("Exception in timed sequence of Host on H: inner failed at once"));
  EXPECT_TRUE(Log::Contains("Exception in timed sequence of Host on H: inner failed"));
  EXPECT_GE(h->ticks, 3);
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectIsRefused) {
  GameObject* go = GameObject::Create("H");
  auto* h = go->AddComponent<Host>();
  go->SetActive(false);
  // Refused before the body begins. Otherwise Forever would have ticked once up to its first wait,
  // and the count below would be 1.
  Coroutine c = h->StartCoroutine(h->Forever());
  EXPECT_FALSE(c.IsRunning());
  EXPECT_EQ(h->ticks, 0);
}
