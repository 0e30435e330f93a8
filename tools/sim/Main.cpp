// match3-sim <command> [arguments]: drives the game headless for tests and support.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/Application.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "tools/sim/SimCommand.h"
#include "ui/Components.h"

namespace sim {
namespace {
// A function-local static is built on first use, so registrars in other source files can add
// commands during start-up whatever order those files are initialised in.
std::map<std::string, Command>& Commands() {
  static std::map<std::string, Command> c;
  return c;
}
}  // namespace

// A second command with the same name replaces the first.
void RegisterCommand(Command c) { Commands()[c.name] = std::move(c); }

// Removes the first match only; a repeated flag stays in args and can later be refused as unknown.
bool TakeFlag(Args& args, const std::string& flag) {
  for (auto it = args.begin(); it != args.end(); ++it)
    if (*it == flag) {
      args.erase(it);
      return true;
    }
  return false;
}

bool HasFlag(const Args& args, const std::string& flag) {
  for (const auto& a : args)
    if (a == flag) return true;
  return false;
}

// On false, args and value are unchanged, and a missing flag looks the same as a flag without a
// value; callers ask HasFlag first. The next argument is taken whatever it looks like, even if it
// starts with "--".
bool TakeOption(Args& args, const std::string& flag, std::string& value) {
  for (size_t i = 0; i < args.size(); ++i)
    if (args[i] == flag) {
      if (i + 1 >= args.size()) return false;
      value = args[i + 1];
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
      return true;
    }
  return false;
}

// The whole text must be a number: "12" passes, "12a" stops at the "a" and fails. Empty text is
// refused first, since strtoll would leave end on the terminator and it would pass as 0.
bool ParseInt(const std::string& text, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtoll reports overflow through errno but does not clear it on success, so an old error would
  // spoil a good number.
  errno = 0;
  out = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

int UsageError(const std::string& message, const std::string& usage) {
  std::fprintf(stderr, "match3-sim: %s\n", message.c_str());
  if (!usage.empty()) std::fprintf(stderr, "usage: match3-sim %s\n", usage.c_str());
  return 2;
}

int RefuseUnknown(const Args& args, const std::string& usage) {
  if (args.empty()) return -1;
  const std::string& a = args.front();
  return UsageError(a.rfind("--", 0) == 0 ? "unknown option " + a : "unexpected argument \"" + a + "\"", usage);
}

bool PrepareDataFolder() {
  std::string error;
  if (engine::Application::LockDataFolder(error)) return true;
  std::fprintf(stderr, "match3-sim: %s\n", error.c_str());
  return false;
}

// The number must come first among the arguments left, after the caller has taken its own options.
// A single dash still counts as a number, so "-5" gives level -5, while "--x" is refused as an
// option and "12 7" fails on the "7".
int TakeLevelNumber(Args& args, const std::string& usage, int& level) {
  std::string number;
  if (!args.empty() && args[0].rfind("--", 0) != 0) {
    number = args[0];
    args.erase(args.begin());
  }
  if (int rc = RefuseUnknown(args, usage); rc >= 0) return rc;
  if (number.empty()) return UsageError("which level?", usage);
  long long v = 0;
  // The range is checked on the long long, before the cast to int could change the value.
  if (!ParseInt(number, v) || v < INT32_MIN || v > INT32_MAX)
    return UsageError("the level is a whole number, not \"" + number + "\"", usage);
  level = static_cast<int>(v);
  return -1;
}

std::optional<std::string> ReadInput(const std::string& path, const char* what) {
  std::string why;
  auto text = engine::FileSystem::ReadFile(path, why);
  if (!text) {
    if (why == "is a folder") std::fprintf(stderr, "match3-sim: %s is a folder, not %s\n", path.c_str(), what);
    else std::fprintf(stderr, "match3-sim: cannot read %s: %s\n", path.c_str(), why.c_str());
  }
  return text;
}

bool PrepareAssets() {
  std::string error;
  if (engine::Application::CheckAssetFolder(error)) return true;
  std::fprintf(stderr, "match3-sim: %s\n", error.c_str());
  return false;
}

}  // namespace sim

int main(int argc, char** argv) {
  std::string error;
  // A failure is held back until the command name has been checked, so an unknown command is
  // reported first.
  const bool engineFlagsOk = engine::Application::ParseCommandLine(argc, argv, error);
  game::RegisterGameComponents();
  // The runner prints only what a command asks for; log lines go to the capture, and with
  // --verbose to standard error as well.
  engine::Log::SetEnabled(false);
  sim::Args args(argv + 1, argv + argc);
  if (sim::TakeFlag(args, "--verbose")) {
    engine::Log::SetEnabled(true);
    engine::Log::SetEchoLevel(engine::LogLevel::Info);
  }
  auto usage = [](const std::string& error) {
    if (!error.empty()) std::fprintf(stderr, "match3-sim: %s\n", error.c_str());
    std::fprintf(stderr, "usage: match3-sim <command> [--assets DIR] [--data-dir DIR] [--seed N] [--verbose] ...\ncommands:\n");
    for (auto& [name, c] : sim::Commands()) std::fprintf(stderr, "  %s\n", c.usage.c_str());
    return 2;
  };
  if (args.empty()) return usage("");
  if (!sim::Commands().count(args[0])) return usage("unknown command " + args[0]);
  if (!engineFlagsOk) return usage(error);
  std::string seed;
  // Taken only after args[0] was matched as a command, so --seed has to follow the name, as in
  // "play 1 --seed 7"; --verbose, removed earlier, may also come before it. Seeding precedes
  // cmd.run, so the command starts from that state.
  if (sim::HasFlag(args, "--seed")) {
    long long s;
    if (!sim::TakeOption(args, "--seed", seed) || !sim::ParseInt(seed, s)) return usage("--seed takes a whole number");
    engine::Random::InitState(static_cast<uint64_t>(s));
  }
  const sim::Command& cmd = sim::Commands().at(args[0]);
  args.erase(args.begin());
  try {
    return cmd.run(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "match3-sim: %s\n", e.what());
    return 1;
  }
}
