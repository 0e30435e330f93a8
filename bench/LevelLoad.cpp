// Level load time: the largest shipped level file and a 10 x 10 file with every layer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <regex>

#include "engine/Application.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "level/ConfigReader.h"
#include "level/LevelLoader.h"

namespace {

void Setup() {
  engine::Log::SetEnabled(false);
  engine::Application::SetAssetPath(MATCH3_ASSETS);
}

// Picks by size in bytes, not by level number: the number is the digits captured from the winning
// name, so level_001_42 gives 42. With no matching file the result is 0.
int LargestShippedLevel() {
  namespace fs = std::filesystem;
  const std::regex name("level_001_([0-9]+)");
  int best = 0;
  uintmax_t size = 0;
  for (auto& e : fs::directory_iterator(fs::path(MATCH3_ASSETS) / "Levels/Screens")) {
    std::smatch m;
    std::string file = e.path().filename().string();
    // The pattern must cover the whole name, so level_001_42.hide is passed over. On equal sizes
    // the first file met stays, and directory order is unspecified.
    if (std::regex_match(file, m, name) && e.file_size() > size) {
      size = e.file_size();
      best = std::stoi(m[1]);
    }
  }
  return best;
}

// The loader is built once, outside the timing, so each pass loads the level again into the same
// object.
void LoadRepeatedly(benchmark::State& state, int level) {
  game::LevelLoader loader;
  for (auto _ : state) {
    bool ok = loader.LoadLevel(level);
    benchmark::DoNotOptimize(ok);
    if (!ok) {
      state.SkipWithError("level does not load");
      break;
    }
  }
  engine::Log::Clear();
}

void BM_LoadLargestShippedLevel(benchmark::State& state) {
  Setup();
  const int level = LargestShippedLevel();
  state.SetLabel("level " + std::to_string(level));
  LoadRepeatedly(state, level);
}
BENCHMARK(BM_LoadLargestShippedLevel);

void BM_LoadEveryLayer10x10(benchmark::State& state) {
  Setup();
  const std::string dir = std::string(MATCH3_TEST_DATA) + "/level/levels/";
  // Both texts are read before the timed loop and stand in at level 990's paths, so the loader
  // asks for 990 by number.
  engine::Resources::OverrideText(game::ConfigReader::LevelPath(990), *engine::FileSystem::ReadFile(dir + "every_layer"));
  engine::Resources::OverrideText(game::ConfigReader::HidePath(990), *engine::FileSystem::ReadFile(dir + "every_layer.hide"));
  LoadRepeatedly(state, 990);
  // The overrides are set through static calls, so they are dropped before another benchmark runs
  // in this process.
  engine::Resources::ClearOverrides();
}
BENCHMARK(BM_LoadEveryLayer10x10);

}  // namespace
