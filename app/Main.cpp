// The desktop game. It opens a window when a display is there and runs headless otherwise.
//   match3 [--data-dir DIR] [--assets DIR] [--level N | --scene NAME] [--seed N] [--verbose]
//          [--screenshot FILE] [--frames N]
// It starts from the blank first scene and reaches "Splash" and "LevelSelect"; --level N opens
// the play scene on level N instead, --scene a scene by name ("Scenes/NAME.json").
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/StartUp.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "level/LevelLoader.h"
#include "ui/Components.h"
#if MATCH3_HAS_SDL
#include "engine/sdl/SdlApp.h"
#endif

namespace {
// How long the headless fallback runs the scene before it stops.
constexpr float kHeadlessSeconds = 3;

constexpr const char* kUsage =
    "usage: match3 [--data-dir DIR] [--assets DIR] [--level N | --scene NAME] [--seed N] [--verbose]\n"
    "              [--screenshot FILE --frames N]\n";

std::string g_scene;
int g_level = 0;
bool g_openFailed = false;
std::optional<uint64_t> g_seed;
bool g_verbose = false;

// The game starts in its blank first scene, which brings up the services and moves on to
// "Splash"; --level N opens that level instead (as the level start popup's play button
// does), --scene NAME that scene (as a scene change in the game does).
void BuildFirstScene() {
  if (g_level > 0) {
    game::EmptyScene::SetFirstStep([] {
      if (!game::LevelLoader::Instance().LoadLevel(g_level)) {
        std::fprintf(stderr, "match3: level %d does not open\n", g_level);
        g_openFailed = true;
        engine::Application::Quit();
        return;
      }
      game::LoadingManager::Instance()->LoadScene("Play");
    });
  } else if (!g_scene.empty()) {
    game::EmptyScene::SetFirstStep([] {
      if (!engine::SceneManager::SceneExists(g_scene)) {
        std::fprintf(stderr, "match3: no scene \"%s\"\n", g_scene.c_str());
        g_openFailed = true;
        engine::Application::Quit();
        return;
      }
      game::LoadingManager::Instance()->LoadScene(g_scene);
    });
  }
  // Now rather than at the end of the first frame, so the first frame runs in it.
  engine::SceneManager::LoadScene(game::EmptyScene::kSceneName);
  engine::SceneManager::ProcessPendingLoad();
}

// The scene goes (OnDestroy and all) before main returns: objects left for the static
// destructors would outlive the engine registries they take themselves out of.
int Exit(int code) {
  engine::Engine::Reset();
  return code;
}

int Usage(const std::string& error) {
  std::fprintf(stderr, "match3: %s\n%s", error.c_str(), kUsage);
  return 2;
}

// Reads and removes the game's own options; false, with the reason, on a bad value.
bool ParseOptions(int& argc, char** argv, std::string& error) {
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--verbose") {
      g_verbose = true;
      continue;
    }
    if (a == "--scene" || a == "--level" || a == "--seed") {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      std::string v = argv[++i];
      if (a == "--scene") {
        g_scene = v;
      } else if (a == "--seed") {
        char* end = nullptr;
        errno = 0;
        unsigned long long n = std::strtoull(v.c_str(), &end, 10);
        if (v.empty() || v[0] == '-' || *end != '\0' || errno != 0) {
          error = "--seed needs a whole number of 0 or more, not \"" + v + "\"";
          return false;
        }
        g_seed = n;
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

// A different deal at every launch unless a seed is given; --verbose names it for a replay.
void SeedRandom() {
  const uint64_t seed = g_seed ? *g_seed
                               : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  engine::Random::InitState(seed);
  engine::Log::Info("random seed " + std::to_string(seed) + " (replay with --seed " + std::to_string(seed) + ")");
}
}  // namespace

int main(int argc, char** argv) {
  std::string error;
  if (!engine::Application::ParseCommandLine(argc, argv, error)) return Usage(error);
  if (!ParseOptions(argc, argv, error)) return Usage(error);
  game::RegisterGameComponents();
  engine::Log::SetEchoLevel(g_verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
  bool screenshotAsked = false;
#if MATCH3_HAS_SDL
  engine::sdl::WindowOptions options;
  if (!engine::sdl::ParseWindowOptions(argc, argv, options, error)) return Usage(error);
  screenshotAsked = !options.screenshotFile.empty();
#else
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--screenshot" || std::string(argv[i]) == "--frames") {
      screenshotAsked = screenshotAsked || std::string(argv[i]) == "--screenshot";
      for (int k = i; k + 2 <= argc; ++k) argv[k] = argv[k + 2];
      argc -= 2;
      --i;
    }
#endif
  // Whatever is left is not an option of the game.
  if (argc > 1) return Usage(std::string(argv[1]).rfind("--", 0) == 0 ? "unknown option " + std::string(argv[1])
                                                                        : "unexpected argument \"" + std::string(argv[1]) + "\"");
  if (!engine::Application::CheckAssetFolder(error)) {
    std::fprintf(stderr, "match3: %s\n", error.c_str());
    return 1;
  }
  if (!g_scene.empty() && !engine::SceneManager::SceneExists(g_scene)) {
    std::fprintf(stderr, "match3: there is no scene named \"%s\"\n", g_scene.c_str());
    return 1;
  }
  if (!engine::Application::LockDataFolder(error)) {
    std::fprintf(stderr, "match3: %s\n", error.c_str());
    return 1;
  }
  SeedRandom();
#if MATCH3_HAS_SDL
  options.iconFile = engine::Application::assetPath() + "/Textures/symbol/same.png";
  switch (engine::sdl::RunWindowed(options, BuildFirstScene)) {
    case engine::sdl::RunResult::Finished: return Exit(g_openFailed ? 1 : 0);
    case engine::sdl::RunResult::Failed: return Exit(1);
    case engine::sdl::RunResult::NoDisplay: break;
  }
#endif
  if (screenshotAsked) {
    std::fprintf(stderr, "match3: no display to draw a screenshot with\n");
    return 1;
  }
  BuildFirstScene();
  if (g_openFailed) return Exit(1);
  engine::Engine::AdvanceUntil([] { return g_openFailed; }, kHeadlessSeconds);
  engine::Engine::SendApplicationQuit();
  if (g_openFailed) return Exit(1);
  std::string what = g_level > 0      ? "level " + std::to_string(g_level)
                     : g_scene.empty() ? std::string("the game")
                                       : "scene " + g_scene;
  std::printf("match3: no display; ran %s headless for %g s\n", what.c_str(), kHeadlessSeconds);
  return Exit(0);
}
