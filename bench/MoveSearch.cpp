// The move search, the hot path of the idle hint, the no-move check, the turn end and any bot
// that plays the game: random 8 x 8 and 9 x 9 boards, a 9 x 9 board whose one move lies on its
// border, boards without a move; and one whole reshuffle in the headless play scene.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/PlayScene.h"
#include "board/Board.h"
#include "engine/Engine.h"
#include "engine/Time.h"

namespace {

using Grid = std::vector<std::string>;  // rows of colour digits 1..6

// One move, in the last column: the 3 at (3,8) up into (2,8), under the two 3s above.
const Grid kBorderMove9{
    "625614363", "632655613", "215313126", "314523423", "524365156",
    "366146234", "143251156", "325341431", "626155641",
};
const Grid kNoMove9{
    "625614363", "632655614", "215313126", "314523423", "524365156",
    "366146234", "143251156", "325341431", "626155641",
};
const Grid kNoMove8{
    "46543116", "51564522", "36413436", "35652525", "61251313", "43146643", "44233521", "23645265",
};

Grid RandomGrid(int size, uint32_t seed) {
  std::mt19937 rng(seed);
  Grid g(static_cast<size_t>(size), std::string(static_cast<size_t>(size), '1'));
  for (auto& row : g)
    for (char& c : row) c = static_cast<char>('1' + rng() % 6);
  return g;
}

std::string LevelText(const Grid& g) {
  const std::string nl = "\r\n";
  const size_t n = g.size();
  std::string t = "[config]" + nl + "[row_count]" + std::to_string(n) + "[row_count]" + nl + "[column_count]" +
                  std::to_string(g[0].size()) + "[column_count]" + nl + "[color_count]6[color_count]" + nl +
                  "[moves_total]99[moves_total]" + nl + "[config]" + nl + "[screen]" + nl + "[map]" + nl;
  for (const auto& row : g) {
    for (size_t c = 0; c < row.size(); ++c) t += "1,";
    t += nl;
  }
  t += "[map]" + nl + "[symbol]" + nl;
  for (const auto& row : g) {
    for (char c : row) t += std::string(1, static_cast<char>(c - 1)) + ",";
    t += nl;
  }
  t += "[symbol]" + nl + "[screen]" + nl + "[target]" + nl + "[target_s0]99[target_s0]" + nl + "[target]" + nl;
  return t;
}

game::Board* Open(game::PlayHarness& h, const Grid& g) {
  return bench::OpenPlayScene(h, LevelText(g), 1) ? h.board() : nullptr;
}

void Search(benchmark::State& state, const Grid& grid, bool expectMove) {
  game::PlayHarness h;
  game::Board* b = Open(h, grid);
  if (!b) {
    state.SkipWithError(h.error().c_str());
    return;
  }
  if (b->HasPossibleMove() != expectMove) {
    state.SkipWithError("the board's moves are not what the benchmark expects");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(b->HasPossibleMove());
  engine::Engine::Reset();
}

void BM_MoveSearch_Random8x8(benchmark::State& state) { Search(state, RandomGrid(8, 8), true); }
void BM_MoveSearch_Random9x9(benchmark::State& state) { Search(state, RandomGrid(9, 9), true); }
void BM_MoveSearch_OneMoveOnTheBorder9x9(benchmark::State& state) { Search(state, kBorderMove9, true); }
void BM_MoveSearch_NoMove8x8(benchmark::State& state) { Search(state, kNoMove8, false); }
void BM_MoveSearch_NoMove9x9(benchmark::State& state) { Search(state, kNoMove9, false); }
BENCHMARK(BM_MoveSearch_Random8x8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveSearch_Random9x9)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveSearch_OneMoveOnTheBorder9x9)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveSearch_NoMove8x8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveSearch_NoMove9x9)->Unit(benchmark::kMicrosecond);

// One reshuffle of the 9 x 9 board without a move, from the guard to the board back in play
// (1.2 s of game time), frames included.
void BM_Reshuffle9x9(benchmark::State& state) {
  game::PlayHarness h;
  double frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game::Board* b = Open(h, kNoMove9);
    if (!b) {
      state.SkipWithError(h.error().c_str());
      return;
    }
    b->inLevelStart = false;
    const int before = engine::Time::frameCount;
    state.ResumeTiming();
    b->NoMatchesRegenerateGuard();
    engine::Engine::AdvanceUntil([b] { return b->state == game::GameState::WaitUserSwap; }, 5);
    state.PauseTiming();
    frames += engine::Time::frameCount - before;
    engine::Engine::Reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Reshuffle9x9)->Unit(benchmark::kMillisecond);

}  // namespace
