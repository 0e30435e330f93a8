/*
 * Sends each log line through Write, which may echo it to standard error, hands it to the sink and
 * then stores it in the capture. The switch and the echo level affect only the first of these.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine {
namespace {
struct LogState {
  bool enabled = true;
  LogLevel echo = LogLevel::Warning;
  std::vector<LogLine> lines;
  std::function<void(const LogLine&)> sink;
};
LogState& S() {
  static LogState s;
  return s;
}
constexpr size_t kMaxLines = 100000;  // a runaway loop must not eat the memory
}  // namespace

void Log::Info(std::string_view t) { Write(LogLevel::Info, t); }
void Log::Warning(std::string_view t) { Write(LogLevel::Warning, t); }
void Log::Error(std::string_view t) { Write(LogLevel::Error, t); }

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = S();
  LogLine line{level, std::string(text)};
  if (s.enabled && level >= s.echo) {
    // Indexed by LogLevel, so the order must match the enum.
    static const char* tags[] = {"", "warning: ", "error: "};
    std::fprintf(stderr, "%s%s\n", tags[static_cast<int>(level)], line.text.c_str());
  }
  // Runs before the line is stored, so a sink that reads Lines does not find it there yet.
  if (s.sink) s.sink(line);
  // At 100000 lines the oldest 50000 go at once, so the costly shift of the vector happens rarely.
  if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
  s.lines.push_back(std::move(line));
}

void Log::SetEnabled(bool on) { S().enabled = on; }
bool Log::Enabled() { return S().enabled; }
void Log::SetEchoLevel(LogLevel lowest) { S().echo = lowest; }
LogLevel Log::EchoLevel() { return S().echo; }
std::vector<LogLine> Log::Take() {
  std::vector<LogLine> out;
  out.swap(S().lines);
  return out;
}
const std::vector<LogLine>& Log::Lines() { return S().lines; }
void Log::Clear() { S().lines.clear(); }
bool Log::Contains(std::string_view fragment) {
  for (auto& l : S().lines)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}
void Log::SetSink(std::function<void(const LogLine&)> sink) { S().sink = std::move(sink); }

}  // namespace engine
