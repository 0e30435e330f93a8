#pragma once
// The runner's commands register themselves here; main() picks one by its first word.
#include <string>
#include <vector>

namespace sim {

using Args = std::vector<std::string>;

struct Command {
  std::string name;
  std::string usage;
  int (*run)(const Args& args);  // exit status: 0 ok, 1 failure, 2 usage error
};

void RegisterCommand(Command c);

// Helpers shared by the commands.
bool TakeFlag(Args& args, const std::string& flag);                        // --flag
bool TakeOption(Args& args, const std::string& flag, std::string& value);  // --flag VALUE
bool ParseInt(const std::string& text, long long& out);
int UsageError(const std::string& message);

struct Registrar {
  explicit Registrar(Command c) { RegisterCommand(std::move(c)); }
};

}  // namespace sim
