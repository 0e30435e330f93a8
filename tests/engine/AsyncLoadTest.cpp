/*
 * Checks in which frame an asynchronous resource load completes and in what order those waiting
 * for it find out. A request is made in one frame and completes a set number of frames later,
 * before that frame's updates, so both its callbacks and a component polling it in Update are
 * served in the same frame.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"

using namespace engine;

namespace {
// Polls its request in Update, as the game's loader does.
class Poller : public Component {
 public:
  std::shared_ptr<ResourceRequest> request;
  int doneSeenAtFrame = -1;
  void Update() override {
    if (doneSeenAtFrame < 0 && request && request->isDone()) doneSeenAtFrame = Time::frameCount;
  }
};

struct AsyncLoadTest : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    Log::Clear();
    Resources::OverrideText("Config/Async", "hello");
  }
  void TearDown() override {
    // The latency is a static setting that outlives a test, and the missing-resource test relies
    // on it being one frame.
    Resources::SetAsyncLatencyFrames(1);
    Resources::CancelAsyncLoads();
    Resources::ClearOverrides();
    Engine::Reset();
  }
};
}  // namespace

TEST_F(AsyncLoadTest, CompletesOnThePromisedFrameBeforeThatFramesUpdates) {
  for (int latency : {1, 3}) {
    SCOPED_TRACE(latency);
    Resources::SetAsyncLatencyFrames(latency);
    Engine::Step();
    auto* p = GameObject::Create("Loader")->AddComponent<Poller>();
    const int asked = Time::frameCount;
    p->request = Resources::LoadAsync<TextAsset>("Config/Async");
    std::vector<std::string> order;
    p->request->OnCompleted([&](ResourceRequest& r) { order.push_back("first:" + r.Get<TextAsset>()->text); });
    p->request->OnCompleted([&](ResourceRequest&) { order.push_back("second"); });
    EXPECT_FALSE(p->request->isDone());
    // With latency 1 this runs no frames at all; with latency 3 it stops one frame short of
    // completion.
    Engine::RunFrames(latency - 1);
    EXPECT_FALSE(p->request->isDone());
    EXPECT_TRUE(order.empty());
    Engine::Step();
    EXPECT_TRUE(p->request->isDone());
    EXPECT_EQ(p->request->progress(), 1.0f);
    // Completion after the updates would make the poller see it one frame later, at asked +
    // latency + 1.
    EXPECT_EQ(p->doneSeenAtFrame, asked + latency);
    EXPECT_EQ(order, (std::vector<std::string>{"first:hello", "second"}));
    // A callback added later runs at once.
    p->request->OnCompleted([&](ResourceRequest&) { order.push_back("late"); });
    EXPECT_EQ(order.back(), "late");
  }
}

TEST_F(AsyncLoadTest, MissingResourceCompletesEmptyAndZeroLatencyIsImmediate) {
  auto r = Resources::LoadAsync<TextAsset>("Config/NoSuchThing");
  Engine::Step();
  EXPECT_TRUE(r->isDone());
  // A failed load still completes, so code waiting on isDone is not stuck but must check for a
  // null asset.
  EXPECT_EQ(r->asset(), nullptr);
  EXPECT_TRUE(Log::Contains("Resource not found: Config/NoSuchThing"));

  Resources::SetAsyncLatencyFrames(0);
  auto now = Resources::LoadAsync<TextAsset>("Config/Async");
  EXPECT_TRUE(now->isDone());
  EXPECT_EQ(now->Get<TextAsset>()->text, "hello");
}
