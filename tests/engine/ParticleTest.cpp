#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Time.h"

using namespace engine;

namespace {
struct ParticleTest : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    DrawList::SetRecording(true);
    Log::Clear();
  }
  void TearDown() override { Engine::Reset(); }
};

GameObject* Effect() {
  // A one-shot burst on the root and a looping trail on a child, as the hit effects have.
  return InstantiateNode(Json::parse(R"({"name": "effect_hit", "components": [
      {"type": "ParticleSystem", "duration": 1, "looping": false, "startDelay": 0.5, "burst": 4, "rate": 10,
       "lifetime": 0.4, "speed": 2, "sortingOrder": 7}],
      "children": [{"name": "trail", "components": [{"type": "ParticleSystem", "duration": 0.5, "rate": 20}]}]})"));
}
}  // namespace

TEST_F(ParticleTest, OneShotPlaysForDelayPlusDurationAndLoopingEndsAtItsCycleEnd) {
  GameObject* go = Effect();
  auto* ps = go->GetComponent<ParticleSystem>();
  auto* trail = go->transform->Find("trail")->gameObject->GetComponent<ParticleSystem>();
  // playOnAwake: both play from their creation.
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(trail->isPlaying());
  Engine::RunFrames(29);
  EXPECT_EQ(ps->particleCount(), 0);  // still in its start delay
  EXPECT_TRUE(ps->isPlaying());
  Engine::Step();
  EXPECT_EQ(ps->particleCount(), 4);  // the burst
  Engine::RunFrames(59);
  EXPECT_TRUE(ps->isPlaying());
  Engine::Step();  // 1.5 s: delay plus duration
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_GT(ps->particleCount(), 0);  // the last ones die on their own
  Engine::Advance(0.4f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());

  // A looping system stops only at the end of the cycle in which looping was turned off.
  EXPECT_TRUE(trail->isPlaying());
  Engine::RunFrames(10);
  trail->looping = false;
  // The trail began with the first frame; its 0.5 s cycles end on every 30th frame.
  const int stopAt = (Time::frameCount / 30 + 1) * 30;
  Engine::RunFrames(stopAt - Time::frameCount - 1);
  EXPECT_TRUE(trail->isPlaying());
  Engine::Step();
  EXPECT_FALSE(trail->isPlaying());

  // Playing the root again restarts both; a repeated Play changes nothing.
  trail->looping = true;
  ps->Play();
  Engine::Advance(1.0f);
  ps->Play();
  EXPECT_NEAR(ps->time(), 1.0f, 1e-4);
  EXPECT_TRUE(trail->isPlaying());
}

TEST_F(ParticleTest, StopClearEmissionReactivationAndDeterministicDrawing) {
  GameObject::Create("Camera")->AddComponent<Camera>();
  auto positions = [] {
    std::vector<float> xs;
    for (auto& c : DrawList::Commands()) xs.push_back(c.position.x);
    return xs;
  };
  GameObject* go = Effect();
  auto* ps = go->GetComponent<ParticleSystem>();
  Engine::Advance(0.75f);
  const int n = ps->particleCount();
  EXPECT_GT(n, 4);
  auto first = positions();
  // The root's squares are drawn with its sorting order; the trail's with 0.
  int ours = 0;
  for (auto& c : DrawList::Commands()) ours += c.sortingOrder == 7;
  EXPECT_EQ(ours, n);

  // The same effect made again scatters the same way.
  Engine::Reset();
  DrawList::SetRecording(true);
  GameObject::Create("Camera")->AddComponent<Camera>();
  go = Effect();
  ps = go->GetComponent<ParticleSystem>();
  Engine::Advance(0.75f);
  EXPECT_EQ(positions(), first);

  ps->Stop(false, true);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());

  ps->SetEmissionEnabled(false);
  ps->Play();
  Engine::Advance(0.75f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
  ps->SetEmissionEnabled(true);

  go->SetActive(false);
  EXPECT_FALSE(ps->isPlaying());
  go->SetActive(true);  // starts afresh
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FLOAT_EQ(ps->time(), 0);
}
