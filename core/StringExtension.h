#pragma once
#include <string_view>

namespace game {

struct StringExtension {
  // True for a missing (null) or empty text.
  static bool IsNullOrEmpty(const char* selfStr) { return selfStr == nullptr || *selfStr == '\0'; }
  static bool IsNullOrEmpty(std::string_view selfStr) { return selfStr.empty(); }
};

}  // namespace game
