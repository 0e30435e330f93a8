// The desktop game. It opens a window when a display is there and runs headless otherwise.
//   match3 [--data-dir DIR] [--assets DIR] [--level N | --scene NAME] [--screenshot FILE] [--frames N]
// By default it opens the play scene on level 1; --level N on level N (the level read as the
// level start popup reads it, the player record from the data folder). --scene opens a scene
// by name instead ("Demo" for the engine's demo scene, one built by code, or "Scenes/NAME.json").
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/DemoScene.h"
#include "board/PlayHarness.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "ui/Components.h"
#if MATCH3_HAS_SDL
#include "engine/sdl/SdlApp.h"
#endif

namespace {
// How long the headless fallback runs the scene before it stops.
constexpr float kHeadlessSeconds = 3;

std::string g_scene;
int g_level = 0;
bool g_openFailed = false;

void BuildFirstScene() {
  // Until the map and the start popup exist, the game opens straight on a level.
  if (g_scene.empty() && g_level == 0) g_level = 1;
  if (g_level > 0) {
    game::PlayOptions play;
    play.level = g_level;
    play.useSaveFile = true;
    game::PlayHarness harness;
    if (!harness.Open(play)) {
      std::fprintf(stderr, "match3: level %d does not open: %s\n", g_level, harness.error().c_str());
      g_openFailed = true;
      engine::Application::Quit();
    }
    return;
  }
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

// Reads and removes --scene NAME and --level N; false, with the reason, on a bad value.
bool ParseOptions(int& argc, char** argv, std::string& error) {
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--scene" || a == "--level") {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      std::string v = argv[++i];
      if (a == "--scene") {
        g_scene = v;
      } else {
        char* end = nullptr;
        long n = std::strtol(v.c_str(), &end, 10);
        if (v.empty() || *end != '\0' || n < 1 || n > 100000) {
          error = "--level needs a level number, not \"" + v + "\"";
          return false;
        }
        g_level = static_cast<int>(n);
      }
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
  game::RegisterGameComponents();
  std::string error;
  if (!ParseOptions(argc, argv, error)) {
    std::fprintf(stderr, "match3: %s\n", error.c_str());
    return 2;
  }
  bool screenshotAsked = false;
#if MATCH3_HAS_SDL
  engine::sdl::WindowOptions options;
  if (!engine::sdl::ParseWindowOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "match3: %s\n", error.c_str());
    return 2;
  }
  screenshotAsked = !options.screenshotFile.empty();
  options.iconFile = engine::Application::assetPath() + "/Textures/symbol/same.png";
  switch (engine::sdl::RunWindowed(options, BuildFirstScene)) {
    case engine::sdl::RunResult::Finished: return Exit(g_openFailed ? 1 : 0);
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
  if (g_openFailed) return Exit(1);
  engine::Engine::Advance(kHeadlessSeconds);
  engine::Engine::SendApplicationQuit();
  std::string what = g_level > 0                          ? "level " + std::to_string(g_level)
                     : g_scene == game::demo::kSceneName ? std::string("the demo scene")
                                                         : "scene " + g_scene;
  std::printf("match3: no display; ran %s headless for %g s\n", what.c_str(), kHeadlessSeconds);
  return Exit(0);
}
