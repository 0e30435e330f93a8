/*
 * Finds a level's text by its number, cuts out sections framed by a repeated [key] tag, and turns
 * a section into a flag, a list or rows. Text flows from ReadConfig through ReadKey into one of
 * the matrix readers, which lean on Trim, Split and Replace. An absent text or section passes down
 * that chain as an empty optional, while values that cannot be accepted throw LevelLoadError. The
 * state kept here is the optional test-screen source, which LevelPath asks through UseTestScreen
 * on each call.
 */
#include "level/ConfigReader.h"

#include <climits>

#include "core/GameDataManager.h"
#include "engine/Resources.h"

namespace game {
namespace {

constexpr std::string_view kCrLf = "\r\n";

std::function<bool()>& TestScreenSource() {
  static std::function<bool()> source;
  return source;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Padded3(int level) {
  std::string n = std::to_string(level);
  if (n.size() < 3) n.insert(0, 3 - n.size(), '0');
  return n;
}

ConfigReader::Text LoadText(const std::string& path) {
  // Asked first so that an absent optional file leaves no "not found" line in the log.
  if (!engine::Resources::Exists(typeid(engine::TextAsset), path)) return std::nullopt;
  auto asset = engine::Resources::Load<engine::TextAsset>(path);
  if (!asset) return std::nullopt;
  return asset->text;
}

// An empty text counts as missing too, so the empty section "[key][key]" gives nothing rather than
// an empty matrix. A text of blanks alone is not missing and is still parsed.
bool Missing(const ConfigReader::Text& t) { return !t || t->empty(); }

// The last occurrence at or after `first`. A forward walk: a backward search compares at
// every position, and level texts are full of "[".
size_t LastOf(std::string_view s, std::string_view tag, size_t first) {
  // Starting from first makes the result equal first when the tag does not occur again; callers
  // compare the two to tell a lone tag from a pair.
  size_t last = first;
  for (size_t p = s.find(tag, first + 1); p != std::string_view::npos; p = s.find(tag, p + 1)) last = p;
  return last;
}

}  // namespace

void ConfigReader::SetUseTestScreenSource(std::function<bool()> source) { TestScreenSource() = std::move(source); }
bool ConfigReader::UseTestScreen() {
  // Asked anew on each call, so the folder can change between two paths; setting an empty function
  // hands the decision back to the record manager.
  if (TestScreenSource()) return TestScreenSource()();
  GameDataManager* record = GameDataManager::Instance();
  return record && record->useTestScreen;
}

std::string ConfigReader::LevelPath(int level) {
  return std::string(UseTestScreen() ? testConfigPath : configPath) + "level_001_" + Padded3(level);
}
std::string ConfigReader::HidePath(int level) {
  // The hidden layers always come from the shipped folder, also with test levels on.
  return std::string(configPath) + "level_001_" + Padded3(level) + ".hide";
}

ConfigReader::Text ConfigReader::ReadConfig(int level) { return LoadText(LevelPath(level)); }
ConfigReader::Text ConfigReader::ReadHideConfig(int level) { return LoadText(HidePath(level)); }

// Returns the untrimmed text between the first [key] and the next one, or nothing when the tag is
// absent or has no partner. When [-key] comes first, the first [key] is taken as the end of the
// disabled part: in "[-map]1[map][map]2[map]" the search restarts behind the first [map] and
// returns "2".
ConfigReader::Text ConfigReader::ReadKey(const Text& text, std::string_view key) {
  if (Missing(text)) return std::nullopt;
  const std::string tag = "[" + std::string(key) + "]";
  const std::string disabled = "[-" + std::string(key) + "]";
  std::string_view scope = *text;
  size_t a = scope.find(tag);
  if (a == std::string_view::npos) return std::nullopt;
  size_t z = LastOf(scope, tag, a);
  size_t d = scope.find(disabled);
  // A section disabled by its opening tag only ("[-map] ... [map]") borrows the next tag as
  // its closing one; skip past it so that a live section after it is found.
  if (d != std::string_view::npos && d < a && a != z) {
    // From here a, b and start are offsets into the shortened view and must not be mixed with z or
    // d, which belong to the full text.
    scope = scope.substr(a + tag.size());
    a = scope.find(tag);
    if (a == std::string_view::npos) return std::nullopt;
  }
  size_t b = scope.find(tag, a + tag.size());
  if (b == std::string_view::npos) return std::nullopt;
  size_t start = a + tag.size();
  return std::string(scope.substr(start, b - start));
}

// Only the exact text "true" gives true; it is not trimmed, so "[k] true[k]" is false. Unlike in
// ReadKey, a [-key] anywhere switches the flag off, a lone tag throws, and the value runs to the
// last tag, so a third tag in between becomes part of the value and makes it false.
bool ConfigReader::ReadKeyBool(const Text& text, std::string_view key) {
  if (Missing(text)) return false;
  const std::string tag = "[" + std::string(key) + "]";
  if (text->find("[-" + std::string(key) + "]") != std::string::npos) return false;
  size_t a = text->find(tag);
  if (a == std::string::npos) return false;
  size_t z = LastOf(*text, tag, a);
  if (a == z) throw LevelLoadError("flag " + tag + " is not closed");
  size_t start = a + tag.size();
  return std::string_view(*text).substr(start, z - start) == "true";
}

// Cuts like ReadKey but without the skip: a [-key] at any position, even after a live section,
// gives nothing.
ConfigReader::Text ConfigReader::ReadKeyForce(const Text& text, std::string_view key) {
  if (Missing(text)) return std::nullopt;
  if (text->find("[-" + std::string(key) + "]") != std::string::npos) return std::nullopt;
  const std::string tag = "[" + std::string(key) + "]";
  size_t a = text->find(tag);
  if (a == std::string::npos) return std::nullopt;
  size_t b = text->find(tag, a + tag.size());
  if (b == std::string::npos) return std::nullopt;
  return text->substr(a + tag.size(), b - a - tag.size());
}

// Gives one value per character and drops the row ends, so the result carries no width. Spaces and
// "]" take no cell, while a letter, a tab or a lone CR becomes 0: "1 2\r\nx]3" gives 1, 2, 0, 3.
std::optional<std::vector<int>> ConfigReader::ParseMatrix(const Text& text) {
  if (Missing(text)) return std::nullopt;
  const std::string s = Replace(Trim(*text), kCrLf, "");
  std::vector<int> out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == ' ' || c == ']') continue;
    if (IsDigit(c)) {
      out.push_back(c - '0');
    } else if (c == '+' || c == '-' || c == '.' || c == '\n') {
      // These pass the numeric test of the one-digit reader and then fail to parse.
      throw LevelLoadError(c == '\n' ? std::string("a lone line feed in a digit layer")
                                     : "character '" + std::string(1, c) + "' in a digit layer");
    } else {
      out.push_back(0);
    }
  }
  return out;
}

