// match3-sim <command> [arguments]: drives the game headless for tests and support.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "tools/sim/SimCommand.h"
#include "ui/Components.h"

namespace sim {
namespace {
std::map<std::string, Command>& Commands() {
  static std::map<std::string, Command> c;
  return c;
}
}  // namespace

void RegisterCommand(Command c) { Commands()[c.name] = std::move(c); }

bool TakeFlag(Args& args, const std::string& flag) {
  for (auto it = args.begin(); it != args.end(); ++it)
    if (*it == flag) {
      args.erase(it);
      return true;
    }
  return false;
}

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

bool ParseInt(const std::string& text, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "match3-sim: %s\n", message.c_str());
  return 2;
}

}  // namespace sim

int main(int argc, char** argv) {
  engine::Application::ParseCommandLine(argc, argv);
  game::RegisterGameComponents();
  // The runner prints only what a command asks for; log lines go to the capture.
  engine::Log::SetEnabled(false);
  sim::Args args(argv + 1, argv + argc);
  if (args.empty() || !sim::Commands().count(args[0])) {
    std::fprintf(stderr, "usage: match3-sim <command> [--assets DIR] [--data-dir DIR] [--seed N] ...\ncommands:\n");
    for (auto& [name, c] : sim::Commands()) std::fprintf(stderr, "  %s\n", c.usage.c_str());
    return 2;
  }
  std::string seed;
  if (sim::TakeOption(args, "--seed", seed)) {
    long long s;
    if (!sim::ParseInt(seed, s)) return sim::UsageError("--seed takes a whole number");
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
