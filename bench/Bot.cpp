// The bot on one core: whole games from the blank board to the end, on shipped levels of the
// start, the middle and the end of the map. The counter is games a second; the whole
// report's wall time is what `match3-bot report` prints when it ends.
#include <benchmark/benchmark.h>

#include "engine/Log.h"
#include "tools/bot/Bot.h"
#include "ui/Components.h"

namespace {

void BM_BotGame(benchmark::State& state) {
  // Quiet: every game opens a fresh test record, which says so.
  static const bool registered = (game::RegisterGameComponents(), engine::Log::SetEnabled(false), true);
  (void)registered;
  game::PlayHarness harness;
  uint64_t seed = 1;
  double frames = 0;
  for (auto _ : state) {
    bot::PlayOptions o;
    o.level = static_cast<int>(state.range(0));
    o.seed = seed++;
    const bot::GameResult r = bot::Play(o, harness);
    if (r.end == "cannot open") {
      state.SkipWithError("the level does not open");
      return;
    }
    frames += r.gameSeconds * 60;
  }
  state.counters["games/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["frames/game"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BotGame)->Arg(1)->Arg(150)->Arg(290)->Unit(benchmark::kMillisecond);

}  // namespace
