// The cost of the player record's writes and of the read at start-up, on a real folder.
#include <benchmark/benchmark.h>

#include "core/IOHelper.h"
#include "core/RecordManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "tests/support/TempDir.h"

namespace {
// A record well into the game: every level played, a leaderboard's worth of head pictures.
game::GameData LateRecord(game::RecordManager& m) {
  game::GameData d = m.StartingRecord();
  d.levelProgress = 300;
  d.totalPayMoney = 104.97f;
  d.levelStarList = std::vector<int>(300, 3);
  d.dictPlayerIdAndImage = std::map<std::string, int>{};
  for (int i = 0; i < 50; ++i) (*d.dictPlayerIdAndImage)["g" + std::to_string(1000000 + i)] = i % 8;
  return d;
}

struct Folder {
  testsupport::TempDir dir;
  Folder() {
    engine::Log::SetEnabled(false);
    engine::Application::SetPersistentDataPath(dir.str());
  }
};

game::RecordManager Started() {
  game::RecordManager m;
  m.InitializeRecord();
  m.gameData = LateRecord(m);
  m.SaveData();
  return m;
}

void BM_SerializeEncryptEncode(benchmark::State& state) {
  Folder f;
  game::RecordManager m = Started();
  size_t bytes = 0;
  for (auto _ : state) {
    auto text = game::IOHelper::WriteText(m.gameData, game::IOHelper::Key());
    bytes = text->size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SerializeEncryptEncode);

// The whole file's text for a record with n leaderboard ids: the cost must grow with n, not
// with its square.
void BM_WriteTextWithPlayerIds(benchmark::State& state) {
  Folder f;
  game::RecordManager m;
  game::GameData d = LateRecord(m);
  for (int64_t i = 0; i < state.range(0); ++i) (*d.dictPlayerIdAndImage)["g" + std::to_string(10000000 + i)] = int(i % 8);
  for (auto _ : state) benchmark::DoNotOptimize(game::IOHelper::WriteText(d, game::IOHelper::kDefaultKey));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteTextWithPlayerIds)->RangeMultiplier(10)->Range(400, 40000)->Unit(benchmark::kMillisecond)->Complexity();

// One SaveData: serialise, encipher, encode, write the temporary file, fsync, rename, fsync
// the folder.
void BM_SaveData(benchmark::State& state) {
  Folder f;
  game::RecordManager m = Started();
  for (auto _ : state) {
    m.gameData.coinCount += 1;
    benchmark::DoNotOptimize(m.SaveData());
  }
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The read at start-up: read the file, decode, decipher, parse, check.
void BM_StartupRead(benchmark::State& state) {
  Folder f;
  Started();
  for (auto _ : state) {
    game::RecordManager m;
    m.InitializeRecord();
    benchmark::DoNotOptimize(m.gameData.coinCount);
  }
}
BENCHMARK(BM_StartupRead)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Ten setters in one frame (a purchase grant touches coins, boosters, items and flags),
// each writing through, and the same with the game's once-a-frame write.
void BM_TenSettersWriteThrough(benchmark::State& state) {
  Folder f;
  game::RecordManager m = Started();
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) m.SetCoinCount(m.CoinCount() + 1);
  }
}
BENCHMARK(BM_TenSettersWriteThrough)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_TenSettersOneFrame(benchmark::State& state) {
  Folder f;
  game::RecordManager m = Started();
  m.SetCoalesceWrites(true);
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) m.SetCoinCount(m.CoinCount() + 1);
    benchmark::DoNotOptimize(m.FlushPendingWrite());
  }
}
BENCHMARK(BM_TenSettersOneFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
}  // namespace
