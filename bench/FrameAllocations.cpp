// Heap allocations per frame of the headless play scene on the plain 9 x 9 level: idle (the
// board settled, the hint held off), and through whole turns from the swap to the settled
// board. Every allocation of the program is counted, so the figures are the frame's alone
// only inside the timed loops.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "bench/PlayScene.h"
#include "board/Board.h"
#include "engine/Time.h"

namespace {
long long g_allocations = 0;
}  // namespace

// The replaced pair is malloc and free underneath, which GCC cannot see from a caller.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void BM_IdleFrameAllocations(benchmark::State& state) {
  game::PlayHarness h;
  if (!bench::OpenPlayScene(h, bench::Plain9x9(), 1) || !h.Settle(10)) {
    state.SkipWithError("the level does not open and settle");
    return;
  }
  h.board()->nextHintTime = 1e9f;
  for (int i = 0; i < 120; ++i) engine::Engine::Step();
  const long long before = g_allocations;
  double frames = 0;
  for (auto _ : state) {
    engine::Engine::Step();
    ++frames;
  }
  state.counters["allocations_per_frame"] = double(g_allocations - before) / frames;
  engine::Engine::Reset();
}
BENCHMARK(BM_IdleFrameAllocations);

// A swap that lines up three, to the settled board; each turn on a fresh level.
void BM_TurnFrameAllocations(benchmark::State& state) {
  game::PlayHarness h;
  uint64_t seed = 1;
  long long allocations = 0;
  double frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    int r = 0, c = 0;
    game::SwapDir d = game::SwapDir::Right;
    bool found = false;
    for (int tries = 0; tries < 10 && !found; ++tries)
      found = bench::OpenPlayScene(h, bench::Plain9x9(), seed++) && h.Settle(10) && bench::FindSwap(*h.board(), r, c, d);
    if (!found) {
      state.SkipWithError("no swap on the plain level");
      return;
    }
    state.ResumeTiming();
    const long long before = g_allocations;
    const int firstFrame = engine::Time::frameCount;
    h.Swap(r, c, d);
    h.Settle(30);
    allocations += g_allocations - before;
    frames += engine::Time::frameCount - firstFrame;
  }
  state.counters["allocations_per_frame"] = double(allocations) / frames;
  state.counters["frames_per_turn"] = frames / double(state.iterations());
  engine::Engine::Reset();
}
BENCHMARK(BM_TurnFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
