// A headless frame of the settled play scene on the plain 9 x 9 level with each in-level panel
// on screen: none (the bars alone), the pause panel, the out-of-moves offer and the win panel
// after its reveal (its sun turning, its gift box idling). What a panel costs each frame it
// shows is its figure less the first.
#include <benchmark/benchmark.h>

#include "bench/PlayScene.h"
#include "board/Board.h"
#include "core/SaveManager.h"

namespace {

enum Panel { kNone, kPause, kOutOfMoves, kWin };

void BM_PlayFrameWithPanel(benchmark::State& state) {
  game::PlayHarness h;
  if (!bench::OpenPlayScene(h, bench::Plain9x9(), 1) || !h.Settle(10)) {
    state.SkipWithError("the level does not open and settle");
    return;
  }
  game::Board& b = *h.board();
  b.nextHintTime = 1e9f;
  switch (state.range(0)) {
    case kPause: b.pauseUI->Show(&game::SaveMgr::AudioSettingData()); break;
    case kOutOfMoves:
      b.SetMoveLeft(0);
      b.OnLevelFailed();
      break;
    case kWin: b.OneKeyPassGame(); break;
    default: break;
  }
  h.Wait(8);  // past every opening animation and the win's reveal
  const char* wanted[] = {nullptr, "UIPause", "UIOutOfMove", "UIWin"};
  if (const char* w = wanted[state.range(0)]; w && !h.IsShown(w)) {
    state.SkipWithError("the panel is not showing");
    return;
  }
  for (auto _ : state) engine::Engine::Step();
  engine::Engine::Reset();
}
BENCHMARK(BM_PlayFrameWithPanel)
    ->ArgName("panel")
    ->Arg(kNone)
    ->Arg(kPause)
    ->Arg(kOutOfMoves)
    ->Arg(kWin)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
