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
                          return sim::PlayLine(h, w, raw, lineNo);
                        });
}

const sim::Registrar reg{{"play", kUsage, &Run}};

}  // namespace
