// Preference keys and the settings store, read back from the store's own file.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/InitScript.h"
#include "core/SaveManager.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "tests/core/RecordSupport.h"

using namespace game;
using engine::Clock;
using engine::DateTime;
using engine::Log;
using engine::PlayerPrefs;
using recordtest::kNow;
using recordtest::RecordFixture;

namespace {
using PreferenceKeysTest = RecordFixture;

// The stored value after a restart of the store.
int StoredInt(const std::string& key) {
  // Saving and then reloading sends the value through the store's file, so a value held only in
  // memory would not come back. An absent key gives -1; the fallback of -999 is different, so a
  // key that exists but yields the fallback is not mistaken for an absent one.
  PlayerPrefs::Save();
  PlayerPrefs::Reload();
  return PlayerPrefs::HasKey(key) ? PlayerPrefs::GetInt(key, -999) : -1;
}
}  // namespace

TEST_F(PreferenceKeysTest, EachOperationWritesItsOwnKey) {
  // One second before midnight: the dated keys must hold 2026-03-04 alone, with no time part and
  // no slip into the next day.
  const DateTime day = DateTime::FromCivil(2026, 3, 4, 23, 59, 59);
  struct Case {
    const char* key;
    std::function<void()> write;
    int stored;
  };
  // The keys are spelled out here and not taken from the InitScript constants, so a changed
  // constant fails the test. Slashes and brackets belong to the key; an empty video name leaves
  // just the prefix "/IS_VIDEO_WATCH/".
  const Case cases[] = {
      {"/FIRST_SHOW_RATE/", [] { InitScript::SetFirstShowRate(); }, 1},
      {"/FREE_COINS_VIDEO_TIMES_TODAY/2026-03-04", [&] { InitScript::AddFreeCoinsVideoTimesSomeday(day, 2); }, 2},
      {"/IS_LOGIN_REWARD_LAUNCH", [] { InitScript::SetLoginRewardLaunch(1); }, 1},
      {"/IS_VIDEO_WATCH/VIDEO_LIFE", [] { InitScript::SetWatchedVideo("VIDEO_LIFE"); }, 1},
      {"/IS_VIDEO_WATCH/SOMETHING_ELSE", [] { InitScript::SetWatchedVideo("SOMETHING_ELSE"); }, 1},
      {"/IS_VIDEO_WATCH/", [] { InitScript::SetWatchedVideo(""); }, 1},
      {"/NO_LIFE_LIMIT/", [] { InitScript::SetNoLifeLimit(); }, 1},
      {"/CONTINUOUS_LOGIN_DAYS/", [] { InitScript::AddContinuousLoginDays(); }, 1},
      {"[/LAUNCH_GAME_SOMEDAY/][2026-03-04]", [&] { InitScript::SetLaunchGameSomeday(day); }, 1},
      {"/TOTAL_PAY_TIMES/", [] { InitScript::AddTotalPayTime(1); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The rows need an empty store: the dump below covers the whole store, and the Add operations
    // count on from what is already there.
    PlayerPrefs::DeleteAll();
    c.write();
    EXPECT_EQ(StoredInt(c.key), c.stored);
    // The whole dump is compared, so an operation that wrote a second key as well would fail even
    // with its own key right.
    EXPECT_EQ(PlayerPrefs::Dump(), "{\"" + std::string(c.key) + "\":" + std::to_string(c.stored) + "}");
  }
}

TEST_F(PreferenceKeysTest, ReadersSeeWhatWritersStored) {
  const DateTime day = kNow;
  // The check runs opposite to the stored flag: true while nothing is stored, false once the
  // setter has written 1.
  EXPECT_TRUE(InitScript::CheckFirstShowRate());
  InitScript::SetFirstShowRate();
  EXPECT_FALSE(InitScript::CheckFirstShowRate());

  InitScript::AddFreeCoinsVideoTimesSomeday(day, 1);
  InitScript::AddFreeCoinsVideoTimesSomeday(day, 2);
  // Adds on the same day pile up, 1 + 2 = 3, while the next day has its own key and reads 0.
  EXPECT_EQ(InitScript::GetFreeCoinsVideoTimesSomeday(day), 3);
  EXPECT_EQ(InitScript::GetFreeCoinsVideoTimesSomeday(day.AddDays(1)), 0);

  EXPECT_FALSE(InitScript::IsLoginRewardLaunch());
  InitScript::SetLoginRewardLaunch(2);
  EXPECT_FALSE(InitScript::IsLoginRewardLaunch());  // only 1 counts
  InitScript::SetLoginRewardLaunch(1);
  EXPECT_TRUE(InitScript::IsLoginRewardLaunch());

  InitScript::AddContinuousLoginDays();
  InitScript::AddContinuousLoginDays();
  EXPECT_EQ(InitScript::GetContinuousLoginDays(), 2);
  InitScript::ResetContinuousLoginDays();
  EXPECT_EQ(InitScript::GetContinuousLoginDays(), 0);

  EXPECT_FALSE(InitScript::IsLaunchGameSomeday(day));
  InitScript::SetLaunchGameSomeday(day);
  EXPECT_TRUE(InitScript::IsLaunchGameSomeday(day));
  EXPECT_FALSE(InitScript::IsLaunchGameSomeday(day.AddDays(-1)));

  InitScript::AddTotalPayTime(1);
  InitScript::AddTotalPayTime(1);
  EXPECT_EQ(InitScript::GetTotalPayTimes(), 2);
}

TEST_F(PreferenceKeysTest, WatchedVideosKeepTheirValueAndAllSixMustBeMarked) {
  // SetWatchedVideo writes 1 to a fresh key, so a 5 still there afterwards shows that an existing
  // mark is left alone.
  PlayerPrefs::SetInt("/IS_VIDEO_WATCH/VIDEO_WIN", 5);
  InitScript::SetWatchedVideo(InitScript::VIDEO_WIN);
  EXPECT_EQ(InitScript::IsWatchedVideo(InitScript::VIDEO_WIN), 5);
  // VIDEO_WIN is already marked, so these five complete the set. The check comes before each mark,
  // so the answer must still be false with five of the six marked.
  for (const char* v : {InitScript::VIDEO_DAILY_LOGIN, InitScript::VIDEO_FREECOIN, InitScript::VIDEO_BEFOREITEM,
                        InitScript::VIDEO_LIFE, InitScript::VIDEO_GAMEGIFT}) {
    EXPECT_FALSE(InitScript::IsAllVideoWatched());
    InitScript::SetWatchedVideo(v);
  }
  EXPECT_TRUE(InitScript::IsAllVideoWatched());
}

TEST_F(PreferenceKeysTest, InfiniteLives) {
  EXPECT_FALSE(InitScript::IsInfiniteLife());
  // With no end stored, the end reads as one day before now, which is already past.
  EXPECT_EQ(InitScript::GetInfiniteLifeTime(), kNow.AddDays(-1));

  // Periods add up from the stored end, not from the moment of the call. The first ends on the
  // 27th at 09:30; the second, asked for a minute later, adds 24 hours to that and ends on the
  // 28th at 09:30:00, not 09:31:00.
  InitScript::SetInfiniteLifeTime(24);
  Clock::Advance(60);
  InitScript::SetInfiniteLifeTime(24);
  EXPECT_EQ(PlayerPrefs::GetString("/INFINITE_LIFE_TIME_UNTIL/"), "2026-12-28 09:30:00");
  EXPECT_TRUE(InitScript::IsInfiniteLife());
  // The end is exclusive: at exactly that second the period is over.
  Clock::Freeze(DateTime::FromCivil(2026, 12, 28, 9, 30, 0));
  EXPECT_FALSE(InitScript::IsInfiniteLife());
  // An expired period starts again from now.
  InitScript::SetInfiniteLifeTime(1);
  EXPECT_EQ(PlayerPrefs::GetString("/INFINITE_LIFE_TIME_UNTIL/"), "2026-12-28 10:30:00");

  PlayerPrefs::SetString("/INFINITE_LIFE_TIME_UNTIL/", "28.12.2026");
  Log::Clear();
  EXPECT_FALSE(InitScript::IsInfiniteLife());  // unreadable: taken as now
  EXPECT_TRUE(Log::Contains("infinite life end \"28.12.2026\" is not a date-time"));

  // The unreadable end is still in the store, so the flag alone has to make lives infinite here.
  InitScript::SetNoLifeLimit();
  EXPECT_EQ(InitScript::GetNoLifeLimit(), 1);
  EXPECT_TRUE(InitScript::IsInfiniteLife());
}

TEST_F(PreferenceKeysTest, AudioSettingsAreStoredAsJsonUnderTheirTypeName) {
  EXPECT_TRUE(SaveMgr::AudioSettingData().isSoundOn);
  EXPECT_TRUE(SaveMgr::AudioSettingData().isBGMOn);
  // The accessor hands out a reference to the manager's own object, so this assignment changes
  // what SaveAll writes later.
  SaveMgr::AudioSettingData().isBGMOn = false;
  EXPECT_FALSE(PlayerPrefs::HasKey("AudioSettingData"));  // reaches the store only when saved
  SaveMgr::SaveAll();
  EXPECT_EQ(PlayerPrefs::GetString("AudioSettingData"), R"({"isSoundOn":true,"isBGMOn":false})");

  // Both copies in memory are dropped, the store's and the manager's. No explicit
  // PlayerPrefs::Save comes before this, so SaveAll must already have brought the settings to the
  // file.
  PlayerPrefs::Reload();
  SaveManager::Reset();
  EXPECT_TRUE(SaveMgr::AudioSettingData().isSoundOn);
  EXPECT_FALSE(SaveMgr::AudioSettingData().isBGMOn);

  // The untyped save uses the object's own type name.
  AudioSettingData quiet;
  quiet.isSoundOn = false;
  PlayerPrefs::DeleteAll();
  // The cast hides the concrete type from overload choice, so the key and the fields must come
  // from the object at run time.
  SaveMgr::GetInstance().Save(static_cast<const SaveData&>(quiet));
  EXPECT_EQ(PlayerPrefs::GetString("AudioSettingData"), R"({"isSoundOn":false,"isBGMOn":true})");
}

TEST_F(PreferenceKeysTest, DamagedAudioSettingsFallBackToTheDefaults) {
  // The first three texts are damaged: broken syntax, a string where a bool belongs, an array
  // instead of an object. The last is sound but lacks a field; isSoundOn takes its default,
  // isBGMOn stays false and nothing is logged.
  for (const char* text : {"{not json", R"({"isSoundOn":"off"})", "[true,false]", R"({"isBGMOn":false})"}) {
    SCOPED_TRACE(text);
    PlayerPrefs::SetString("AudioSettingData", text);
    // Without the reset, the settings loaded for the previous text would answer again.
    SaveManager::Reset();
    Log::Clear();
    const AudioSettingData& a = SaveMgr::AudioSettingData();
    EXPECT_TRUE(a.isSoundOn);
    const bool partial = std::string(text) == R"({"isBGMOn":false})";
    EXPECT_EQ(a.isBGMOn, !partial);
    EXPECT_EQ(Log::Contains("settings \"AudioSettingData\" are damaged; using the defaults"), !partial);
  }
}
