/*
 * Lets a script stand in for the host app: a single recorder is bound to the host bridge, one
 * command prints the calls it holds and another sends a callback into the game. A cursor kept
 * beside the recorder tells which calls were printed already. Until BindDevice has run there is no
 * recorder, and the printing command does nothing.
 */
#include "tools/sim/HostCommands.h"

#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/HostBridge.h"
#include "platform/AndroidSDKManager.h"

namespace sim {
namespace {
std::shared_ptr<engine::RecordingHost>& Device() {
  static std::shared_ptr<engine::RecordingHost> host;
  return host;
}
size_t& Printed() {
  static size_t n = 0;
  return n;
}

nlohmann::ordered_json ArgJson(const engine::HostArg& a) {
  if (a.isText()) return a.text();
  if (a.isInt()) return a.integer();
  return a.flag();
}

// What follows the first `skip` words of the line, less the one space after them.
std::string RestOf(const std::string& raw, int skip) {
  // After each pass p is the blank behind a word. For "host onX  hi" the second pass stops at the
  // first of the two blanks, so the result is " hi"; a line that ends with the name gives "".
  size_t p = 0;
  for (int i = 0; i < skip; ++i) {
    p = raw.find_first_not_of(" \t", p);
    p = raw.find_first_of(" \t", p);
    if (p == std::string::npos) return "";
  }
  return raw.substr(p + 1);
}
}  // namespace

bool TakeDevice(Args& args) { return TakeFlag(args, "--device"); }

void BindDevice() {
  // A second call binds the same recorder again, which keeps the Printed index valid for its list.
  if (!Device()) {
    Device() = std::make_shared<engine::RecordingHost>();
    Device()->SetAnswer("HasVideo", true);
  }
  engine::HostBridge::Bind(Device());
}

int RunHostCommand(const std::vector<std::string>& w, const std::string& raw, size_t lineNo) {
  if (w[0] == "calls") {
    if (w.size() != 1) {
      std::fprintf(stderr, "match3-sim: line %zu: usage: calls\n", lineNo);
      return 2;
    }
    if (!Device()) return -1;
    const auto& calls = Device()->calls();
    for (size_t i = Printed(); i < calls.size(); ++i) {
      const auto& c = calls[i];
      nlohmann::ordered_json line;
      line["call"] = c.kind == engine::RecordingHost::Kind::Static ? c.className + "." + c.method : c.method;
      line["args"] = nlohmann::ordered_json::array();
      for (const auto& a : c.args) line["args"].push_back(ArgJson(a));
      std::printf("%s\n", line.dump().c_str());
    }
    Printed() = calls.size();
    return -1;
  }
  if (w[0] == "host") {
    if (w.size() < 2) {
      std::fprintf(stderr, "match3-sim: line %zu: usage: host <callback name> [text]\n", lineNo);
      return 2;
    }
    game::AndroidSDKManager::Instance();  // the callbacks' object, as on the device
    // An unknown callback is only reported; the result is still -1, not a usage error.
    if (!engine::HostBridge::SendCallback("AndroidSDKManager", w[1], RestOf(raw, 2)))
      std::fprintf(stderr, "match3-sim: line %zu: the game has no callback %s\n", lineNo, w[1].c_str());
    return -1;
  }
  return -2;
}

}  // namespace sim