// Reads by position, so a space holds a column and becomes 0. The result has exactly rows *
// columns values when both are positive: for 3 rows of 2, "12\r\n3" gets "00" on top and its short
// line filled, giving 0, 0, 1, 2, 3, 0.
std::optional<std::vector<int>> ConfigReader::ParseIntMatrix(const Text& text, int rows, int columns) {
  if (Missing(text)) return std::nullopt;
  std::vector<std::string> lines = Split(Trim(*text), kCrLf);
  // Fitted from the top: extra leading lines go, missing ones come in as zeros.
  size_t want = rows > 0 ? static_cast<size_t>(rows) : 0;
  if (lines.size() > want) lines.erase(lines.begin(), lines.begin() + static_cast<long>(lines.size() - want));
  while (lines.size() < want) lines.insert(lines.begin(), std::string(static_cast<size_t>(columns > 0 ? columns : 0), '0'));
  std::vector<int> out;
  out.reserve(want * static_cast<size_t>(columns > 0 ? columns : 0));
  for (auto& line : lines)
    for (int k = 0; k < columns; ++k) {
      char c = static_cast<size_t>(k) < line.size() ? line[static_cast<size_t>(k)] : '0';
      out.push_back(IsDigit(c) ? c - '0' : 0);
    }
  return out;
}

