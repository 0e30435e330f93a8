#pragma once
// The runner's commands register themselves here; main() picks one by its first word.
#include <optional>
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
bool HasFlag(const Args& args, const std::string& flag);
bool TakeFlag(Args& args, const std::string& flag);                        // --flag
bool TakeOption(Args& args, const std::string& flag, std::string& value);  // --flag VALUE
bool ParseInt(const std::string& text, long long& out);
// The message (and the command's usage, when given) on standard error; status 2.
int UsageError(const std::string& message, const std::string& usage = "");
// After a command has taken its options: a usage error for the first word left, else -1.
int RefuseUnknown(const Args& args, const std::string& usage);
// The level number a command takes, once its options are out of `args`: -1 when it is there
// and nothing else is left, else the status of the usage error it printed.
int TakeLevelNumber(Args& args, const std::string& usage, int& level);
// The commands that write the player's files lock the data folder, as the game does; the
// read-only ones do not, so they work beside a running game. False after saying why.
bool PrepareDataFolder();
// False, after naming the true cause, when the asset folder is missing.
bool PrepareAssets();
// A file named on the command line, or none after saying why ("is a folder, not <what>").
std::optional<std::string> ReadInput(const std::string& path, const char* what);

struct Registrar {
  explicit Registrar(Command c) { RegisterCommand(std::move(c)); }
};

}  // namespace sim
