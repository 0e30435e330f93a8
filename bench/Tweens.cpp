// A full board's worth of tweens at once: every piece falling with a punch on landing, plus
// the panels' sequences. One frame of the Tweens phase is what this measures.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"

using namespace engine;

static void BM_TweenFrame(benchmark::State& state) {
  Engine::Reset();
  const int n = static_cast<int>(state.range(0));
  std::vector<Transform*> pieces;
  for (int i = 0; i < n; ++i) pieces.push_back(GameObject::Create("Piece")->transform);
  for (int i = 0; i < n; ++i) {
    DOMove(pieces[i], {1, 2, 0}, 1e6f).SetEase(Ease::InOutSine);
    DOPunchScale(pieces[i], {0.2f, 0.2f, 0}, 1e6f, 10, 1);
    if (i % 10 == 0)
      Sequence::Create().AppendInterval(1).Append(DOLocalMoveY(pieces[i], 3, 1e6f)).SetLoops(-1, LoopType::Yoyo);
  }
  Engine::Step();
  for (auto _ : state) Engine::Step();
  state.SetItemsProcessed(state.iterations() * n);
  Engine::Reset();
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000);
