#pragma once
// The runner's scripts: one command a line, from a file or standard input. The commands that
// `play` and `run` share (wait, key, click, log) are read here; each command adds its own.
#include <functional>
#include <string>
#include <vector>

namespace game {
class PlayHarness;
}

namespace sim {

using Words = std::vector<std::string>;

// A command's own lines (the words, and the whole line): -1 to go on, 0 or more to end the run
// with that status, -2 when the word is not one of its commands.
using ExtraCommands = std::function<int(const Words& words, const std::string& raw, size_t lineNo)>;

// The commands on the board of the play scene (settle, swap, tap, board, state) and the host
// app's (host, calls): -1 when done, 2 for a usage error, -2 when the line is none of them.
int PlayLine(game::PlayHarness& h, const Words& words, const std::string& raw, size_t lineNo);

// Runs the script (standard input when `scriptText` is null); the exit status.
int RunScript(const std::string* scriptText, const ExtraCommands& extra);

// A bad line: its message on standard error, status 2.
int BadLine(size_t lineNo, const std::string& message);
bool ParseSeconds(const std::string& text, float& out);  // 0 to 3600
bool ParseIndex(const std::string& text, int& out);

}  // namespace sim
