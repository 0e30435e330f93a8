// The board in the headless play scene: the match pass's group collection on a full 9 x 9
// board, one cascade cycle, one whole turn from the swap to the settled board, and turns one
// after another. The counters give the frames of game time simulated per CPU second and the
// time per cascade or turn. bench/against.sh runs them beside another build's.
#include <benchmark/benchmark.h>

#include "bench/PlayScene.h"
#include "board/Board.h"
#include "board/PlayHarness.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/FileSystem.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "level/Node.h"
#include "pieces/Item.h"
#include "ui/Components.h"

namespace {

using game::PlayHarness;

std::string LevelText(const char* name) {
  return engine::FileSystem::ReadFile(std::string(MATCH3_TEST_DATA) + "/board/levels/" + name).value_or("");
}

// A fresh play scene on the level, its first frame run.
bool Open(PlayHarness& h, const char* name, uint64_t seed) { return bench::OpenPlayScene(h, LevelText(name), seed); }

// Five groups of every kind on a 9 x 9 board (a line of three, four and five, an L, a column
// of three), collected before the level start: the pass that every cascade cycle begins with.
void BM_MatchPassGroupCollection(benchmark::State& state) {
  PlayHarness h;
  if (!Open(h, "bench_9x9", 1)) {
    state.SkipWithError(h.error().c_str());
    return;
  }
  game::Board* b = h.board();
  size_t groups = 0;
  for (auto _ : state) {
    auto g = b->CollectGroups(false);
    groups = g.same.size() + g.bomb.size() + g.colRow.size() + g.normal.size();
    benchmark::DoNotOptimize(groups);
    state.PauseTiming();
    for (game::Node* n : b->nodes)
      if (game::ItemBase* p = n->item.get()) p->toBeCombine = p->toBeDestroy = false;
    state.ResumeTiming();
  }
  state.counters["groups"] = static_cast<double>(groups);
  engine::Engine::Reset();
}
BENCHMARK(BM_MatchPassGroupCollection)->Unit(benchmark::kMicrosecond);

// The same board's first cascade: every group cleared, the specials made, the board refilled
// and settled, the turn end run.
void BM_CascadeCycle(benchmark::State& state) {
  PlayHarness h;
  double frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!Open(h, "bench_9x9", 1)) {
      state.SkipWithError(h.error().c_str());
      return;
    }
    game::Board* b = h.board();
    b->inLevelStart = false;
    const int before = engine::Time::frameCount;
    state.ResumeTiming();
    b->FindMatches();
    h.Settle(30);
    frames += engine::Time::frameCount - before;
  }
  state.counters["game_fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["frames_per_cycle"] = frames / static_cast<double>(state.iterations());
  engine::Engine::Reset();
}
BENCHMARK(BM_CascadeCycle)->Unit(benchmark::kMicrosecond);

// A swap on the plain 9 x 9 level to the settled board.
void BM_WholeTurn(benchmark::State& state) {
  bench::RegisterOnce();
  PlayHarness h;
  double frames = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Engine::Reset();
    engine::Log::Clear();
    game::PlayOptions o;
    o.level = 901;
    o.levelText = bench::Plain9x9();
    o.seed = seed++;
    if (!h.Open(o)) {
      state.SkipWithError(h.error().c_str());
      return;
    }
    h.Settle(10);
    int r = 0, c = 0;
    game::SwapDir d = game::SwapDir::Right;
    bench::FindSwap(*h.board(), r, c, d);
    const int before = engine::Time::frameCount;
    state.ResumeTiming();
    h.Swap(r, c, d);
    h.Settle(30);
    frames += engine::Time::frameCount - before;
  }
  state.counters["game_fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["frames_per_turn"] = frames / static_cast<double>(state.iterations());
  engine::Engine::Reset();
}
BENCHMARK(BM_WholeTurn)->Unit(benchmark::kMicrosecond);

// The board idle with every cell that holds a piece filled: between the passes of a cascade
// the board can look idle for a moment with the cleared cells still empty.
void SettleFull(PlayHarness& h, float maxSeconds) {
  const double end = engine::Time::timeAsDouble + maxSeconds;
  while (h.Settle(static_cast<float>(end - engine::Time::timeAsDouble))) {
    bool holes = false;
    for (game::Node* n : h.board()->nodes) holes = holes || (n->CanStoreItem() && !n->item);
    if (!holes || engine::Time::timeAsDouble >= end) return;
    engine::Engine::Step();
  }
}

// Turn after turn on the plain 9 x 9 level: a swap that lines up three, then the
// board to rest, with nothing paused in between; a level that is over (its goals met, its
// moves spent, or no swap left) opens again on the next seed, outside the timing. Frames of game time per CPU second, and
// that as a multiple of real time at 60 frames a second.
void BM_WholeTurns(benchmark::State& state) {
  bench::RegisterOnce();
  PlayHarness h;
  uint64_t seed = 1;
  int r = 0, c = 0;
  game::SwapDir d = game::SwapDir::Right;
  auto ready = [&] {
    game::Board* b = h.board();
    // Once the goals are met the board takes no more swaps: the win follows.
    return b && b->state == game::GameState::WaitUserSwap && b->moveLeft > 0 && !b->IsTargetsComplete() &&
           bench::FindSwap(*b, r, c, d);
  };
  auto open = [&] {
    for (int tries = 0; tries < 10; ++tries) {
      engine::Engine::Reset();
      engine::Log::Clear();
      game::PlayOptions o;
      o.level = 901;
      o.levelText = bench::Plain9x9();
      o.seed = seed++;
      if (!h.Open(o)) return false;
      h.Settle(10);
      if (ready()) return true;
    }
    return false;
  };
  double frames = 0;
  int64_t reopened = 0;
  if (!open()) {
    state.SkipWithError(h.error().empty() ? "no swap on the plain level" : h.error().c_str());
    return;
  }
  for (auto _ : state) {
    if (!ready()) {
      state.PauseTiming();
      ++reopened;
      const bool ok = open();
      state.ResumeTiming();
      if (!ok) {
        state.SkipWithError("the plain level cannot be opened again");
        return;
      }
    }
    const int before = engine::Time::frameCount;
    h.Swap(r, c, d);
    SettleFull(h, 30);
    frames += engine::Time::frameCount - before;
  }
  state.counters["game_fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["x_real_time"] = benchmark::Counter(frames / 60, benchmark::Counter::kIsRate);
  state.counters["frames_per_turn"] = frames / static_cast<double>(state.iterations());
  state.counters["levels"] = static_cast<double>(reopened + 1);
  engine::Engine::Reset();
}
BENCHMARK(BM_WholeTurns)->Unit(benchmark::kMicrosecond);

}  // namespace
