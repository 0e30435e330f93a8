#pragma once
// The player's saved record and the small records inside it. The fields are in the order of
// the saved JSON text; callers and old save files rely on the names as they stand
// (`recycleTIme` included).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// Rewarded-video placements. The names are the keys of the saved quota dictionary.
enum class VideoADPosition : int32_t {
  RightTopBar = 0,
  LevelInfo = 1,
  Life = 2,
  GameWin = 3,
  Gift = 4,
};
inline constexpr VideoADPosition kVideoADPositions[] = {
    VideoADPosition::RightTopBar, VideoADPosition::LevelInfo, VideoADPosition::Life,
    VideoADPosition::GameWin, VideoADPosition::Gift};
const char* VideoADPositionName(VideoADPosition p);  // "" for a value without a name
std::optional<VideoADPosition> VideoADPositionFromName(std::string_view name);

struct VideoADData {
  VideoADPosition adPosition = VideoADPosition::RightTopBar;
  int totalTimesOneDay = -1;  // plays allowed per day; -1: no limit
  int recycleTIme = 120;      // seconds that must pass between two plays
  std::string lastWatchTime;  // "yyyy-MM-dd HH:mm:ss" of the last play
  int playTimesToday = 0;

  VideoADData() = default;
  VideoADData(VideoADPosition adPosition, int recycleTime, std::string lastWatchTime, int totalTimesOneDay)
      : adPosition(adPosition), totalTimesOneDay(totalTimesOneDay), recycleTIme(recycleTime),
        lastWatchTime(std::move(lastWatchTime)) {}
  bool operator==(const VideoADData&) const = default;
};

struct PlayerLevelTaskData {
  int targetLevel = 0;
  bool claimed = false;

  PlayerLevelTaskData() = default;
  PlayerLevelTaskData(int targetLevel, bool claimed) : targetLevel(targetLevel), claimed(claimed) {}
  bool operator==(const PlayerLevelTaskData&) const = default;
};

struct PlayerStarTaskData {
  int currentStar = 0;
  bool claimed = false;
  bool operator==(const PlayerStarTaskData&) const = default;
};

// What a constructor of the record gives: 5 lives, everything else zero, false or none.
// The starting record of a new player is built by the record manager.
struct GameData {
  int coinCount = 0;
  int levelProgress = 0;
  int singleBoosterCount = 0;
  int bombBoosterCount = 0;
  int sameBoosterCount = 0;
  int gameBeforeItemColRowBreaker = 0;
  int gameBeforeItemBombBreaker = 0;
  int gameBeforeItemRainbow = 0;
  bool removeAds = false;
  float totalPayMoney = 0;  // single precision on purpose: the discount pick compares it so
  int lifeAmount = 5;
  std::optional<std::string> lastLifeDownTime;
  std::optional<std::string> lastRunGameDate;
  std::optional<std::string> lastDailyRewardDate;
  int dailyRewardDays = 0;
  std::optional<std::vector<int>> levelStarList;  // stars of level n at n - 1
  std::optional<std::map<std::string, int>> dictPlayerIdAndImage;
  std::optional<std::vector<PlayerLevelTaskData>> playerLevelTaskDatas;
  std::optional<PlayerStarTaskData> playerStarTaskData;
  std::optional<std::map<VideoADPosition, VideoADData>> dictVideoDatas;

  bool operator==(const GameData&) const = default;
};

// The record as JSON, keys in field order, a missing container as null, money in its
// shortest round-trip form (4.99, not 4.989999771118164).
nlohmann::ordered_json GameDataToJson(const GameData& data);
// Keys may come in any order, unknown keys are ignored and an absent key keeps the
// constructor's value. A value of the wrong type (or an integer out of range) fails the
// whole read: error says which field.
std::optional<GameData> GameDataFromJson(const nlohmann::json& j, std::string* error = nullptr);

}  // namespace game