// Splits into single characters, not tokens: "12,a" gives "1", "2", "a".
std::optional<std::vector<std::string>> ConfigReader::ParseMatrixString(const Text& text) {
  if (Missing(text)) return std::nullopt;
  const std::string s = Trim(Replace(Trim(*text), kCrLf, ","));
  std::vector<std::string> out;
  out.reserve(s.size());
  for (char c : s)
    if (c != ',' && c != ' ' && c != '\t') out.emplace_back(1, c);
  return out;
}

// Keeps the last lines as ParseIntMatrix does but adds none, so a text with fewer lines gives a
// shorter result. Tokens past columns are ignored, which lets a row end in a comma.
std::optional<std::vector<std::string>> ConfigReader::ParseMatrixString(const Text& text, int rows, int columns) {
  if (Missing(text)) return std::nullopt;
  std::vector<std::string> lines = Split(Trim(*text), kCrLf);
  size_t want = rows > 0 ? static_cast<size_t>(rows) : 0;
  if (lines.size() > want) lines.erase(lines.begin(), lines.begin() + static_cast<long>(lines.size() - want));
  std::vector<std::string> out;
  for (auto& line : lines) {
    std::vector<std::string> tokens = Split(line, ",");
    if (tokens.size() < static_cast<size_t>(columns))
      throw LevelLoadError("row " + Quote(line) + " has fewer than " + std::to_string(columns) + " entries");
    for (int k = 0; k < columns; ++k) out.push_back(std::move(tokens[static_cast<size_t>(k)]));
  }
  return out;
}

// Empty tokens are kept: "1,2,\r\n3" becomes "1,2,,3" and gives four entries, the third one empty.
std::optional<std::vector<std::string>> ConfigReader::ParseMatrixStringV2(const Text& text) {
  if (Missing(text)) return std::nullopt;
  return Split(Replace(Trim(*text), kCrLf, ","), ",");
}

// Gives one row per line of text, each exactly columns wide and filled up with "0". With 3
// columns, both "5,6," and "56" give "5", "6", "0".
std::optional<std::vector<std::vector<std::string>>> ConfigReader::ParseMatrixStringV3(const Text& text, int columns) {
  if (Missing(text)) return std::nullopt;
  std::vector<std::vector<std::string>> out;
  for (auto& line : Split(Trim(*text), kCrLf)) {
    std::vector<std::string> row(static_cast<size_t>(columns > 0 ? columns : 0), "0");
    if (line.find(',') != std::string::npos) {
      // Rows are written with a trailing comma, so the token after the last comma is never used.
      std::vector<std::string> tokens = Split(line, ",");
      // The last token is left out even when no comma follows it, so "5,6" fills only the first
      // cell.
      for (size_t k = 0; k + 1 < tokens.size() && k < row.size(); ++k) row[k] = std::move(tokens[k]);
    } else {
      for (size_t k = 0; k < line.size() && k < row.size(); ++k) row[k] = std::string(1, line[k]);
    }
    out.push_back(std::move(row));
  }
  return out;
}

// A line without a comma leaves its row all zeros, because its single token is also the last. An
// empty or non-numeric token within the width throws, while tokens past columns are not parsed.
std::optional<std::vector<std::vector<int>>> ConfigReader::ParseMatrixIntV3(const Text& text, int columns) {
  if (Missing(text)) return std::nullopt;
  std::vector<std::vector<int>> out;
  for (auto& line : Split(Trim(*text), kCrLf)) {
    std::vector<int> row(static_cast<size_t>(columns > 0 ? columns : 0), 0);
    std::vector<std::string> tokens = Split(line, ",");
    for (size_t k = 0; k + 1 < tokens.size() && k < row.size(); ++k) row[k] = ParseInt(tokens[k], "matrix value");
    out.push_back(std::move(row));
  }
  return out;
}

