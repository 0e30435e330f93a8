// The cost of drawing a play-scene-sized frame with SDL's software renderer, offscreen:
// 81 tiles and 81 pieces (some scaling), 21 cell overlays, an effect of 30 particles and two
// canvases (top and bottom bars with images, a filled meter and texts), all made of the
// engine's own components. Frames per second and CPU time per frame. And the window idle on
// a play scene, where a frame that changes nothing is not drawn again.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/PlayScene.h"
#include "board/Board.h"
#include "board/PlayHarness.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/sdl/SdlRender.h"
#include "ui/Components.h"

using namespace engine;

namespace {

RectTransform* Place(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
  GameObject* go = CreateUIObject(name, parent);
  auto* rt = static_cast<RectTransform*>(go->transform);
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

// A bar of the play scene: a backdrop, three counters with their labels and a filled meter.
void Bar(const std::string& name, Camera* cam, float y, int order) {
  GameObject* go = CreateUIObject(name);
  go->layer = "UI";
  auto* canvas = go->AddComponent<Canvas>();
  canvas->worldCamera = cam;
  canvas->sortingLayerName = "UI";
  canvas->sortingOrder = order;
  canvas->Refresh();
  auto* back = Place("Back", go->transform, {0, y}, {720, 180})->gameObject->AddComponent<Image>();
  back->color = {0.1f, 0.1f, 0.2f, 0.8f};
  for (int i = 0; i < 3; ++i) {
    auto* panel = Place("Panel", go->transform, {-240.0f + i * 240, y}, {200, 70})->gameObject->AddComponent<Image>();
    panel->SetSprite("Textures/ui/button");
    panel->color = {0.3f, 0.5f, 0.9f, 1};
    auto* t = Place("Count", panel->transform, {0, 0}, {200, 70})->gameObject->AddComponent<Text>();
    t->text = std::to_string(100 * (i + 1));
    t->fontSize = 36;
    t->alignment = TextAnchor::MiddleCenter;
  }
  auto* meter = Place("Meter", go->transform, {290, y - 60}, {60, 60})->gameObject->AddComponent<Image>();
  meter->SetSprite("Textures/ui/ring");
  meter->type = Image::Type::Filled;
  meter->SetFillAmount(0.65f);
  auto* label = Place("Label", go->transform, {0, y - 60}, {400, 50})->gameObject->AddComponent<Text>();
  label->text = order ? "Moves <color=#FDFF56FF>30</color>" : "Score 12345";
  label->fontSize = 40;
  label->alignment = TextAnchor::MiddleCenter;
}

void BuildPlayFrame() {
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->transform->SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographicSize = 16;
  cam->isMain = true;
  auto light = Resources::Load<Sprite>("Textures/cell/light_tile"), dark = Resources::Load<Sprite>("Textures/cell/dark_tile");
  std::vector<std::shared_ptr<Sprite>> pieces;
  for (const char* k : {"f", "row", "col", "bomb"})
    for (int c = 0; c < 6; ++c) pieces.push_back(Resources::Load<Sprite>(std::string("Textures/symbol/") + k + std::to_string(c)));
  pieces.push_back(Resources::Load<Sprite>("Textures/symbol/same"));
  // Cells 2 units across under a camera 32 units tall, as in the play scene.
  GameObject* board = GameObject::Create("Board");
  auto sprite = [&](const char* name, Vector3 at, std::shared_ptr<const Sprite> pic, int order) {
    GameObject* go = GameObject::Create(name, board->transform);
    go->transform->SetLocalPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = std::move(pic);
    r->sortingOrder = order;
    return r;
  };
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) {
      Vector3 at{(c - 4) * 2.0f, (4 - r) * 2.0f, 0};
      sprite("Tile", at, (r + c) % 2 ? light : dark, 0);
      // Mostly plain pieces, a special one now and then; some of them moving.
      int k = (r * 9 + c) % 13 == 0 ? 6 + (r * 9 + c) % 19 : (r * 7 + c * 3) % 6;
      SpriteRenderer* item = sprite("Item", at, pieces[k], 3);
      if ((r * 9 + c) % 7 == 0) DOScale(item->transform, 1.1f, 0.3f).SetLoops(-1, LoopType::Yoyo);
      // Cell overlays (jelly, locks): half-transparent tiles over the piece.
      if ((r * 9 + c) % 4 == 0) sprite("Overlay", at, light, 5)->color = {0.6f, 0.9f, 1, 0.45f};
    }
  // One effect with 30 live particles.
  GameObject* fx = GameObject::Create("Effect", board->transform);
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->spritePath = "Textures/fx/particle";
  ps->rate = 30;
  ps->lifetime = 1;
  ps->maxParticles = 30;
  ps->speed = 5;
  ps->size = 0.8f;
  ps->endAlpha = 0;
  ps->sortingOrder = 10;
  ps->Play();
  Bar("CanvasTop", cam, 550, 0);
  Bar("CanvasBottom", cam, -550, 1);
}

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<sdl::SdlRenderBackend> backend;
  bool Open() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window = SDL_CreateWindow("bench", 0, 0, 720, 1280, 0);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) return false;
    SDL_RenderSetLogicalSize(renderer, 720, 1280);
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    backend = std::make_unique<sdl::SdlRenderBackend>(renderer, 720, 1280);
    SetRenderBackend(backend.get());
    return true;
  }
  ~Window() {
    SetRenderBackend(nullptr);
    backend.reset();
    Engine::Reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
  }
};

