// match3-sim run [--data-dir DIR] [--seed N] [--script FILE] [--device] [--cheat]: starts the
// whole game from its blank first scene, headless, and reads commands, one a line, from the
// script or standard input: the commands of play (click also takes a bare name such as
// "Level 12", scrolling the list it sits in; the board commands act on the play scene's board
// while it is there), --cheat shows the play scene's debug panel, and
//   tap-screen <x> <y> a press and release at a point of the 720 x 1280 screen (pixels, from
//                      the bottom left, as the engine's screen points)
//   clock <seconds>    the wall clock moves on (lives, days, video quotas); from then on it
//                      stands still between moves
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "board/PlayHarness.h"
#include "core/GameDataManager.h"
#include "core/StartUp.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "tools/sim/HostCommands.h"
#include "tools/sim/Script.h"
#include "tools/sim/SimCommand.h"
#include "ui/Components.h"

namespace {

constexpr double kLongestClockStep = 30.0 * 86400;
constexpr const char* kUsage = "run [--data-dir DIR] [--seed N] [--script FILE] [--device] [--cheat]";

int RunLine(game::PlayHarness& h, const sim::Words& w, const std::string& raw, size_t lineNo) {
  if (int rc = sim::PlayLine(h, w, raw, lineNo); rc != -2) return rc;
  if (w[0] == "clock") {
    char* end = nullptr;
    const double s = w.size() == 2 ? std::strtod(w[1].c_str(), &end) : -1;
    if (w.size() != 2 || !end || *end != '\0' || !(s >= 0) || s > kLongestClockStep)
      return sim::BadLine(lineNo, "usage: clock <seconds>, at most 30 days a line");
    // The wall clock stands still from its first move on, so a script decides its days.
    if (!engine::Clock::IsFrozen()) engine::Clock::Freeze(engine::Clock::Now());
    engine::Clock::Advance(s);
    return -1;
  }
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
  const bool device = sim::TakeDevice(args);
  const bool cheat = sim::TakeFlag(args, "--cheat");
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
  if (device) sim::BindDevice();
  engine::SceneManager::LoadScene(game::EmptyScene::kSceneName);
  engine::SceneManager::ProcessPendingLoad();
  if (cheat)
    if (game::GameDataManager* record = game::GameDataManager::Instance()) record->useCheatUI = true;
  game::PlayHarness harness;
  return sim::RunScript(script.empty() ? nullptr : &scriptText,
                        [&harness](const sim::Words& w, const std::string& raw, size_t lineNo) {
                          return RunLine(harness, w, raw, lineNo);
                        });
}

const sim::Registrar reg{{"run", kUsage, &Run}};

}  // namespace
