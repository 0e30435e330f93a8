// match3-sim play <level> [--file PATH] [--seed N] [--data-dir DIR] [--script FILE] [--device]:
// opens the play scene on the level and reads commands, one a line, from the script or
// standard input.
// It prints only what the commands ask for; a bad command is reported and ends the run with
// status 2.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "board/PlayHarness.h"
#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "tools/sim/HostCommands.h"
#include "tools/sim/SimCommand.h"

namespace {

using game::PlayHarness;

// The longest a wait or a settle may run, in seconds of game time: a script that asks for
// more has a mistake in it, and would otherwise keep the runner busy for hours.
constexpr double kMaxWait = 3600;

bool ParseFloat(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (!end || *end != '\0' || !(v >= 0) || v > kMaxWait) return false;
  out = static_cast<float>(v);
  return true;
}

bool ParseIndex(const std::string& text, int& out) {
  long long v = 0;
  if (!sim::ParseInt(text, v) || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

int Bad(size_t lineNo, const std::string& message) {
  std::fprintf(stderr, "match3-sim: line %zu: %s\n", lineNo, message.c_str());
  return 2;
}

// Runs one command line; -1 to go on, else the exit status.
int RunLine(PlayHarness& h, const std::string& raw, size_t lineNo) {
  std::istringstream in(raw);
  std::vector<std::string> w;
  for (std::string t; in >> t;) w.push_back(t);
  if (w.empty() || w[0][0] == '#') return -1;
  const std::string& cmd = w[0];
  if (int rc = sim::RunHostCommand(w, raw, lineNo); rc != -2) {
    std::fflush(stdout);
    return rc;
  }
  if (cmd == "wait") {
    float s = 0;
    if (w.size() != 2 || !ParseFloat(w[1], s)) return Bad(lineNo, "usage: wait <seconds>, at most 3600");
    h.Wait(s);
  } else if (cmd == "settle") {
    float s = 30;
    if (w.size() > 2 || (w.size() == 2 && !ParseFloat(w[1], s)))
      return Bad(lineNo, "usage: settle [max_seconds], at most 3600");
    const auto took = h.Settle(s);
    // A won or failed level never goes back to waiting for a swap: say so, or a script
    // could not tell a finished level from a hang.
    if (h.Ended()) std::printf("ended %s\n", h.StateName().c_str());
    else if (took) std::printf("settled %.2f\n", *took);
    else std::printf("busy\n");
  } else if (cmd == "swap") {
    int r = 0, c = 0;
    game::SwapDir d;
    if (w.size() != 4 || !ParseIndex(w[1], r) || !ParseIndex(w[2], c) || !game::ParseSwapDir(w[3], d))
      return Bad(lineNo, "usage: swap <row> <col> <up|down|left|right>");
    h.Swap(r, c, d);
  } else if (cmd == "tap") {
    int r = 0, c = 0;
    if (w.size() != 3 || !ParseIndex(w[1], r) || !ParseIndex(w[2], c)) return Bad(lineNo, "usage: tap <row> <col>");
    h.Tap(r, c);
  } else if (cmd == "key") {
    if (w.size() != 2 || !h.Key(w[1])) return Bad(lineNo, "usage: key <escape|r|up|space>");
  } else if (cmd == "click") {
    if (w.size() != 2) return Bad(lineNo, "usage: click <object path>");
    if (!h.Click(w[1])) std::fprintf(stderr, "match3-sim: line %zu: nothing to click at %s\n", lineNo, w[1].c_str());
  } else if (cmd == "board") {
    if (w.size() != 1) return Bad(lineNo, "usage: board");
    std::printf("%s\n", h.BoardJson().dump().c_str());
  } else if (cmd == "state") {
    if (w.size() != 1) return Bad(lineNo, "usage: state");
    std::printf("%s\n", h.StateJson().dump().c_str());
  } else if (cmd == "log") {
    if (w.size() != 1) return Bad(lineNo, "usage: log");
    for (const std::string& line : h.TakeLog()) std::printf("%s\n", line.c_str());
  } else {
    return Bad(lineNo, "unknown command: " + cmd);
  }
  std::fflush(stdout);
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
  std::istringstream fromScript(scriptText);
  std::istream& in = script.empty() ? std::cin : static_cast<std::istream&>(fromScript);
  size_t lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (int rc = RunLine(h, line, lineNo); rc >= 0) return rc;
  }
  return 0;
}

const sim::Registrar reg{{"play", kUsage, &Run}};

}  // namespace
