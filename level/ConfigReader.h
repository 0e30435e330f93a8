#pragma once
// Reads level files: where a level's text is found, how a named section is cut out of a
// text, and the readers that turn a section into a number, a flag, a list or a matrix.
// Only CR LF is a line break; a lone CR or LF is an ordinary character to every reader.
// "Nothing" (an empty optional) stands for a missing text or section. A value that cannot
// be read throws LevelLoadError.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/LevelTypes.h"

namespace game {

class ConfigReader {
 public:
  using Text = std::optional<std::string>;

  static constexpr std::string_view configPath = "Levels/Screens/";
  static constexpr std::string_view testConfigPath = "Levels/TestScreens/";

  // The record manager's test-levels setting (useTestScreen); off without a record manager. A
  // source set here answers instead (tests, the runner's `level --test-screens`).
  static void SetUseTestScreenSource(std::function<bool()> source);
  static bool UseTestScreen();

  // "Levels/Screens/level_001_007" (or the test folder), "Levels/Screens/level_001_007.hide".
  static std::string LevelPath(int level);
  static std::string HidePath(int level);

  static Text ReadConfig(int level);
  static Text ReadHideConfig(int level);

  static Text ReadKey(const Text& text, std::string_view key);
  static bool ReadKeyBool(const Text& text, std::string_view key);
  // Unused by the game; kept for the level tools.
  static Text ReadKeyForce(const Text& text, std::string_view key);

  static std::optional<std::vector<int>> ParseMatrix(const Text& text);
  static std::optional<std::vector<int>> ParseIntMatrix(const Text& text, int rows, int columns);
  static std::optional<std::vector<std::string>> ParseMatrixString(const Text& text);
  static std::optional<std::vector<std::string>> ParseMatrixString(const Text& text, int rows, int columns);
  static std::optional<std::vector<std::string>> ParseMatrixStringV2(const Text& text);
  static std::optional<std::vector<std::vector<std::string>>> ParseMatrixStringV3(const Text& text, int columns);
  static std::optional<std::vector<std::vector<int>>> ParseMatrixIntV3(const Text& text, int columns);

  // Text helpers with the semantics the level format was written for.
  static std::string Trim(std::string_view s);
  static std::vector<std::string> Split(std::string_view s, std::string_view separator);
  static std::string Replace(std::string_view s, std::string_view from, std::string_view to);
  // A decimal integer with an optional sign and blanks or line breaks around it, within
  // 32 bits; throws LevelLoadError otherwise. `what` names the value in the message.
  static int ParseInt(std::string_view s, std::string_view what);
  static bool TryParseInt(std::string_view s, int& out);
  // A value for a log line: quoted, line breaks, control bytes and bytes that are not UTF-8
  // escaped, cut short.
  static std::string Quote(std::string_view s);
  // The file a level text was read from, for messages: the path on disk, or what supplied
  // the text in its place, else the resource path.
  static std::string SourceName(const std::string& path);
};

}  // namespace game
