#pragma once
#include <string_view>
#include <vector>

namespace game {

struct StringExtension {
  // True for a missing (null) or empty text.
  static bool IsNullOrEmpty(const char* selfStr) { return selfStr == nullptr || *selfStr == '\0'; }
  static bool IsNullOrEmpty(std::string_view selfStr) { return selfStr.empty(); }

  // The pieces between separators; an empty text gives one empty piece.
  static std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    for (size_t start = 0;;) {
      const size_t p = s.find(sep, start);
      if (p == std::string_view::npos) {
        out.push_back(s.substr(start));
        return out;
      }
      out.push_back(s.substr(start, p - start));
      start = p + 1;
    }
  }

  // Without leading and trailing white space.
  static std::string_view Trim(std::string_view s) {
    auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && ws(s.front())) s.remove_prefix(1);
    while (!s.empty() && ws(s.back())) s.remove_suffix(1);
    return s;
  }
};

}  // namespace game
