// A busy board's animation phase: a skeletal symbol on every special piece, a burst of hit
// effects with particles, and the panels' animators. One whole headless frame is measured.
#include <benchmark/benchmark.h>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Skeleton.h"

using namespace engine;

// The argument n is the number of symbols, each with its own effect; one measured iteration is one
// engine step over all of them.
static void BM_AnimationFrame(benchmark::State& state) {
  Engine::Reset();
  const int n = static_cast<int>(state.range(0));
  // Parsed once and shared by all the symbols, so parsing stays out of the measured loop.
  auto data = SkeletonData::Parse(R"({"skins": {"default": {}}, "animations": {
      "create": {"duration": 0.5, "curves": {"scale": [[0, 0], [0.25, 1.2], [0.5, 1]]}},
      "normal": {"duration": 1, "curves": {"rotation": [[0, 0], [0.5, 10], [1, 0]]}}}})", "bench");
  auto controller = AnimatorController::Parse(R"({"states": [
      {"name": "Idle", "duration": 1, "loop": true, "curves": {"scale": [[0, 1], [0.5, 1.1], [1, 1]]}},
      {"name": "HintShake", "duration": 0.4, "loop": true}]})", "bench");
  for (int i = 0; i < n; ++i) {
    auto* sa = GameObject::Create("SpineSymbol")->AddComponent<SkeletonAnimation>();
    sa->SetSkeletonData(data);
    // The one-shot clip plays first and the looping one is queued behind it, so the symbols keep
    // animating however many iterations run.
    sa->SetAnimation(0, "create", false);
    sa->AddAnimation(0, "normal", true, 1);
    auto* ps = GameObject::Create("effect")->AddComponent<ParticleSystem>();
    ps->burst = 8;
    ps->rate = 20;
    ps->Play();
    // One panel for every five symbols: 20 at n = 100, 80 at n = 400.
    if (i % 5 == 0) GameObject::Create("Panel")->AddComponent<Animator>()->SetController(controller);
  }
  // Unmeasured frames first, so start-up work does not count.
  Engine::RunFrames(30);
  for (auto _ : state) Engine::Step();
  // Gives a rate per symbol, comparable between the two sizes.
  state.SetItemsProcessed(state.iterations() * n);
  Engine::Reset();
}
BENCHMARK(BM_AnimationFrame)->Arg(100)->Arg(400);
