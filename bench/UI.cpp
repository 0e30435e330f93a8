// The level map's worth of UI: a scroll list with a 4-column grid of 300 level cells, each an
// image, a button and a number. Measures the pointer-over-UI query the board asks every frame,
// and one whole frame (layout, pointer events, drawing) with the list on screen.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/UI.h"

using namespace engine;

namespace {
void BuildMap(int cells) {
  Engine::Reset();
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->AddComponent<Camera>()->isMain = true;
  GameObject* canvasGo = CreateUIObject("CanvasUI2");
  canvasGo->AddComponent<Canvas>();
  GameObject* view = CreateUIObject("Scroll", canvasGo->transform);
  static_cast<RectTransform*>(view->transform)->Stretch();
  view->AddComponent<Image>();
  view->AddComponent<RectMask2D>();
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = CreateUIObject("Content", view->transform);
  auto* crt = static_cast<RectTransform*>(content->transform);
  crt->SetAnchors({0, 1}, {1, 1});
  crt->SetPivot({0.5f, 1});
  crt->SetSizeDelta({0, 100});
  auto* grid = content->AddComponent<GridLayoutGroup>();
  grid->cellSize = {150, 150};
  grid->spacing = {20, 20};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 4;
  content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  scroll->content = crt;
  scroll->horizontal = false;
  for (int i = 0; i < cells; ++i) {
    GameObject* cell = CreateUIObject("Level" + std::to_string(i + 1), content->transform);
    cell->AddComponent<Image>();
    cell->AddComponent<Button>()->onClick.AddListener([] {});
    GameObject* label = CreateUIObject("Text", cell->transform);
    static_cast<RectTransform*>(label->transform)->Stretch();
    label->AddComponent<Text>()->text = std::to_string(i + 1);
  }
  Engine::Step();
}
}  // namespace

static void BM_PointerOverUi(benchmark::State& state) {
  BuildMap(static_cast<int>(state.range(0)));
  Input::InjectPointerMove({360, 640});
  Engine::Step();
  for (auto _ : state) benchmark::DoNotOptimize(EventSystem::IsPointerOverGameObject());
  Engine::Reset();
}
BENCHMARK(BM_PointerOverUi)->Arg(300);

static void BM_UiFrame(benchmark::State& state) {
  BuildMap(static_cast<int>(state.range(0)));
  float y = 600;
  for (auto _ : state) {
    Input::InjectPointerMove({360, y});
    y = y > 700 ? 600 : y + 1;
    Engine::Step();
  }
  Engine::Reset();
}
BENCHMARK(BM_UiFrame)->Arg(300);
