#pragma once
// The game's log. Lines always reach the capture (tests and the runner's `log` read it);
// standard error gets those at or above the echo level (warnings by default, everything when
// verbose) while the log is switched on.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // The device build switches the log off; captures keep working.
  static void SetEnabled(bool on);
  static bool Enabled();
  // The lowest level written to standard error: Warning by default, Info for --verbose.
  static void SetEchoLevel(LogLevel lowest);
  static LogLevel EchoLevel();

  // Every line written since the last Take (or since start-up), oldest first.
  static std::vector<LogLine> Take();
  static const std::vector<LogLine>& Lines();
  static void Clear();
  static bool Contains(std::string_view fragment);

  // Extra sink, for the runner.
  static void SetSink(std::function<void(const LogLine&)> sink);
};

}  // namespace engine
