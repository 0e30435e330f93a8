// The desktop game. It opens a window when a display is there and runs headless otherwise.
//   match3 [--data-dir DIR] [--assets DIR] [--screenshot FILE] [--frames N]
#include <cstdio>
#include <string>

#include "app/DemoScene.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#if MATCH3_HAS_SDL
#include "engine/sdl/SdlApp.h"
#endif

namespace {
// How long the headless fallback runs the scene before it stops.
constexpr float kHeadlessSeconds = 3;

void BuildFirstScene() { game::demo::BuildDemoScene(); }
}  // namespace

int main(int argc, char** argv) {
  engine::Application::ParseCommandLine(argc, argv);
  bool screenshotAsked = false;
#if MATCH3_HAS_SDL
  engine::sdl::WindowOptions options;
  std::string error;
  if (!engine::sdl::ParseWindowOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "match3: %s\n", error.c_str());
    return 2;
  }
  screenshotAsked = !options.screenshotFile.empty();
  switch (engine::sdl::RunWindowed(options, BuildFirstScene)) {
    case engine::sdl::RunResult::Finished: return 0;
    case engine::sdl::RunResult::Failed: return 1;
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
  return 0;
}