// Frames until the effect is full, with textures and texts loaded; each one presented, or
// the software renderer would still hold their queued drawing when the timing starts.
void Warm(Window& w) {
  for (int i = 0; i < 90; ++i) {
    Engine::Step(Engine::kFrameTime);
    SDL_RenderPresent(w.renderer);
  }
}

// A whole frame: the engine's step (updates, sorting, the draw list) and the software drawing.
void BM_PlayFrameSoftware(benchmark::State& state) {
  Window w;
  if (!w.Open()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  BuildPlayFrame();
  Warm(w);
  for (auto _ : state) {
    Engine::Step(Engine::kFrameTime);
    SDL_RenderPresent(w.renderer);
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["commands"] = w.backend->drawnLastFrame();
  state.counters["particles"] = double(GameObject::FindObjectOfType<ParticleSystem>()->particleCount());
}
BENCHMARK(BM_PlayFrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

// The backend alone on the same list: what drawing costs without the engine's frame.
void BM_PresentOnlySoftware(benchmark::State& state) {
  Window w;
  if (!w.Open()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  BuildPlayFrame();
  Warm(w);
  const std::vector<DrawCommand> list = DrawList::Commands();
  for (auto _ : state) {
    w.backend->Present(list);
    SDL_RenderFlush(w.renderer);  // the software renderer draws queued commands here
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["commands"] = double(list.size());
}
BENCHMARK(BM_PresentOnlySoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {
// The floor: clearing the 720 x 1280 frame with nothing on it.
void BM_EmptyFrameSoftware(benchmark::State& state) {
  Window w;
  if (!w.Open()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  GameObject::Create("Main Camera")->AddComponent<Camera>();
  for (auto _ : state) {
    Engine::Step(Engine::kFrameTime);
    SDL_RenderPresent(w.renderer);
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyFrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

namespace {
// The play scene in the window, idle: the plain 9 x 9 level settled and nothing touched, as
// when the player looks away. What a frame costs the main thread (the pacer's sleep not
// counted): the frame is stepped and its list built, and the window redraws only what
// changed. With the hint, its pieces shake now and then; without it, nothing on the screen
// moves at all.
void IdleWindow(benchmark::State& state, bool hint) {
  bench::RegisterOnce();
  Window w;
  if (!w.Open()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  Application::SetAssetPath(MATCH3_ASSETS);
  Screen::width = 720;
  Screen::height = 1280;
  game::PlayHarness h;
  game::PlayOptions o;
  o.level = 901;
  o.levelText = bench::Plain9x9();
  o.seed = 1;
  if (!h.Open(o) || !h.Settle(10)) {
    state.SkipWithError("the level does not open and settle");
    return;
  }
  if (!hint) h.board()->nextHintTime = 1e9f;
  auto frame = [&] {
    Engine::Step(Engine::kFrameTime);
    if (w.backend->TakeDrawn()) SDL_RenderPresent(w.renderer);
  };
  for (int i = 0; i < 60; ++i) frame();
  const double built = double(DrawList::builtFrames()), unchanged = double(DrawList::unchangedFrames());
  for (auto _ : state) frame();
  const double shown = (double(DrawList::builtFrames()) - built) - (double(DrawList::unchangedFrames()) - unchanged);
  state.counters["frames_drawn"] = shown / double(state.iterations());
}
void BM_IdleWindowFrame(benchmark::State& state) { IdleWindow(state, true); }
void BM_StillWindowFrame(benchmark::State& state) { IdleWindow(state, false); }
BENCHMARK(BM_IdleWindowFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StillWindowFrame)->Unit(benchmark::kMillisecond);
}  // namespace
