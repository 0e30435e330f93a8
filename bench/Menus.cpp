// The screens around the levels, headless: the start-up through the start screen's preload of
// every listed resource to the level map, building the map with its 300 level cells, and one
// frame of the map at rest (with and without a frame that is drawn).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/PlayScene.h"
#include "core/GameDataManager.h"
#include "core/StartUp.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "ui/Components.h"
#include "ui/UISplash.h"

namespace {

void Prepare() { bench::PrepareGame("match3-bench-menus"); }

bool StepUntil(const char* scene, int maxFrames, int& frames) {
  frames = 0;
  while (engine::SceneManager::activeSceneName() != scene && frames < maxFrames) {
    engine::Engine::Step();
    ++frames;
  }
  return frames < maxFrames;
}

// The game as it starts: the blank first scene, the start screen's preload, the map.
void BM_StartUpThroughThePreloadToTheMap(benchmark::State& state) {
  Prepare();
  int frames = 0, loads = 0;
  for (auto _ : state) {
    engine::Engine::Reset();
    engine::PlayerPrefs::Reload();
    engine::SceneManager::LoadScene(game::EmptyScene::kSceneName);
    engine::SceneManager::ProcessPendingLoad();
    if (!StepUntil("Splash", 120, frames)) state.SkipWithError("no start screen");
    engine::Engine::Step();
    if (game::UISplash* s = game::UISplash::Current()) loads = s->preLoadTotalCount;
    if (!StepUntil("LevelSelect", 1200, frames)) state.SkipWithError("no level map");
  }
  state.counters["frames after the start screen"] = frames;
  state.counters["resources preloaded"] = loads;
  engine::Engine::Reset();
}
BENCHMARK(BM_StartUpThroughThePreloadToTheMap)->Unit(benchmark::kMillisecond);

// Services up, then the map straight away.
void OpenMap() {
  engine::Engine::Reset();
  engine::PlayerPrefs::Reload();
  game::EmptyScene::SetFirstStep([] { engine::SceneManager::LoadScene("LevelSelect"); });
  engine::SceneManager::LoadScene(game::EmptyScene::kSceneName);
  engine::SceneManager::ProcessPendingLoad();
  int frames = 0;
  StepUntil("LevelSelect", 120, frames);
  engine::Engine::Step();
}

// The map scene built again, as every arrival builds it: 300 cells laid out on their road.
void BM_MapArrival(benchmark::State& state) {
  Prepare();
  OpenMap();
  for (auto _ : state) {
    engine::SceneManager::LoadScene("LevelSelect");
    engine::SceneManager::ProcessPendingLoad();
    engine::Engine::Step();
  }
  game::EmptyScene::SetFirstStep(nullptr);
  engine::Engine::Reset();
}
BENCHMARK(BM_MapArrival)->Unit(benchmark::kMillisecond);

// One frame of the map at rest with its 300 cells; with a drawn frame when the argument is 1.
void BM_MapFrame(benchmark::State& state) {
  Prepare();
  OpenMap();
  engine::DrawList::SetRecording(state.range(0) == 1);
  for (auto _ : state) engine::Engine::Step();
  engine::DrawList::SetRecording(false);
  game::EmptyScene::SetFirstStep(nullptr);
  engine::Engine::Reset();
}
BENCHMARK(BM_MapFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
