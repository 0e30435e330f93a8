// The cost of drawing a play-scene-sized frame with SDL's software renderer, offscreen:
// 81 tiles and 81 pieces, 24 cell overlays, 30 particles and two canvases (top and bottom
// bars with images, a filled meter and texts). Frames per second and CPU time per frame.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/sdl/SdlRender.h"

using namespace engine;

namespace {

class Box : public Renderer {
 public:
  DrawCommand cmd;
  bool moves = false;
  float phase = 0;
  void Submit(std::vector<DrawCommand>& out) override {
    DrawCommand c = cmd;
    c.position = transform->position();
    out.push_back(c);
  }
  void Update() override {
    if (!moves) return;
    // Particles drift and fade, so every frame differs a little, as in play.
    float t = std::fmod(Time::time + phase, 1.0f);
    transform->SetLocalPosition({std::sin(phase * 5) * 2, -2 + t * 3, 0});
    cmd.color.a = 1 - t;
    cmd.rotation = t * 360;
  }
};

std::shared_ptr<Sprite> Pic(const std::string& path, int w, int h) {
  auto s = std::make_shared<Sprite>();
  s->textureFile = std::string(MATCH3_ASSETS) + "/" + path + ".png";
  s->rect = {0, 0, float(w), float(h)};
  s->textureWidth = w, s->textureHeight = h;
  return s;
}

Box* Add(const std::string& name, Vector3 at, std::shared_ptr<Sprite> sprite, int order, Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform->SetLocalPosition(at);
  auto* b = go->AddComponent<Box>();
  b->cmd.sprite = std::move(sprite);
  b->cmd.sortingOrder = order;
  return b;
}

Box* UiText(const std::string& text, Vector3 at, int size, Transform* parent) {
  Box* b = Add("Text", at, nullptr, 20, parent);
  b->cmd.kind = DrawCommand::Kind::Text;
  b->cmd.text = text;
  b->cmd.fontSize = size;
  b->cmd.size = {300, 60};
  b->cmd.scale = {0.01f, 0.01f};
  b->cmd.sortingLayer = 1;
  return b;
}

void BuildPlayFrame() {
  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  cam->orthographicSize = 6.4f;
  auto light = Pic("Textures/tile/LightTile", 80, 80), dark = Pic("Textures/tile/DarkTile", 80, 80);
  std::vector<std::shared_ptr<Sprite>> pieces;
  for (const char* k : {"f", "row", "col", "bomb"})
    for (int c = 0; c < 6; ++c) pieces.push_back(Pic(std::string("Textures/symbol/") + k + std::to_string(c), 80, 80));
  pieces.push_back(Pic("Textures/symbol/same", 80, 80));
  GameObject* board = GameObject::Create("Board");
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) {
      Vector3 at{(c - 4) * 0.78f, (4 - r) * 0.78f, 0};
      Add("Tile", at, (r + c) % 2 ? light : dark, 0, board->transform);
      // Mostly plain pieces, a special one now and then.
      int k = (r * 9 + c) % 13 == 0 ? 6 + (r * 9 + c) % 19 : (r * 7 + c * 3) % 6;
      Add("Item", at, pieces[k], 3, board->transform);
      if ((r * 9 + c) % 4 == 0) {
        // Cell overlays (jelly, locks): half-transparent tiles over the piece.
        Box* o = Add("Overlay", at, light, 5, board->transform);
        o->cmd.color = {0.6f, 0.9f, 1, 0.45f};
      }
    }
  auto particle = Pic("Textures/fx/particle", 32, 32);
  for (int i = 0; i < 30; ++i) {
    Box* p = Add("Particle", {}, particle, 10, board->transform);
    p->moves = true;
    p->phase = i * 0.173f;
    p->cmd.color = {1, 0.9f, 0.5f, 1};
  }
  auto button = Pic("Textures/ui/button", 240, 80), ring = Pic("Textures/ui/ring", 128, 128);
  for (int bar = 0; bar < 2; ++bar) {
    GameObject* canvas = GameObject::Create(bar ? "CanvasBottom" : "CanvasTop");
    float y = bar ? -5.4f : 5.4f;
    for (int i = 0; i < 3; ++i) {
      Box* b = Add("Panel", {-2.4f + i * 2.4f, y, 0}, button, 10, canvas->transform);
      b->cmd.sortingLayer = 1;
      b->cmd.color = {0.3f, 0.5f, 0.9f, 1};
      UiText(std::to_string(100 * (i + 1)), {-2.4f + i * 2.4f, y, 0}, 36, canvas->transform);
    }
    Box* meter = Add("Meter", {2.9f, y - 0.9f, 0}, ring, 15, canvas->transform);
    meter->cmd.sortingLayer = 1;
    meter->cmd.filled = true;
    meter->cmd.fillMethod = FillMethod::Radial360;
    meter->cmd.fillAmount = 0.65f;
    UiText(bar ? "Moves 30" : "Score 12345", {0, y - 0.9f, 0}, 40, canvas->transform);
  }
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

// A whole frame: the engine's step (updates, sorting, the draw list) and the software drawing.
void BM_PlayFrameSoftware(benchmark::State& state) {
  Window w;
  if (!w.Open()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  BuildPlayFrame();
  Engine::RunFrames(3);  // textures and text load outside the timing
  for (auto _ : state) {
    Engine::Step(Engine::kFrameTime);
    SDL_RenderPresent(w.renderer);
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["commands"] = w.backend->drawnLastFrame();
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
  Engine::RunFrames(3);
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
