// match3-sim play <level> [--file PATH] [--seed N] [--data-dir DIR] [--script FILE] [--device]:
// opens the play scene on the level and reads commands, one a line, from the script or
// standard input.
// It prints only what the commands ask for; a bad command is reported and ends the run with
// status 2.
#include <cstdio>

#include "board/PlayHarness.h"
#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "tools/sim/HostCommands.h"
#include "tools/sim/Script.h"
#include "tools/sim/SimCommand.h"

namespace {

using game::PlayHarness;

// The play commands beside the shared ones; -2 for a word that is none of them.
int PlayLine(PlayHarness& h, const sim::Words& w, const std::string& raw, size_t lineNo) {
  const std::string& cmd = w[0];
  if (int rc = sim::RunHostCommand(w, raw, lineNo); rc != -2) return rc;
  if (cmd == "settle") {
    float s = 30;
    if (w.size() > 2 || (w.size() == 2 && !sim::ParseSeconds(w[1], s)))
      return sim::BadLine(lineNo, "usage: settle [max_seconds], at most 3600");
    const auto took = h.Settle(s);
    // A won or failed level never goes back to waiting for a swap: say so, or a script
    // could not tell a finished level from a hang.
    if (h.Ended()) std::printf("ended %s\n", h.StateName().c_str());
    else if (took) std::printf("settled %.2f\n", *took);
    else std::printf("busy\n");
  } else if (cmd == "swap") {
    int r = 0, c = 0;
    game::SwapDir d;
    if (w.size() != 4 || !sim::ParseIndex(w[1], r) || !sim::ParseIndex(w[2], c) || !game::ParseSwapDir(w[3], d))
      return sim::BadLine(lineNo, "usage: swap <row> <col> <up|down|left|right>");
    h.Swap(r, c, d);
  } else if (cmd == "tap") {
    int r = 0, c = 0;
    if (w.size() != 3 || !sim::ParseIndex(w[1], r) || !sim::ParseIndex(w[2], c))
      return sim::BadLine(lineNo, "usage: tap <row> <col>");
    h.Tap(r, c);
  } else if (cmd == "board") {
    if (w.size() != 1) return sim::BadLine(lineNo, "usage: board");
    std::printf("%s\n", h.BoardJson().dump().c_str());
  } else if (cmd == "state") {
    if (w.size() != 1) return sim::BadLine(lineNo, "usage: state");
    std::printf("%s\n", h.StateJson().dump().c_str());
  } else {
    return -2;
  }
  return -1;
}

constexpr const char* kUsage = "play <level> [--file PATH] [--seed N] [--data-dir DIR] [--script FILE] [--device]";

int Run(const sim::Args& argsIn) {
  sim::Args args = argsIn;
  const bool device = sim::TakeDevice(args);
  std::string file, script;
  for (const char* flag : {"--file", "--script"})
    if (sim::HasFlag(args, flag) && !sim::TakeOption(args, flag, std::string(flag) == "--file" ? file : script))
      return sim::UsageError(std::string(flag) + " takes a path", kUsage);
  int level = 0;
  if (int rc = sim::TakeLevelNumber(args, kUsage, level); rc >= 0) return rc;
  if (!sim::PrepareAssets() || !sim::PrepareDataFolder()) return 1;

  game::PlayOptions options;
  options.level = level;
  options.useSaveFile = true;
  if (!file.empty()) {
    auto text = sim::ReadInput(file, "a level file");
    if (!text) return 1;
    options.levelText = std::move(*text);
    options.levelFile = file;
    // The hidden layer lies beside the file; without one the level has none.
    options.hideText = engine::FileSystem::ReadFile(file + ".hide");
  }
  std::string scriptText;
  if (!script.empty()) {
    auto text = sim::ReadInput(script, "a script");
    if (!text) return 1;
    scriptText = std::move(*text);
  }

  // Whatever the run ends with, the scene goes first: its sequences and objects are freed.
  struct SceneEnd {
    ~SceneEnd() { engine::Engine::Reset(); }
  } sceneEnd;
  // Bound before the level opens: its first frame already asks for the banner.
  if (device) sim::BindDevice();
  PlayHarness h;
  if (!h.Open(options)) {
    std::fprintf(stderr, "match3-sim: %s\n", h.error().c_str());
    return 1;
  }
  return sim::RunScript(script.empty() ? nullptr : &scriptText,
                        [&h](const sim::Words& w, const std::string& raw, size_t lineNo) {
                          return PlayLine(h, w, raw, lineNo);
                        });
}

const sim::Registrar reg{{"play", kUsage, &Run}};

}  // namespace
