/*
 * Converts the player record to an ordered JSON tree and back. The writer puts null for an
 * optional member that holds nothing; the reader starts from a default record, overwrites the
 * fields it finds and ignores keys it does not know. Small typed readers check kind and range and
 * throw an error naming the field, which GameDataFromJson turns into an empty result, so a caller
 * gets a whole record or none. Each key is spelled once in the writer and once in the reader; the
 * two must stay equal, odd spellings included.
 */
#include "core/GameData.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace game {
namespace {
using ojson = nlohmann::ordered_json;
using json = nlohmann::json;

// Indexed by the numeric value of VideoADPosition, so the order must follow the enum. The same
// texts are the keys of dictVideoDatas in the saved record; changing one makes older records with
// that key fail to read.
constexpr const char* kPositionNames[] = {"RightTopBar", "LevelInfo", "Life", "GameWin", "Gift"};

// A float as the double that prints as its shortest form: 4.99f is stored as 4.99, so the
// file reads "4.99" and reading it back gives 4.99f again.
double ShortestDouble(float f) {
  char buf[32];
  // to_chars writes no terminator, so the next line adds the one strtod needs. The shortest form
  // of a float is far below 32 characters, which leaves room for it.
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  *r.ptr = '\0';
  return std::strtod(buf, nullptr);
}

ojson OptText(const std::optional<std::string>& s) { return s ? ojson(*s) : ojson(nullptr); }

// Thrown by the readers below with the field's path in its text; it must stay a std::exception,
// because that is what GameDataFromJson catches.
struct ReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

int ReadInt(const json& v, const std::string& field) {
  if (!v.is_number_integer()) throw ReadError(field + " is not a whole number");
  // Unsigned values are compared before any conversion to a signed type: 18446744073709551615 read
  // as int64_t would turn into -1 and pass the range check below.
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
      throw ReadError(field + " is out of range");
    return static_cast<int>(v.get<uint64_t>());
  }
  const int64_t x = v.get<int64_t>();
  if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
    throw ReadError(field + " is out of range");
  return static_cast<int>(x);
}
bool ReadBool(const json& v, const std::string& field) {
  if (!v.is_boolean()) throw ReadError(field + " is not true or false");
  return v.get<bool>();
}
std::optional<std::string> ReadOptText(const json& v, const std::string& field) {
  if (v.is_null()) return std::nullopt;
  if (!v.is_string()) throw ReadError(field + " is not a text");
  return v.get<std::string>();
}
float ReadFloat(const json& v, const std::string& field) {
  if (!v.is_number()) throw ReadError(field + " is not a number");
  const double d = v.get<double>();
  // Written as a negated "inside the range" test so that NaN, which fails both comparisons, is
  // refused too. A value such as 1e39 must stop here, since casting a double outside float's range
  // is undefined.
  if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max()))
    throw ReadError(field + " is out of range");
  return static_cast<float>(d);
}
// Hands back the reference it was given, so a check can stand directly inside a range-for without
// copying the tree.
const json& Object(const json& v, const std::string& field) {
  if (!v.is_object()) throw ReadError(field + " is not an object");
  return v;
}
const json& Array(const json& v, const std::string& field) {
  if (!v.is_array()) throw ReadError(field + " is not a list");
  return v;
}

// Applies `read` to the member when it is present.
template <class F>
void Field(const json& obj, const char* key, F read) {
  // A missing key is no error: `read` is not called and the member keeps its default, which lets a
  // record without newer fields still load.
  auto it = obj.find(key);
  if (it != obj.end()) read(*it, std::string(key));
}

// `where` is the path of the enclosing entry and goes in front of the key, so a bad flag in the
// list is reported as "playerLevelTaskDatas[].claimed is not true or false".
PlayerLevelTaskData ReadLevelTask(const json& v, const std::string& where) {
  PlayerLevelTaskData t;
  Object(v, where);
  Field(v, "targetLevel", [&](const json& x, const std::string& k) { t.targetLevel = ReadInt(x, where + "." + k); });
  Field(v, "claimed", [&](const json& x, const std::string& k) { t.claimed = ReadBool(x, where + "." + k); });
  return t;
}

PlayerStarTaskData ReadStarTask(const json& v, const std::string& where) {
  PlayerStarTaskData t;
  Object(v, where);
  Field(v, "currentStar", [&](const json& x, const std::string& k) { t.currentStar = ReadInt(x, where + "." + k); });
  Field(v, "claimed", [&](const json& x, const std::string& k) { t.claimed = ReadBool(x, where + "." + k); });
  return t;
}

