// The board's long sequences in the headless play scene on a 9 x 9 board: two rainbows swapped
// together (the darkening, the growing circle and the closing cascade), and the whole bonus
// phase of a won level with 20 moves left (the breakers made from them, every special fired
// with its coin, the refills and cascades until nothing is left to fire). The counters give
// the frames of game time each takes and how many of them are simulated per CPU second.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/PlayScene.h"
#include "board/Board.h"
#include "board/PlayHarness.h"
#include "engine/Time.h"
#include "level/Node.h"

namespace {

using game::PlayHarness;

// A 9 x 9 level whose pieces never line up three (colour (2 x row + column) mod 6), with
// `cells` put on it ("8" is the rainbow); spawners along the top row.
std::string NineByNine(int moves, const std::vector<std::pair<int, std::string>>& cells) {
  std::string symbol;
  for (int i = 0; i < 9; ++i) {
    for (int j = 0; j < 9; ++j) {
      std::string token = std::to_string((2 * i + j) % 6);
      for (auto& [at, t] : cells)
        if (at == i * 9 + j) token = t;
      symbol += token + ",";
    }
    symbol += "\r\n";
  }
  std::string map;
  for (int i = 0; i < 9; ++i) map += "1,1,1,1,1,1,1,1,1,\r\n";
  return "[config]\r\n[row_count]9[row_count]\r\n[column_count]9[column_count]\r\n[color_count]6[color_count]\r\n"
         "[moves_total]" + std::to_string(moves) + "[moves_total]\r\n[config]\r\n[screen]\r\n[map]\r\n" + map +
         "[map]\r\n[symbol]\r\n" + symbol + "[symbol]\r\n[screen]\r\n[target]\r\n[target_s0]99[target_s0]\r\n[target]\r\n";
}

// A fresh scene for each run, its level start done; `run` then plays what is measured.
template <class Run>
void Measure(benchmark::State& state, const std::string& level, Run run) {
  PlayHarness h;
  double frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!bench::OpenPlayScene(h, level, 3) || !h.Settle(10)) {
      state.SkipWithError("the level did not open and settle");
      return;
    }
    const int before = engine::Time::frameCount;
    state.ResumeTiming();
    run(h);
    frames += engine::Time::frameCount - before;
  }
  state.counters["game_fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["frames"] = frames / static_cast<double>(state.iterations());
  engine::Engine::Reset();
}

void BM_TwoRainbows(benchmark::State& state) {
  Measure(state, NineByNine(20, {{4 * 9 + 4, "8"}, {4 * 9 + 5, "8"}}), [](PlayHarness& h) {
    h.Swap(4, 4, game::SwapDir::Right);
    h.Settle(30);
  });
}
BENCHMARK(BM_TwoRainbows)->Unit(benchmark::kMillisecond);

void BM_BonusPhase(benchmark::State& state) {
  Measure(state, NineByNine(20, {}), [](PlayHarness& h) {
    game::Board* b = h.board();
    for (auto& g : b->GameTargets()) g.amount = 0;
    b->OnLevelComplete();
    h.Settle(120);
  });
}
BENCHMARK(BM_BonusPhase)->Unit(benchmark::kMillisecond);

}  // namespace
