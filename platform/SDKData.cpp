/*
 * Turns JSON text from the host app into message and leaderboard records, and turns a message
 * record back into JSON. The parsers share one path: ParseJson yields a value or a reason, the
 * shape is checked, then small readers copy the fields out. A failure at any step writes `why` and
 * returns no record, so a half-filled one never reaches the caller. On success `why` keeps
 * whatever it held before.
 */
#include "platform/SDKData.h"

#include <climits>

namespace game {
namespace {
using json = nlohmann::json;

// A whole number that fits an int: 401, not 401.5, "401" or 1e30.
bool ReadInt(const json& v, int& out) {
  // The library stores non-negative integers as unsigned, so this branch must come first:
  // is_number_integer() is true for them too, and 18446744073709551615 read as int64_t would
  // become -1 and pass the range check.
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT_MAX)) return false;
    out = static_cast<int>(u);
    return true;
  }
  if (!v.is_number_integer()) return false;
  const auto i = v.get<int64_t>();
  if (i < INT_MIN || i > INT_MAX) return false;
  out = static_cast<int>(i);
  return true;
}

// A missing or null key counts as success and leaves `out` as it was; false means a value of the
// wrong type, with `why` set.
bool ReadText(const json& obj, const char* key, std::optional<std::string>& out, std::string& why) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return true;
  if (!it->is_string()) {
    why = std::string(key) + " is not a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

std::optional<json> ParseJson(std::string_view text, std::string& why) {
  // The final false turns exceptions off, so malformed text comes back as a discarded value.
  json j = json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    why = "not JSON";
    return std::nullopt;
  }
  return j;
}

bool ReadRankItem(const json& e, RankItemData& out, std::string& why) {
  if (!e.is_object()) {
    why = "an entry is not an object";
    return false;
  }
  auto field = [&](const char* key, std::string& f) {
    auto it = e.find(key);
    if (it == e.end() || it->is_null()) return true;
    // Numbers are written out again from their parsed value, so 1.50 becomes "1.5" while 12 stays
    // "12".
    if (it->is_string()) f = it->get<std::string>();
    else if (it->is_number()) f = it->dump();
    else {
      why = std::string(key) + " is neither a text nor a number";
      return false;
    }
    return true;
  };
  // The chain stops at the first bad field, which is the one `why` names; fields before it are
  // already filled, so callers must drop `out` on false.
  return field("userName", out.userName) && field("rank", out.rank) && field("score", out.score) &&
         field("imageUrl", out.imageUrl) && field("playerId", out.playerId);
}
}  // namespace

nlohmann::ordered_json ToJson(const SDKData& d) {
  nlohmann::ordered_json j;
  j["ID"] = d.ID;
  j["intValue"] = d.intValue;
  // Both branches are wrapped in ordered_json to give the conditional a single type.
  j["stringValue"] = d.stringValue ? nlohmann::ordered_json(*d.stringValue) : nlohmann::ordered_json(nullptr);
  j["stringValue2"] = d.stringValue2 ? nlohmann::ordered_json(*d.stringValue2) : nlohmann::ordered_json(nullptr);
  return j;
}

std::optional<SDKData> ParseSDKData(std::string_view text, std::string& why) {
  auto j = ParseJson(text, why);
  if (!j) return std::nullopt;
  if (!j->is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  SDKData d;
  auto id = j->find("ID");
  if (id == j->end()) {
    why = "no ID";
    return std::nullopt;
  }
  // Unlike intValue, a null ID is refused, because ReadInt accepts numbers only.
  if (!ReadInt(*id, d.ID)) {
    why = "ID is not a whole number in range";
    return std::nullopt;
  }
  // Missing or null keeps the default 0; ReadInt runs only on a value that is present.
  if (auto iv = j->find("intValue"); iv != j->end() && !iv->is_null() && !ReadInt(*iv, d.intValue)) {
    why = "intValue is not a whole number in range";
    return std::nullopt;
  }
  if (!ReadText(*j, "stringValue", d.stringValue, why) || !ReadText(*j, "stringValue2", d.stringValue2, why))
    return std::nullopt;
  return d;
}

std::optional<std::vector<RankItemData>> ParseRankList(std::string_view text, std::string& why) {
  auto j = ParseJson(text, why);
  if (!j) return std::nullopt;
  if (!j->is_array()) {
    why = "the leaderboard is not a list";
    return std::nullopt;
  }
  // An empty list gives an empty vector, which is distinct from the nullopt of a refused message.
  std::vector<RankItemData> out(j->size());
  for (size_t i = 0; i < j->size(); ++i)
    if (!ReadRankItem((*j)[i], out[i], why)) return std::nullopt;
  return out;
}

std::optional<RankItemData> ParseRankItem(std::string_view text, std::string& why) {
  auto j = ParseJson(text, why);
  if (!j) return std::nullopt;
  RankItemData out;
  if (!ReadRankItem(*j, out, why)) return std::nullopt;
  return out;
}

const char* VideoRewardTypeName(VideoRewardType t) {
  switch (t) {
    case VideoRewardType::Coin: return "Coin";
    case VideoRewardType::BeforeColRow: return "BeforeColRow";
    case VideoRewardType::BeforeBomb: return "BeforeBomb";
    case VideoRewardType::BeforeSame: return "BeforeSame";
    case VideoRewardType::Hammer: return "Hammer";
    case VideoRewardType::Bomb: return "Bomb";
    case VideoRewardType::Same: return "Same";
    case VideoRewardType::InfiniteLife: return "InfiniteLife";
    // Count and any value outside the enum both end up here.
    default: return "Count";
  }
}

}  // namespace game
