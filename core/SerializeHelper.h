#pragma once
// The JSON bridge for records: keys in field order, no indentation. A record type supplies
// nlohmann's to_json(ordered_json&, const T&) and from_json(const json&, T&).
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {

struct SerializeHelper {
  template <class T>
  static std::string ToJson(const T& obj) {
    nlohmann::ordered_json j;
    to_json(j, obj);
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }

  // None when the text is not JSON or does not fit the record (a value of the wrong type).
  template <class T>
  static std::optional<T> FromJson(std::string_view text) {
    auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return std::nullopt;
    try {
      T out{};
      from_json(j, out);
      return out;
    } catch (const nlohmann::json::exception&) {
      return std::nullopt;
    }
  }
};

}  // namespace game
