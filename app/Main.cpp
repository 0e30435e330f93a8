// The desktop game. It opens a window when a display is there and runs headless otherwise.
//   match3 [--data-dir DIR] [--assets DIR] [--scene NAME] [--screenshot FILE] [--frames N]
// --scene opens a scene by name (one built by code, or "Scenes/NAME.json") instead of the demo.
#include <cstdio>
#include <string>

#include "app/DemoScene.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#if MATCH3_HAS_SDL
#include "engine/sdl/SdlApp.h"
#endif

namespace {
// How long the headless fallback runs the scene before it stops.
constexpr float kHeadlessSeconds = 3;

std::string g_scene;

void BuildFirstScene() {
  game::demo::BuildDemoScene();
  if (!g_scene.empty() && g_scene != game::demo::kSceneName) {
    // Now rather than at the end of the first frame, so the first frame shows it.
    engine::SceneManager::LoadScene(g_scene);
    engine::SceneManager::ProcessPendingLoad();
  }
}

// The scene goes (OnDestroy and all) before main returns: objects left for the static
// destructors would outlive the engine registries they take themselves out of.
int Exit(int code) {
  engine::Engine::Reset();
  return code;
}

// Reads and removes --scene NAME; false when the name is missing.
bool ParseScene(int& argc, char** argv) {
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--scene") {
      if (i + 1 >= argc) return false;
      g_scene = argv[++i];
      continue;
    }
    argv[out++] = argv[i];
  }
  argc = out;
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  engine::Application::ParseCommandLine(argc, argv);
  if (!ParseScene(argc, argv)) {
    std::fprintf(stderr, "match3: --scene needs a scene name\n");
    return 2;
  }
  bool screenshotAsked = false;
#if MATCH3_HAS_SDL
  engine::sdl::WindowOptions options;
  std::string error;
  if (!engine::sdl::ParseWindowOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "match3: %s\n", error.c_str());
    return 2;
  }
  screenshotAsked = !options.screenshotFile.empty();
  options.iconFile = engine::Application::assetPath() + "/Textures/symbol/same.png";
  switch (engine::sdl::RunWindowed(options, BuildFirstScene)) {
    case engine::sdl::RunResult::Finished: return Exit(0);
    case engine::sdl::RunResult::Failed: return Exit(1);
    case engine::sdl::RunResult::NoDisplay: break;
  }
#else
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--screenshot") screenshotAsked = true;
#endif
  if (screenshotAsked) {
    std::fprintf(stderr, "match3: no display to draw a screenshot with\n");
    return 1;
  }
  BuildFirstScene();
  engine::Engine::Advance(kHeadlessSeconds);
  engine::Engine::SendApplicationQuit();
  std::printf("match3: no display; ran the demo scene headless for %g s\n", kHeadlessSeconds);
  return Exit(0);
}
