#pragma once
// Counters, flags and dates kept in the preference store. Keys are fixed texts and are what
// the stored data relies on: "/IS_LOGIN_REWARD_LAUNCH" really has no closing slash.
// Day keys carry the day as "yyyy-MM-dd"; date-times are "yyyy-MM-dd HH:mm:ss".
#include <string>

#include "engine/Clock.h"

namespace game {

struct InitScript {
  static constexpr const char* FIRST_SHOW_RATE = "/FIRST_SHOW_RATE/";
  static constexpr const char* FREE_COINS_VIDEO_TIMES_TODAY = "/FREE_COINS_VIDEO_TIMES_TODAY/";
  static constexpr const char* IS_LOGIN_REWARD_LAUNCH = "/IS_LOGIN_REWARD_LAUNCH";
  static constexpr const char* IS_VIDEO_WATCH = "/IS_VIDEO_WATCH/";
  static constexpr const char* NO_LIFE_LIMIT = "/NO_LIFE_LIMIT/";
  static constexpr const char* INFINITE_LIFE_TIME_UNTIL = "/INFINITE_LIFE_TIME_UNTIL/";
  static constexpr const char* CONTINUOUS_LOGIN_DAYS = "/CONTINUOUS_LOGIN_DAYS/";
  static constexpr const char* LAUNCH_GAME_SOMEDAY = "/LAUNCH_GAME_SOMEDAY/";
  static constexpr const char* TOTAL_PAY_TIMES = "/TOTAL_PAY_TIMES/";

  // The video kinds, in the order IsAllVideoWatched tests them.
  static constexpr const char* VIDEO_DAILY_LOGIN = "VIDEO_DAILY_LOGIN";
  static constexpr const char* VIDEO_FREECOIN = "VIDEO_FREECOIN";
  static constexpr const char* VIDEO_BEFOREITEM = "VIDEO_BEFOREITEM";
  static constexpr const char* VIDEO_LIFE = "VIDEO_LIFE";
  static constexpr const char* VIDEO_GAMEGIFT = "VIDEO_GAMEGIFT";
  static constexpr const char* VIDEO_WIN = "VIDEO_WIN";

  // "[a][b]": the pattern of the launch-day key and of the analytics marks.
  static std::string Pattern(const std::string& a, const std::string& b) { return "[" + a + "][" + b + "]"; }

  static void SetFirstShowRate();
  static bool CheckFirstShowRate();  // true while the player has not rated

  static int GetFreeCoinsVideoTimesSomeday(engine::DateTime date);
  static void AddFreeCoinsVideoTimesSomeday(engine::DateTime date, int times);

  static bool IsLoginRewardLaunch();
  static void SetLoginRewardLaunch(int value);

  static int IsWatchedVideo(const std::string& video);
  static void SetWatchedVideo(const std::string& video);
  static bool IsAllVideoWatched();

  static void SetNoLifeLimit();
  static int GetNoLifeLimit();
  // Extends bought infinite lives by `hours`: from the stored end while it lies ahead, else
  // from now.
  static void SetInfiniteLifeTime(int hours);
  // The stored end; now minus one day when nothing is stored, now (with a log line) when the
  // stored text does not read as a date-time.
  static engine::DateTime GetInfiniteLifeTime();
  static bool IsInfiniteLife();

  static int GetContinuousLoginDays();
  static void AddContinuousLoginDays();
  static void ResetContinuousLoginDays();

  static bool IsLaunchGameSomeday(engine::DateTime date);
  static void SetLaunchGameSomeday(engine::DateTime date);

  static void AddTotalPayTime(int times);
  static int GetTotalPayTimes();
};

}  // namespace game
