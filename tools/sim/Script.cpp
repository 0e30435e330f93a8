/*
 * Reads a script one line at a time and turns each line into engine calls or calls on a play
 * harness. RunScript splits a line into words and offers it to the caller's handler first; an
 * answer of -2 passes the line on to SharedLine, the last in the chain. PlayLine follows the same
 * return codes, so a handler can hand its lines to it. Answers go to standard output and
 * complaints to standard error.
 */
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
#include "engine/UI.h"
#include "engine/Scene.h"
#include "tools/sim/HostCommands.h"
#include "tools/sim/SimCommand.h"
#include "ui/Components.h"

namespace sim {

int BadLine(size_t lineNo, const std::string& message) {
  std::fprintf(stderr, "match3-sim: line %zu: %s\n", lineNo, message.c_str());
  return 2;
}

// The whole text has to be a number: for "1.5s" the scan stops at the "s" and the text is refused.
// `out` is written on success and otherwise keeps what it held.
bool ParseSeconds(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // Written as !(v >= 0) so that a NaN, which strtod reads from "nan", is refused along with
  // negative numbers; "inf" falls to the upper bound.
  if (!end || *end != '\0' || !(v >= 0) || v > 3600) return false;
  out = static_cast<float>(v);
  return true;
}

bool ParseIndex(const std::string& text, int& out) {
  long long v = 0;
  // The range is tested before the cast, so 3000000000 is refused instead of changing value.
  // Nothing here compares the index with the board's size.
  if (!ParseInt(text, v) || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

namespace {

// A bare name is the first active object of that name in scene order; a list it sits in is
// scrolled first, as a player would, so that its cell can be pressed.
bool ClickNamed(const std::string& name) {
  engine::GameObject* go = engine::GameObject::Find(name);
  if (!go) return false;
  // The walk goes up through every ancestor, so with nested lists the innermost scrolls first and
  // the outer ones after it.
  for (engine::Transform* t = go->transform->parent(); t; t = t->parent())
    if (auto* scroll = t->gameObject->GetComponent<engine::ScrollRect>())
      if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform)) scroll->ScrollIntoView(rt);
  return engine::EventSystem::ClickObject(go);
}

// The rest of the line after its first word, without the spaces around it.
std::string Rest(const std::string& raw) {
  size_t a = raw.find_first_not_of(" \t");
  // On a blank line `a` is already npos, and a search from there finds nothing, so the test below
  // covers that case too. "click  Play Button " yields "Play Button": names may hold spaces
  // although the words are split at them.
  a = raw.find_first_of(" \t", a);
  if (a == std::string::npos) return "";
  a = raw.find_first_not_of(" \t", a);
  if (a == std::string::npos) return "";
  size_t b = raw.find_last_not_of(" \t");
  return raw.substr(a, b - a + 1);
}

// Gives -1 or 2 but not -2: no reader comes after this one, so an unknown word is an error here.
int SharedLine(const Words& w, const std::string& raw, size_t lineNo) {
  const std::string& cmd = w[0];
  if (cmd == "wait") {
    float s = 0;
    if (w.size() != 2 || !ParseSeconds(w[1], s)) return BadLine(lineNo, "usage: wait <seconds>, at most 3600");
    if (s > 0) engine::Engine::Advance(s);
  } else if (cmd == "key") {
    if (w.size() != 2 || !game::PlayHarness::Key(w[1])) return BadLine(lineNo, "usage: key <escape|r|up|space>");
  } else if (cmd == "click") {
    const std::string target = Rest(raw);
    if (target.empty()) return BadLine(lineNo, "usage: click <object path or name>");
    const bool clicked = target.find('/') == std::string::npos ? ClickNamed(target) : engine::EventSystem::ClickButton(target);
    // A miss is reported but does not stop the script, unlike a usage error.
    if (!clicked) std::fprintf(stderr, "match3-sim: line %zu: nothing to click at %s\n", lineNo, target.c_str());
  } else if (cmd == "scene") {
    if (w.size() != 1) return BadLine(lineNo, "usage: scene");
    // The ordered type keeps the keys in the order they are set here.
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

int PlayLine(game::PlayHarness& h, const Words& w, const std::string& raw, size_t lineNo) {
  const std::string& cmd = w[0];
  // Any answer but -2 is final, so a host command wins over a board command of the same name.
  if (int rc = RunHostCommand(w, raw, lineNo); rc != -2) return rc;
  if (cmd == "settle") {
    float s = 30;
    if (w.size() > 2 || (w.size() == 2 && !ParseSeconds(w[1], s)))
      return BadLine(lineNo, "usage: settle [max_seconds], at most 3600");
    const auto took = h.Settle(s);
    // A won or failed level never goes back to waiting for a swap: say so, or a script
    // could not tell a finished level from a hang.
    if (h.Ended()) std::printf("ended %s\n", h.StateName().c_str());
    else if (took) std::printf("settled %.2f\n", *took);
    else std::printf("busy\n");
  } else if (cmd == "swap") {
    int r = 0, c = 0;
    game::SwapDir d;
    // The word count is tested first, which keeps w[1] to w[3] in range.
    if (w.size() != 4 || !ParseIndex(w[1], r) || !ParseIndex(w[2], c) || !game::ParseSwapDir(w[3], d))
      return BadLine(lineNo, "usage: swap <row> <col> <up|down|left|right>");
    h.Swap(r, c, d);
  } else if (cmd == "tap") {
    int r = 0, c = 0;
    if (w.size() != 3 || !ParseIndex(w[1], r) || !ParseIndex(w[2], c)) return BadLine(lineNo, "usage: tap <row> <col>");
    h.Tap(r, c);
  } else if (cmd == "board") {
    if (w.size() != 1) return BadLine(lineNo, "usage: board");
    std::printf("%s\n", h.BoardJson().dump().c_str());
  } else if (cmd == "state") {
    if (w.size() != 1) return BadLine(lineNo, "usage: state");
    std::printf("%s\n", h.StateJson().dump().c_str());
  } else {
    return -2;
  }
  return -1;
}

int RunScript(const std::string* scriptText, const ExtraCommands& extra) {
  std::istringstream fromScript(scriptText ? *scriptText : std::string());
  std::istream& in = scriptText ? static_cast<std::istream&>(fromScript) : std::cin;
  size_t lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    // Splitting into words would drop the carriage return, but handlers also get the raw line, and
    // Rest trims just spaces and tabs: a click target would end in it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    Words w;
    for (std::string t; words >> t;) w.push_back(t);
    // Past this point there is at least one word, which the readers rely on when they take w[0].
    if (w.empty() || w[0][0] == '#') continue;
    // An empty handler tests false, and the line goes straight to the shared commands.
    int rc = extra ? extra(w, line, lineNo) : -2;
    if (rc == -2) rc = SharedLine(w, line, lineNo);
    // Flushed before the next line is read, so that whoever drives the script through a pipe sees
    // each answer in time.
    std::fflush(stdout);
    if (rc >= 0) return rc;
  }
  return 0;
}

}  // namespace sim