VideoADData ReadVideo(const json& v, VideoADPosition key, const std::string& where) {
  VideoADData d;
  // The map key serves as the default; an adPosition inside the row replaces it. That number is
  // not compared with the key or limited to the named placements.
  d.adPosition = key;
  Object(v, where);
  Field(v, "adPosition", [&](const json& x, const std::string& k) {
    d.adPosition = static_cast<VideoADPosition>(ReadInt(x, where + "." + k));
  });
  Field(v, "totalTimesOneDay", [&](const json& x, const std::string& k) { d.totalTimesOneDay = ReadInt(x, where + "." + k); });
  Field(v, "recycleTIme", [&](const json& x, const std::string& k) { d.recycleTIme = ReadInt(x, where + "." + k); });
  Field(v, "lastWatchTime", [&](const json& x, const std::string& k) {
    // lastWatchTime cannot hold "nothing", so a null in the file becomes an empty text.
    d.lastWatchTime = ReadOptText(x, where + "." + k).value_or("");
  });
  Field(v, "playTimesToday", [&](const json& x, const std::string& k) { d.playTimesToday = ReadInt(x, where + "." + k); });
  return d;
}
}  // namespace

const char* VideoADPositionName(VideoADPosition p) {
  const auto i = static_cast<int32_t>(p);
  // The bound 5 is the length of kPositionNames and must grow with it, here and in the reverse
  // lookup. A value outside gives an empty text, not a null pointer, so callers test the first
  // character.
  return i >= 0 && i < 5 ? kPositionNames[i] : "";
}

std::optional<VideoADPosition> VideoADPositionFromName(std::string_view name) {
  // The match is exact and case-sensitive.
  for (int i = 0; i < 5; ++i)
    if (name == kPositionNames[i]) return static_cast<VideoADPosition>(i);
  return std::nullopt;
}

ojson GameDataToJson(const GameData& d) {
  // The ordered object keeps insertion order, so the order of the statements below is the order of
  // keys in the output.
  ojson j = ojson::object();
  j["coinCount"] = d.coinCount;
  j["levelProgress"] = d.levelProgress;
  j["singleBoosterCount"] = d.singleBoosterCount;
  j["bombBoosterCount"] = d.bombBoosterCount;
  j["sameBoosterCount"] = d.sameBoosterCount;
  j["gameBeforeItemColRowBreaker"] = d.gameBeforeItemColRowBreaker;
  j["gameBeforeItemBombBreaker"] = d.gameBeforeItemBombBreaker;
  j["gameBeforeItemRainbow"] = d.gameBeforeItemRainbow;
  j["removeAds"] = d.removeAds;
  j["totalPayMoney"] = ShortestDouble(d.totalPayMoney);
  j["lifeAmount"] = d.lifeAmount;
  j["lastLifeDownTime"] = OptText(d.lastLifeDownTime);
  j["lastRunGameDate"] = OptText(d.lastRunGameDate);
  j["lastDailyRewardDate"] = OptText(d.lastDailyRewardDate);
  j["dailyRewardDays"] = d.dailyRewardDays;
  // Null and an empty list stay distinct: no list is written as null, a list without entries as
  // [], and each reads back as it was.
  j["levelStarList"] = d.levelStarList ? ojson(*d.levelStarList) : ojson(nullptr);
  if (d.dictPlayerIdAndImage) {
    // The ordered object looks a key up before each insert, which makes a long map take
    // quadratic time; the map's ids are unique already, so they go straight in.
    ojson m = ojson::object();
    // The ordered object derives from a vector of pairs. The cast reaches the vector's own
    // emplace_back, which appends without comparing keys; that is only valid because a std::map
    // cannot supply a key twice.
    auto& ids = static_cast<ojson::object_t::Container&>(m.get_ref<ojson::object_t&>());
    ids.reserve(d.dictPlayerIdAndImage->size());
    for (const auto& [id, index] : *d.dictPlayerIdAndImage) ids.emplace_back(id, index);
    j["dictPlayerIdAndImage"] = std::move(m);
  } else {
    j["dictPlayerIdAndImage"] = nullptr;
  }
  if (d.playerLevelTaskDatas) {
    ojson a = ojson::array();
    // A braced list whose elements are all pairs starting with a text becomes a JSON object, not
    // an array.
    for (const auto& t : *d.playerLevelTaskDatas) a.push_back(ojson{{"targetLevel", t.targetLevel}, {"claimed", t.claimed}});
    j["playerLevelTaskDatas"] = std::move(a);
  } else {
    j["playerLevelTaskDatas"] = nullptr;
  }
  j["playerStarTaskData"] = d.playerStarTaskData
                                ? ojson{{"currentStar", d.playerStarTaskData->currentStar}, {"claimed", d.playerStarTaskData->claimed}}
                                : ojson(nullptr);
  if (d.dictVideoDatas) {
    ojson m = ojson::object();
    for (const auto& [pos, v] : *d.dictVideoDatas) {
      ojson row = ojson::object();
      row["adPosition"] = static_cast<int32_t>(v.adPosition);
      row["totalTimesOneDay"] = v.totalTimesOneDay;
      row["recycleTIme"] = v.recycleTIme;
      row["lastWatchTime"] = v.lastWatchTime;
      row["playTimesToday"] = v.playTimesToday;
      // A placement without a name has no key that reads back; writing one would make the
      // whole file unreadable.
      const char* name = VideoADPositionName(pos);
      if (*name) m[name] = std::move(row);
    }
    j["dictVideoDatas"] = std::move(m);
  } else {
    j["dictVideoDatas"] = nullptr;
  }
  return j;
}

