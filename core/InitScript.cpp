/*
 * Keeps small counters, flags and one end time straight in PlayerPrefs, with no state of its own.
 * A missing integer key reads as 0, meaning not done or not yet counted. Per-day values get a
 * separate key for each day, and infinite life holds through either the permanent flag or an end
 * time still ahead.
 */
#include "core/InitScript.h"

#include "engine/Log.h"
#include "engine/Prefs.h"

namespace game {
using engine::Clock;
using engine::DateTime;
using engine::PlayerPrefs;

void InitScript::SetFirstShowRate() { PlayerPrefs::SetInt(FIRST_SHOW_RATE, 1); }
bool InitScript::CheckFirstShowRate() { return PlayerPrefs::GetInt(FIRST_SHOW_RATE, 0) == 0; }

int InitScript::GetFreeCoinsVideoTimesSomeday(DateTime date) {
  return PlayerPrefs::GetInt(FREE_COINS_VIDEO_TIMES_TODAY + date.ToDayKey(), 0);
}
void InitScript::AddFreeCoinsVideoTimesSomeday(DateTime date, int times) {
  PlayerPrefs::SetInt(FREE_COINS_VIDEO_TIMES_TODAY + date.ToDayKey(), GetFreeCoinsVideoTimesSomeday(date) + times);
}

// Only the value 1 counts as set; after SetLoginRewardLaunch(2) this gives false.
bool InitScript::IsLoginRewardLaunch() { return PlayerPrefs::GetInt(IS_LOGIN_REWARD_LAUNCH, 0) == 1; }
void InitScript::SetLoginRewardLaunch(int value) { PlayerPrefs::SetInt(IS_LOGIN_REWARD_LAUNCH, value); }

int InitScript::IsWatchedVideo(const std::string& video) { return PlayerPrefs::GetInt(IS_VIDEO_WATCH + video, 0); }
void InitScript::SetWatchedVideo(const std::string& video) {
  if (IsWatchedVideo(video) == 0) PlayerPrefs::SetInt(IS_VIDEO_WATCH + video, 1);
}
bool InitScript::IsAllVideoWatched() {
  for (const char* v : {VIDEO_DAILY_LOGIN, VIDEO_FREECOIN, VIDEO_BEFOREITEM, VIDEO_LIFE, VIDEO_GAMEGIFT, VIDEO_WIN})
    if (IsWatchedVideo(v) == 0) return false;
  return true;
}

void InitScript::SetNoLifeLimit() { PlayerPrefs::SetInt(NO_LIFE_LIMIT, 1); }
int InitScript::GetNoLifeLimit() { return PlayerPrefs::GetInt(NO_LIFE_LIMIT, 0); }

void InitScript::SetInfiniteLifeTime(int hours) {
  const DateTime now = Clock::Now();
  const DateTime end = GetInfiniteLifeTime();
  // The later of the two: under the permanent flag a stored end in the past must not make a
  // bought period start in the past.
  const DateTime from = end > now ? end : now;
  // With an end 3 hours ahead, 2 more hours store now plus 5; with an end already past, now plus
  // 2. The double keeps the seconds from overflowing int, which hours * 3600 would do above
  // 596523.
  PlayerPrefs::SetString(INFINITE_LIFE_TIME_UNTIL, from.AddSeconds(double(hours) * 3600).ToString());
}

DateTime InitScript::GetInfiniteLifeTime() {
  const DateTime now = Clock::Now();
  // An end in the past makes IsInfiniteLife false for a player with nothing stored, unless the
  // permanent flag is set.
  if (!PlayerPrefs::HasKey(INFINITE_LIFE_TIME_UNTIL)) return now.AddDays(-1);
  const std::string text = PlayerPrefs::GetString(INFINITE_LIFE_TIME_UNTIL, "");
  if (auto t = DateTime::Parse(text)) return *t;
  engine::Log::Warning("infinite life end \"" + text + "\" is not a date-time; taken as now");
  return now;
}

bool InitScript::IsInfiniteLife() { return GetNoLifeLimit() == 1 || Clock::Now() < GetInfiniteLifeTime(); }

int InitScript::GetContinuousLoginDays() { return PlayerPrefs::GetInt(CONTINUOUS_LOGIN_DAYS, 0); }
// Looks at no date: two calls on one day add two, so the caller decides when a day counts and when
// the run is reset.
void InitScript::AddContinuousLoginDays() { PlayerPrefs::SetInt(CONTINUOUS_LOGIN_DAYS, GetContinuousLoginDays() + 1); }
void InitScript::ResetContinuousLoginDays() { PlayerPrefs::SetInt(CONTINUOUS_LOGIN_DAYS, 0); }

bool InitScript::IsLaunchGameSomeday(DateTime date) {
  // Pattern sets the day in its own brackets, while the free-coin key simply appends it.
  return PlayerPrefs::GetInt(Pattern(LAUNCH_GAME_SOMEDAY, date.ToDayKey()), 0) != 0;
}
void InitScript::SetLaunchGameSomeday(DateTime date) {
  PlayerPrefs::SetInt(Pattern(LAUNCH_GAME_SOMEDAY, date.ToDayKey()), 1);
}

void InitScript::AddTotalPayTime(int times) { PlayerPrefs::SetInt(TOTAL_PAY_TIMES, GetTotalPayTimes() + times); }
int InitScript::GetTotalPayTimes() { return PlayerPrefs::GetInt(TOTAL_PAY_TIMES, 0); }

}  // namespace game
