#include "tools/sim/Script.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "board/PlayHarness.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "tools/sim/SimCommand.h"
#include "ui/Components.h"

namespace sim {

int BadLine(size_t lineNo, const std::string& message) {
  std::fprintf(stderr, "match3-sim: line %zu: %s\n", lineNo, message.c_str());
  return 2;
}

bool ParseSeconds(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (!end || *end != '\0' || !(v >= 0) || v > 3600) return false;
  out = static_cast<float>(v);
  return true;
}

bool ParseIndex(const std::string& text, int& out) {
  long long v = 0;
  if (!ParseInt(text, v) || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

namespace {
int SharedLine(const Words& w, size_t lineNo) {
  const std::string& cmd = w[0];
  if (cmd == "wait") {
    float s = 0;
    if (w.size() != 2 || !ParseSeconds(w[1], s)) return BadLine(lineNo, "usage: wait <seconds>, at most 3600");
    if (s > 0) engine::Engine::Advance(s);
  } else if (cmd == "key") {
    if (w.size() != 2 || !game::PlayHarness::Key(w[1])) return BadLine(lineNo, "usage: key <escape|r|up|space>");
  } else if (cmd == "click") {
    if (w.size() != 2) return BadLine(lineNo, "usage: click <object path>");
    if (!engine::EventSystem::ClickButton(w[1]))
      std::fprintf(stderr, "match3-sim: line %zu: nothing to click at %s\n", lineNo, w[1].c_str());
  } else if (cmd == "scene") {
    if (w.size() != 1) return BadLine(lineNo, "usage: scene");
    nlohmann::ordered_json o;
    o["scene"] = engine::SceneManager::activeSceneName();
    o["panels"] = game::OpenPanelTypeNames();
    o["shown"] = game::ShownInLevelPanels();
    std::printf("%s\n", o.dump().c_str());
  } else if (cmd == "log") {
    if (w.size() != 1) return BadLine(lineNo, "usage: log");
    for (auto& line : engine::Log::Take()) std::printf("%s\n", line.text.c_str());
  } else {
    return BadLine(lineNo, "unknown command: " + cmd);
  }
  return -1;
}
}  // namespace

int RunScript(const std::string* scriptText, const ExtraCommands& extra) {
  std::istringstream fromScript(scriptText ? *scriptText : std::string());
  std::istream& in = scriptText ? static_cast<std::istream&>(fromScript) : std::cin;
  size_t lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    Words w;
    for (std::string t; words >> t;) w.push_back(t);
    if (w.empty() || w[0][0] == '#') continue;
    int rc = extra ? extra(w, line, lineNo) : -2;
    if (rc == -2) rc = SharedLine(w, lineNo);
    std::fflush(stdout);
    if (rc >= 0) return rc;
  }
  return 0;
}

}  // namespace sim
