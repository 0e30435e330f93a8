// The core services: the whole start-up from the blank first scene to the level map, a cached
// against an uncached resource load, and an effect from the pool against a fresh copy.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/PlayScene.h"
#include "core/ParticleManager.h"
#include "core/ResMgr.h"
#include "core/StartUp.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "ui/Components.h"

namespace {

const char* kEffect = "Effects/Common/effect_bomb_explode_new";

void Prepare() { bench::PrepareGame("match3-bench-services"); }

// Frames of game time from the first scene to "LevelSelect", the record read from its file.
void BM_StartUpToLevelSelect(benchmark::State& state) {
  Prepare();
  int frames = 0;
  for (auto _ : state) {
    engine::Engine::Reset();
    engine::PlayerPrefs::Reload();
    engine::SceneManager::LoadScene(game::EmptyScene::kSceneName);
    engine::SceneManager::ProcessPendingLoad();
    frames = 0;
    while (engine::SceneManager::activeSceneName() != "LevelSelect" && frames < 600) {
      engine::Engine::Step();
      ++frames;
    }
  }
  state.counters["frames"] = frames;
  engine::Engine::Reset();
}
BENCHMARK(BM_StartUpToLevelSelect)->Unit(benchmark::kMillisecond);

void BM_LoadCached(benchmark::State& state) {
  Prepare();
  game::ResMgr* res = game::ResMgr::GetInstance();
  res->LoadAssetSync<engine::Template>(kEffect);
  for (auto _ : state) benchmark::DoNotOptimize(res->LoadAssetSync<engine::Template>(kEffect));
  engine::Engine::Reset();
}
BENCHMARK(BM_LoadCached);

// The file read and parsed every time: both caches emptied first.
void BM_LoadUncached(benchmark::State& state) {
  Prepare();
  game::ResMgr* res = game::ResMgr::GetInstance();
  for (auto _ : state) {
    res->ReleaseAllAsset();
    benchmark::DoNotOptimize(res->LoadAssetSync<engine::Template>(kEffect));
  }
  engine::Engine::Reset();
}
BENCHMARK(BM_LoadUncached)->Unit(benchmark::kMicrosecond);

void BM_PoolSpawn(benchmark::State& state) {
  Prepare();
  game::ParticleManager* pool = game::ParticleManager::Instance();
  for (auto _ : state) {
    engine::GameObject* go = pool->SpawnParticle(kEffect, {0, 0, 0}, nullptr, -2);
    pool->RecycleParticle(kEffect, go);
  }
  engine::Engine::Reset();
}
BENCHMARK(BM_PoolSpawn)->Unit(benchmark::kMicrosecond);

// What the pool saves: a new copy of the template every time, and its removal.
void BM_FreshInstantiate(benchmark::State& state) {
  Prepare();
  auto t = game::ResMgr::GetInstance()->LoadAssetSync<engine::Template>(kEffect);
  for (auto _ : state) engine::DestroyImmediate(engine::Instantiate(t));
  engine::Engine::Reset();
}
BENCHMARK(BM_FreshInstantiate)->Unit(benchmark::kMicrosecond);

}  // namespace