std::optional<GameData> GameDataFromJson(const json& j, std::string* error) {
  // Filled field by field but returned only at the end, so a failure halfway never exposes a
  // partly read record.
  GameData d;
  try {
    if (!j.is_object()) throw ReadError("the record is not an object");
    // `i` and `t` shorten the plain cases: a whole number, and a text that may be null. A null for
    // a whole number is an error.
    auto i = [&](const char* key, int& out) { Field(j, key, [&](const json& v, const std::string& k) { out = ReadInt(v, k); }); };
    auto t = [&](const char* key, std::optional<std::string>& out) {
      Field(j, key, [&](const json& v, const std::string& k) { out = ReadOptText(v, k); });
    };
    i("coinCount", d.coinCount);
    i("levelProgress", d.levelProgress);
    i("singleBoosterCount", d.singleBoosterCount);
    i("bombBoosterCount", d.bombBoosterCount);
    i("sameBoosterCount", d.sameBoosterCount);
    i("gameBeforeItemColRowBreaker", d.gameBeforeItemColRowBreaker);
    i("gameBeforeItemBombBreaker", d.gameBeforeItemBombBreaker);
    i("gameBeforeItemRainbow", d.gameBeforeItemRainbow);
    Field(j, "removeAds", [&](const json& v, const std::string& k) { d.removeAds = ReadBool(v, k); });
    Field(j, "totalPayMoney", [&](const json& v, const std::string& k) { d.totalPayMoney = ReadFloat(v, k); });
    i("lifeAmount", d.lifeAmount);
    t("lastLifeDownTime", d.lastLifeDownTime);
    t("lastRunGameDate", d.lastRunGameDate);
    t("lastDailyRewardDate", d.lastDailyRewardDate);
    i("dailyRewardDays", d.dailyRewardDays);
    Field(j, "levelStarList", [&](const json& v, const std::string& k) {
      // Null counts as no list: the member keeps its default instead of becoming an empty vector.
      if (v.is_null()) return;
      std::vector<int> stars;
      // Entries go into a local vector first, and the member is set once all have passed. One bad
      // entry rejects the whole record, not just itself.
      for (const auto& e : Array(v, k)) stars.push_back(ReadInt(e, k + "[]"));
      d.levelStarList = std::move(stars);
    });
    Field(j, "dictPlayerIdAndImage", [&](const json& v, const std::string& k) {
      if (v.is_null()) return;
      std::map<std::string, int> m;
      for (const auto& [id, index] : Object(v, k).items()) m[id] = ReadInt(index, k + "." + id);
      d.dictPlayerIdAndImage = std::move(m);
    });
    Field(j, "playerLevelTaskDatas", [&](const json& v, const std::string& k) {
      if (v.is_null()) return;
      std::vector<PlayerLevelTaskData> tasks;
      for (const auto& e : Array(v, k)) tasks.push_back(ReadLevelTask(e, k + "[]"));
      d.playerLevelTaskDatas = std::move(tasks);
    });
    Field(j, "playerStarTaskData", [&](const json& v, const std::string& k) {
      if (!v.is_null()) d.playerStarTaskData = ReadStarTask(v, k);
    });
    Field(j, "dictVideoDatas", [&](const json& v, const std::string& k) {
      if (v.is_null()) return;
      std::map<VideoADPosition, VideoADData> m;
      for (const auto& [name, row] : Object(v, k).items()) {
        auto pos = VideoADPositionFromName(name);
        // An unknown placement fails the whole read instead of being skipped, which is why the
        // writer leaves out rows without a name.
        if (!pos) throw ReadError(k + " has an unknown placement \"" + name + "\"");
        m[*pos] = ReadVideo(row, *pos, k + "." + name);
      }
      d.dictVideoDatas = std::move(m);
    });
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
  return d;
}

}  // namespace game
