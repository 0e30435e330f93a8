/*
 * Turns text with inline tags into lines of styled spans, and can tell whether a text has any tag
 * that applies. Both jobs use one tag reader, which updates the running style and returns the
 * tag's length. What it refuses stays in the text as ordinary characters. A line break starts a
 * new line but does not reset the style.
 */
#include "engine/sdl/RichText.h"

#include <cctype>
#include <cstdlib>

namespace engine::sdl {
namespace {

// Accepts # with six or eight hex digits, or a lower-case name. Without the last pair alpha is 1:
// "#FF0000" gives 1, 0, 0, 1. On failure out is unchanged.
bool ParseColour(const std::string& v, Color& out) {
  static const struct {
    const char* name;
    Color c;
  } names[] = {{"red", {1, 0, 0, 1}},     {"green", {0, 0.5f, 0, 1}}, {"blue", {0, 0, 1, 1}},
               {"white", {1, 1, 1, 1}},   {"black", {0, 0, 0, 1}},    {"yellow", {1, 0.92f, 0.016f, 1}},
               {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},
               {"magenta", {1, 0, 1, 1}}};
  if (!v.empty() && v[0] == '#') {
    if (v.size() != 7 && v.size() != 9) return false;
    // Checked first because strtol would accept signs and spaces and stop quietly at a bad digit.
    for (size_t i = 1; i < v.size(); ++i)
      if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
    auto byte = [&](size_t at) { return std::strtol(v.substr(at, 2).c_str(), nullptr, 16) / 255.0f; };
    out = {byte(1), byte(3), byte(5), v.size() == 9 ? byte(7) : 1.0f};
    return true;
  }
  for (auto& n : names)
    if (v == n.name) {
      out = n.c;
      return true;
    }
  return false;
}

// Counts and stacks let tags nest: closing an inner colour brings the outer one back.
struct Style {
  int bold = 0, italic = 0;
  std::vector<Color> colours;
  std::vector<int> sizes;
};

// Applies the tag at text[at] (which is '<') when it is one; returns its length, or 0.
size_t ApplyTag(const std::string& text, size_t at, Style& st) {
  size_t end = text.find('>', at);
  if (end == std::string::npos) return 0;
  std::string tag = text.substr(at + 1, end - at - 1);
  size_t len = end - at + 1;
  if (tag == "b") return ++st.bold, len;
  if (tag == "i") return ++st.italic, len;
  // A closing tag with nothing open is refused and so shows as text. The kinds are tracked
  // separately, so they may close in any order.
  if (tag == "/b") return st.bold > 0 ? (--st.bold, len) : 0;
  if (tag == "/i") return st.italic > 0 ? (--st.italic, len) : 0;
  if (tag == "/color") {
    if (st.colours.empty()) return 0;
    st.colours.pop_back();
    return len;
  }
  if (tag == "/size") {
    if (st.sizes.empty()) return 0;
    st.sizes.pop_back();
    return len;
  }
  if (tag.rfind("color=", 0) == 0) {
    Color c;
    std::string v = tag.substr(6);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (!ParseColour(v, c)) return 0;
    st.colours.push_back(c);
    return len;
  }
  if (tag.rfind("size=", 0) == 0) {
    std::string v = tag.substr(5);
    char* e = nullptr;
    long n = std::strtol(v.c_str(), &e, 10);
    // The whole value must be a number from 1 to 500; "12px" fails because parsing stops at the p.
    if (v.empty() || *e != '\0' || n < 1 || n > 500) return 0;
    st.sizes.push_back(static_cast<int>(n));
    return len;
  }
  return 0;
}

}  // namespace

std::vector<std::vector<TextSpan>> ParseRichText(const std::string& text) {
  std::vector<std::vector<TextSpan>> lines(1);
  Style st;
  // Returns the span for the next character, adding one only when the style differs from the last
  // span's. So "a<b>b</b>c" gives three spans, while an empty "<b></b>" adds none. Size 0 means
  // that no size tag is open.
  auto current = [&]() -> TextSpan& {
    auto& line = lines.back();
    TextSpan want;
    want.bold = st.bold > 0;
    want.italic = st.italic > 0;
    want.coloured = !st.colours.empty();
    if (want.coloured) want.color = st.colours.back();
    want.size = st.sizes.empty() ? 0 : st.sizes.back();
    if (line.empty() || line.back().bold != want.bold || line.back().italic != want.italic ||
        line.back().coloured != want.coloured || !(line.back().color == want.color) || line.back().size != want.size)
      line.push_back(want);
    return line.back();
  };
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '\n') {
      lines.emplace_back();
      ++i;
      continue;
    }
    if (text[i] == '<') {
      if (size_t n = ApplyTag(text, i, st)) {
        i += n;
        continue;
      }
    }
    current().text += text[i++];
  }
  // Gives blank lines a default span, so callers find at least one in every line, even for empty
  // text.
  for (auto& line : lines)
    if (line.empty()) line.push_back(TextSpan{});
  return lines;
}

// Stops at the first tag that applies. A lone "</b>" does not count, because the style starts with
// nothing open.
bool HasRichTextTags(const std::string& text) {
  Style st;
  for (size_t i = text.find('<'); i != std::string::npos; i = text.find('<', i + 1))
    if (ApplyTag(text, i, st)) return true;
  return false;
}

}  // namespace engine::sdl
