/*
 * Runs the shared waits, the layer and parenting helpers and the UI centre calculation against an
 * engine that the tests step by hand. The fixture resets the engine before and after each test, so
 * the objects created here need no clean-up of their own. Waiter notes the frame number after each
 * wait, and the timing test reads those notes once Engine::Advance has run the frames. The
 * remaining scene tests build a small tree, call a helper and compare the tree afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TransformExtension.h"
#include "core/Util.h"
#include "core/Yielders.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"

using namespace game;
using engine::Engine;
using engine::GameObject;

namespace {
struct EngineHelpers : ::testing::Test {
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
};

// Awaits the same cached wait twice in a row, so any progress stored in the shared object, and not
// in the sequence, would spoil the second wait.
struct Waiter : engine::Component {
  std::vector<int> frames;
  engine::Routine WaitTwiceOnTheSharedWait(float seconds) {
    co_await Yielders::GetWaitForSeconds(seconds);
    frames.push_back(engine::Time::frameCount);
    co_await Yielders::GetWaitForSeconds(seconds);
    frames.push_back(engine::Time::frameCount);
  }
};
}  // namespace

TEST_F(EngineHelpers, WaitsAreSharedPerExactNumberOfSeconds) {
  const engine::WaitForSeconds& a = Yielders::GetWaitForSeconds(0.2f);
  // Read after the first request, so the comparison holds whatever other tests have already put in
  // the cache.
  const std::size_t count = Yielders::CachedCount();
  EXPECT_EQ(&Yielders::GetWaitForSeconds(0.2f), &a);
  EXPECT_EQ(Yielders::CachedCount(), count) << "a second request makes nothing new";
  const engine::WaitForSeconds& b = Yielders::GetWaitForSeconds(0.21f);
  EXPECT_NE(&b, &a);
  EXPECT_FLOAT_EQ(b.seconds, 0.21f);
  // Many more waits later, the first reference still holds its value.
  for (int i = 1; i <= 300; ++i) Yielders::GetWaitForSeconds(static_cast<float>(i) / 7.0f);
  EXPECT_EQ(&Yielders::GetWaitForSeconds(0.2f), &a);
  EXPECT_FLOAT_EQ(a.seconds, 0.2f);
}

TEST_F(EngineHelpers, SharedWaitCanBeAwaitedByManySequencesAtOnce) {
  auto* w1 = GameObject::Create("A")->AddComponent<Waiter>();
  auto* w2 = GameObject::Create("B")->AddComponent<Waiter>();
  w1->StartCoroutine(w1->WaitTwiceOnTheSharedWait(0.5f));
  Engine::Advance(0.25f);
  w2->StartCoroutine(w2->WaitTwiceOnTheSharedWait(0.5f));
  // The second sequence starts at 0.25 s and needs 1 s, so it ends near 1.25 s, well inside the
  // 1.75 s run in total.
  Engine::Advance(1.5f);
  // Each sequence counts its own half second from its own start.
  EXPECT_EQ(w1->frames, (std::vector<int>{30, 60}));
  ASSERT_EQ(w2->frames.size(), 2u);
  EXPECT_EQ(w2->frames[1] - w2->frames[0], 30);
  EXPECT_GT(w2->frames[0], w1->frames[0]);
}

TEST_F(EngineHelpers, SetLayerRecursivelyReachesEveryDescendant) {
  GameObject* root = GameObject::Create("Effect");
  GameObject* a = GameObject::Create("a", root->transform);
  GameObject* a1 = GameObject::Create("a1", a->transform);
  GameObject* b = GameObject::Create("b", root->transform);
  b->SetActive(false);  // inactive children change too
  GameObject* other = GameObject::Create("other");

  Util::SetLayerRecursively(root, "UI2");
  for (GameObject* g : {root, a, a1, b}) EXPECT_EQ(g->layer, "UI2") << g->name;
  EXPECT_EQ(other->layer, "Default");

  Util::SetLayerRecursively(a, "Default");
  EXPECT_EQ(root->layer, "UI2") << "a parent is not touched";
  EXPECT_EQ(a1->layer, "Default");
  Util::SetLayerRecursively(nullptr, "UI2");  // nothing to do, no crash
}

TEST_F(EngineHelpers, ParentKeepsWorldPositionAndAcceptsNoParent) {
  GameObject* holder = GameObject::Create("AudioManager");
  holder->transform->SetPosition({3, 4, 0});
  GameObject* channel = GameObject::Create("Channel");
  channel->transform->SetPosition({1, 1, 0});
  auto* comp = channel->AddComponent<Waiter>();

  // The helper hands back the component it was given, so a call can be chained.
  EXPECT_EQ(TransformExtension::Parent(comp, holder->transform), comp);
  EXPECT_EQ(channel->transform->parent(), holder->transform);
  // Keeping the world position means the local one changes: under a holder at (3, 4, 0) it becomes
  // (-2, -3, 0).
  EXPECT_EQ(channel->transform->position(), (engine::Vector3{1, 1, 0}));

  TransformExtension::Parent(comp, nullptr);
  EXPECT_EQ(channel->transform->parent(), nullptr);
  EXPECT_EQ(channel->transform->position(), (engine::Vector3{1, 1, 0}));
}

TEST_F(EngineHelpers, UIItemPositionIsTheRectangleCentreNotThePivot) {
  GameObject* holder = GameObject::Create("Holder");
  holder->transform->SetPosition({10, -4, 0});
  holder->transform->SetLocalScale({0.5f, 0.5f, 1});
  GameObject* go = engine::CreateUIObject("Goal", holder->transform);
  auto* rt = static_cast<engine::RectTransform*>(go->transform);
  // Under the half scale the 40 by 20 rectangle covers 20 by 10 in the world. With the pivot in
  // its corner, the centre lies (10, 5) away, a distance of about 11.2, so the check against 1
  // below clearly tells the two points apart.
  rt->SetSizeDelta({40, 20});
  rt->SetPivot({0, 0});  // the pivot sits at the bottom-left corner
  rt->SetAnchoredPosition({0, 0});

  const engine::Vector3 c = Util::GetUIItemPosition(rt);
  const engine::Vector3 expected = rt->worldCenter();
  EXPECT_NEAR(c.x, expected.x, 1e-4f);
  EXPECT_NEAR(c.y, expected.y, 1e-4f);
  EXPECT_GT(engine::Vector3::Distance(c, rt->position()), 1.0f) << "the centre, not the pivot";
  // A null rectangle yields the zero vector, which a caller cannot tell from a real centre at the
  // origin.
  EXPECT_EQ(Util::GetUIItemPosition(nullptr), engine::Vector3::zero());
}