std::string ConfigReader::Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

// Gives at least one entry: an empty input yields one empty string, and a separator at the end
// yields an empty last entry. The separator must not be empty, since start advances by its length.
std::vector<std::string> ConfigReader::Split(std::string_view s, std::string_view separator) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t p = s.find(separator, start);
    if (p == std::string_view::npos) {
      out.emplace_back(s.substr(start));
      return out;
    }
    out.emplace_back(s.substr(start, p - start));
    start = p + separator.size();
  }
}

// Inserted text is not searched again, so the replacement may contain the text it replaces. As in
// Split, the searched text must not be empty.
std::string ConfigReader::Replace(std::string_view s, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(s.size());
  size_t start = 0;
  while (true) {
    size_t p = s.find(from, start);
    if (p == std::string_view::npos) {
      out.append(s.substr(start));
      return out;
    }
    out.append(s.substr(start, p - start));
    out.append(to);
    start = p + from.size();
  }
}

// Leaves out untouched on failure. Blanks may stand only around the number, so "+ 5" fails, as
// does a sign alone.
bool ConfigReader::TryParseInt(std::string_view s, int& out) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  bool negative = false;
  if (b < e && (s[b] == '+' || s[b] == '-')) {
    negative = s[b] == '-';
    ++b;
  }
  if (b == e) return false;
  long long v = 0;
  for (size_t i = b; i < e; ++i) {
    if (!IsDigit(s[i])) return false;
    v = v * 10 + (s[i] - '0');
    // Tested after each digit, so v cannot overflow however long the input is. The bound lets
    // 2147483648 through because "-2147483648" is valid; the range test after the sign is applied
    // rejects the positive one.
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v > INT_MAX || v < INT_MIN) return false;
  out = static_cast<int>(v);
  return true;
}

int ConfigReader::ParseInt(std::string_view s, std::string_view what) {
  int v = 0;
  if (!TryParseInt(s, v)) throw LevelLoadError(std::string(what) + " " + Quote(s) + " is not an integer");
  return v;
}

namespace {
// The length of the UTF-8 sequence that starts at s[i], or 0 when the bytes there are not one.
size_t Utf8Length(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  // 0xC0, 0xC1, bytes above 0xF4 and stray continuation bytes cannot start a sequence and give 0.
  size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  // No overlong forms, no surrogates, nothing past U+10FFFF.
  if ((c == 0xE0 && b(i + 1) < 0xA0) || (c == 0xED && b(i + 1) > 0x9F) || (c == 0xF0 && b(i + 1) < 0x90) ||
      (c == 0xF4 && b(i + 1) > 0x8F))
    return 0;
  return n;
}
}  // namespace

// The limit counts characters, not bytes: a UTF-8 sequence or an escape such as \xff uses one of
// the 40 and is not cut in half. The index moves inside the loop, by n or by 1, while the continue
// still runs ++shown.
std::string ConfigReader::Quote(std::string_view s) {
  constexpr size_t kMax = 40;  // characters shown
  static const char* hex = "0123456789abcdef";
  std::string out = "\"";
  size_t shown = 0, i = 0;
  for (; i < s.size() && shown < kMax; ++shown) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      // Text that is UTF-8 is shown as it is; any other byte escaped, so the log stays text.
      if (size_t n = Utf8Length(s, i)) {
        out.append(s.substr(i, n));
        i += n;
        continue;
      }
    }
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c >= 0x7f) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else out += static_cast<char>(c);
    ++i;
  }
  if (i < s.size()) out += "...";
  return out + "\"";
}

std::string ConfigReader::SourceName(const std::string& path) {
  if (auto asset = engine::Resources::Load<engine::TextAsset>(path); asset && !asset->source.empty()) return asset->source;
  return path;
}

}  // namespace game
