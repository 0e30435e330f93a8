// match3-sim run [--data-dir DIR] [--seed N] [--script FILE]: starts the whole game from its
// blank first scene, headless, and reads commands, one a line, from the script or standard
// input: wait, key, click, log and scene as in play, and
//   tap-screen <x> <y> a press and release at a point of the 720 x 1280 screen (pixels, from
//                      the bottom left, as the engine's screen points)
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/StartUp.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "tools/sim/Script.h"
#include "tools/sim/SimCommand.h"
#include "ui/Components.h"

namespace {

constexpr const char* kUsage = "run [--data-dir DIR] [--seed N] [--script FILE]";

int RunLine(const sim::Words& w, const std::string&, size_t lineNo) {
  if (w[0] == "tap-screen") {
    int x = 0, y = 0;
    if (w.size() != 3 || !sim::ParseIndex(w[1], x) || !sim::ParseIndex(w[2], y) || x < 0 || y < 0 ||
        x >= engine::Screen::width || y >= engine::Screen::height)
      return sim::BadLine(lineNo, "usage: tap-screen <x> <y>, a point of the 720 x 1280 screen");
    const engine::Vector2 at{static_cast<float>(x), static_cast<float>(y)};
    engine::Input::InjectPointerDown(at);
    engine::Engine::Step();
    engine::Input::InjectPointerUp(at);
    engine::Engine::Step();
    return -1;
  }
  return -2;
}

int Run(const sim::Args& argsIn) {
  sim::Args args = argsIn;
  std::string script;
  if (sim::HasFlag(args, "--script") && !sim::TakeOption(args, "--script", script))
    return sim::UsageError("--script takes a path", kUsage);
  if (!args.empty()) return sim::UsageError("unexpected argument \"" + args[0] + "\"", kUsage);
  if (!sim::PrepareAssets() || !sim::PrepareDataFolder()) return 1;
  std::string scriptText;
  if (!script.empty()) {
    auto text = sim::ReadInput(script, "a script");
    if (!text) return 1;
    scriptText = std::move(*text);
  }
  struct RunEnd {
    // The game quits as it would: the record and the settings reach their files.
    ~RunEnd() {
      engine::Engine::SendApplicationQuit();
      engine::Engine::Reset();
    }
  } runEnd;
  engine::Screen::width = 720;
  engine::Screen::height = 1280;
  engine::SceneManager::LoadScene(game::EmptyScene::kSceneName);
  engine::SceneManager::ProcessPendingLoad();
  return sim::RunScript(script.empty() ? nullptr : &scriptText, RunLine);
}

const sim::Registrar reg{{"run", kUsage, &Run}};

}  // namespace
