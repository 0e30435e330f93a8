#pragma once
// The host app's side in the runner: `--device` binds a recording host that plays the device,
// `host <callback> <text>` answers as the host app would, and `calls` prints what the game
// asked of the host since the last `calls`.
#include <string>
#include <vector>

#include "tools/sim/SimCommand.h"

namespace sim {

// Takes --device from the arguments; true when it was there.
bool TakeDevice(Args& args);
// Binds the recording host (again after an engine reset). A video is always ready on it.
void BindDevice();
// Runs `host` and `calls`: -1 when done, 2 for a usage error, -2 when the line is neither.
// `raw` is the whole line: the callback's text is the rest of it after the name.
int RunHostCommand(const std::vector<std::string>& words, const std::string& raw, size_t lineNo);

}  // namespace sim
