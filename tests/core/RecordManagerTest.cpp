// The record manager: start-up options, setters, lives and video quotas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/InitScript.h"
#include "core/RecordManager.h"
#include "engine/Clock.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Messenger.h"
#include "engine/Prefs.h"
#include "tests/core/RecordSupport.h"

using namespace game;
using engine::Clock;
using engine::FileSystem;
using engine::Log;
using engine::Messenger;
using recordtest::kNow;
using recordtest::RecordFixture;

namespace {
// Adds two counters to the shared fixture: UI_Refresh messages heard, and files opened for writing
// once CountWrites has been called.
struct RecordManagerTest : RecordFixture {
  int refreshes = 0;
  int writes = 0;
  void SetUp() override {
    // The base set-up must run first: it cleans the Messenger, which would drop a listener added
    // before it.
    RecordFixture::SetUp();
    Messenger::AddListener("UI_Refresh", this, [this] { ++refreshes; });
  }
  void CountWrites() {
    // One write passes through several steps, so counting Open alone gives one per write.
    // Returning true lets the step go on. The hook captures this test object, so the fixture's
    // TearDown has to remove it.
    FileSystem::SetFaultHook([this](engine::WriteStep s, const std::string&) {
      if (s == engine::WriteStep::Open) ++writes;
      return true;
    });
  }
};
}  // namespace

TEST_F(RecordManagerTest, SettersWriteTheWholeRecordAndRefreshAsEachOneSays) {
  RecordManager m = Started();
  struct Case {
    const char* name;
    std::function<void(RecordManager&)> set;
    int refreshes;
  };
  // The number is the UI_Refresh messages one call sends. It belongs to each setter and follows no
  // common rule, so a new setter needs its own row with its own count.
  const std::vector<Case> cases = {
      {"CoinCount", [](RecordManager& r) { r.SetCoinCount(7); }, 2},
      {"LevelProgress", [](RecordManager& r) { r.SetLevelProgress(8); }, 2},
      {"TotalPayMoney", [](RecordManager& r) { r.SetTotalPayMoney(0.99f); }, 2},
      {"LifeAmount", [](RecordManager& r) { r.SetLifeAmount(2); }, 2},
      {"LastDailyRewardDate", [](RecordManager& r) { r.SetLastDailyRewardDate("2026-12-26"); }, 2},
      {"LevelStarList", [](RecordManager& r) { r.SetLevelStarList(std::vector<int>{3, 1}); }, 2},
      {"DailyRewardDays", [](RecordManager& r) { r.SetDailyRewardDays(3); }, 2},
      {"BombBoosterCount", [](RecordManager& r) { r.SetBombBoosterCount(9); }, 1},
      {"GameBeforeItemRainbow", [](RecordManager& r) { r.SetGameBeforeItemRainbow(4); }, 1},
      {"RemoveAds", [](RecordManager& r) { r.SetRemoveAds(true); }, 1},
      {"PlayerStarTaskData", [](RecordManager& r) { r.SetPlayerStarTaskData(PlayerStarTaskData{5, false}); }, 1},
  };
  // Counting begins after the start-up, so the write that creates the record is left out.
  CountWrites();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    refreshes = writes = 0;
    c.set(m);
    EXPECT_EQ(refreshes, c.refreshes);
    EXPECT_EQ(writes, 1);
    // The rows share one manager, so the file must match the whole record, including the values
    // set by earlier rows.
    EXPECT_EQ(OnDisk(), m.gameData);
  }
  // The same value again still writes.
  writes = 0;
  // The coin count has been 7 since the first row, so a setter that skipped equal values would
  // leave writes at 0.
  m.SetCoinCount(7);
  EXPECT_EQ(writes, 1);
}

TEST_F(RecordManagerTest, DailyRewardDaysAboveSevenWrapsToOne) {
  RecordManager m = Started();
  // Eight becomes 1 but seven stays 7, so this is not a plain remainder by seven, which would turn
  // 7 into 0.
  m.SetDailyRewardDays(8);
  EXPECT_EQ(m.DailyRewardDays(), 1);
  m.SetDailyRewardDays(7);
  EXPECT_EQ(m.DailyRewardDays(), 7);
}

TEST_F(RecordManagerTest, WithoutTheSaveFileATestRecordIsPlayedAndNothingWritten) {
  struct Case { bool testScreen; int progress, bombs, same; };
  // The test screen changes just part of this record: progress drops from 1000 to 300, bombs rise
  // from 99 to 999 and same-boosters from 0 to 999. Coins and single boosters are equal in both
  // rows.
  for (Case c : {Case{false, 1000, 99, 0}, Case{true, 300, 999, 999}}) {
    RecordManager m;
    m.useLocalSaveFile = false;
    m.useTestScreen = c.testScreen;
    Log::Clear();
    m.InitializeRecord();
    EXPECT_TRUE(Log::Contains("useLocalSaveFile is off"));
    EXPECT_EQ(m.gameData.coinCount, 99999);
    EXPECT_EQ(m.gameData.singleBoosterCount, 999);
    EXPECT_EQ(m.gameData.levelProgress, c.progress);
    EXPECT_EQ(m.gameData.bombBoosterCount, c.bombs);
    EXPECT_EQ(m.gameData.sameBoosterCount, c.same);
    EXPECT_EQ(m.gameData.dictVideoDatas->size(), 5u);
    refreshes = 0;
    m.SetCoinCount(1);
    // The setter still sends both refreshes, yet the save folder never appears: turning the file
    // off stops the writing, not the messages.
    EXPECT_EQ(refreshes, 2);
    EXPECT_FALSE(FileSystem::Exists(saveDir()));
  }
}

TEST_F(RecordManagerTest, TestScreenStartsANewRecordPoor) {
  RecordManager m;
  m.useTestScreen = true;
  m.initialLevelProgress = 4;
  // The save file stays on here, so useTestScreen gives a new record 9 coins instead of the usual
  // 1000, and initialLevelProgress sets its progress.
  m.InitializeRecord();
  EXPECT_EQ(m.gameData.coinCount, 9);
  EXPECT_EQ(m.gameData.singleBoosterCount, 1);
  EXPECT_EQ(m.gameData.sameBoosterCount, 1);
  EXPECT_EQ(m.gameData.levelProgress, 4);
}

TEST_F(RecordManagerTest, StartNewGameWipesThePreferencesAndTheSaveFolder) {
  RecordManager first = Started();
  first.SetCoinCount(3);
  // Together with the changed coin count, this plants something in each place to be wiped: a
  // preference, and a file in the save folder that is not the record.
  engine::PlayerPrefs::SetInt(InitScript::NO_LIFE_LIMIT, 1);
  FileSystem::WriteFileAtomic(saveDir() + "/other.txt", "x");
  RecordManager m;
  m.startNewGame = true;
  m.InitializeRecord();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(InitScript::NO_LIFE_LIMIT));
  EXPECT_FALSE(FileSystem::Exists(saveDir() + "/other.txt"));
  // A fresh record has 1000 coins, so the 3 saved before is gone, and the new record is on disk
  // before any setter runs.
  EXPECT_EQ(m.gameData.coinCount, 1000);
  EXPECT_EQ(OnDisk(), m.gameData);
}

TEST_F(RecordManagerTest, AtStartFewerLivesGetAStampAndANegativeCountHeals) {
  struct Case { int lives; std::optional<std::string> stamp; int wantLives; std::optional<std::string> wantStamp; };
  // Columns: lives and stamp in the file, then both after the start. A missing stamp becomes now,
  // an existing one is kept, and full lives need none. The count of -2 heals to 5 but is stamped
  // all the same, because the count as loaded was below five.
  const Case cases[] = {
      {3, std::nullopt, 3, "2026-12-26 09:30:00"},
      {3, "2026-12-26 08:00:00", 3, "2026-12-26 08:00:00"},
      {-2, std::nullopt, 5, "2026-12-26 09:30:00"},
      {5, std::nullopt, 5, std::nullopt},
  };
  for (const Case& c : cases) {
    // The first start supplies a complete record, so the file written below differs from a normal
    // one in lives and stamp alone.
    GameData d = Started().gameData;
    d.lifeAmount = c.lives;
    d.lastLifeDownTime = c.stamp;
    WriteRaw(*IOHelper::WriteText(d, IOHelper::kDefaultKey));
    RecordManager m = Started();
    EXPECT_EQ(m.gameData.lifeAmount, c.wantLives);
    EXPECT_EQ(m.gameData.lastLifeDownTime, c.wantStamp);
    EXPECT_EQ(OnDisk()->lastLifeDownTime, c.stamp);  // in memory only
  }
}

TEST_F(RecordManagerTest, LifeDownStampsOnlyTheFirstLifeLost) {
  RecordManager m = Started();
  m.LifeDown();
  EXPECT_EQ(m.LifeAmount(), 4);
  EXPECT_EQ(m.LastLifeDownTime(), "2026-12-26 09:30:00");
  // The second loss comes 100 seconds later and must not move the stamp, which is set when the
  // count leaves five.
  Clock::Advance(100);
  m.LifeDown();
  EXPECT_EQ(m.LifeAmount(), 3);
  EXPECT_EQ(m.LastLifeDownTime(), "2026-12-26 09:30:00");
  EXPECT_EQ(OnDisk()->lifeAmount, 3);
  // At zero there is nothing to spend, and the count must not go negative.
  m.SetLifeAmount(0);
  m.LifeDown();
  EXPECT_EQ(m.LifeAmount(), 0);
}

TEST_F(RecordManagerTest, LifeDownSpendsNothingWhileLivesAreInfinite) {
  RecordManager m = Started();
  InitScript::SetInfiniteLifeTime(1);
  m.LifeDown();
  EXPECT_EQ(m.LifeAmount(), 5);
  // One hour is 3600 seconds, so this lands one second past the end and lives are spent again.
  Clock::Advance(3601);
  m.LifeDown();
  EXPECT_EQ(m.LifeAmount(), 4);
}

TEST_F(RecordManagerTest, LifeUpMovesTheTimerOnlyForAutomaticGainsBelowFour) {
  struct Case { int lives; bool autoUp; int wantLives; const char* wantStamp; };
  // An automatic gain moves the stamp on by thirty minutes, 09:00 to 09:30, if there were fewer
  // than four lives before it. The gain from four to five fills the lives and leaves the stamp, as
  // does a gain that is not automatic. At five, neither changes.
  const Case cases[] = {
      {4, true, 5, "2026-12-26 09:00:00"},
      {3, true, 4, "2026-12-26 09:30:00"},
      {3, false, 4, "2026-12-26 09:00:00"},
      {0, true, 1, "2026-12-26 09:30:00"},
      {5, true, 5, "2026-12-26 09:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lives);
    RecordManager m = Started();
    m.gameData.lifeAmount = c.lives;
    m.gameData.lastLifeDownTime = "2026-12-26 09:00:00";
    m.LifeUp(c.autoUp);
    EXPECT_EQ(m.LifeAmount(), c.wantLives);
    EXPECT_EQ(m.LastLifeDownTime(), c.wantStamp);
  }
}

TEST_F(RecordManagerTest, LifeUpWithAnUnreadableStampCountsFromNow) {
  RecordManager m = Started();
  m.gameData.lifeAmount = 2;
  m.gameData.lastLifeDownTime = "26/12/2026 09:00";
  Log::Clear();
  m.LifeUp(true);
  // The unreadable stamp is replaced by now, 09:30, and the automatic gain then adds its thirty
  // minutes.
  EXPECT_EQ(m.LastLifeDownTime(), "2026-12-26 10:00:00");
  EXPECT_TRUE(Log::Contains("is not a date-time; taken as now"));
}

TEST_F(RecordManagerTest, GiftQuotaKeepsItsGapAndItsDailyCap) {
  RecordManager m = Started();
  std::vector<std::string> android;
  RecordManager::androidLog = [&](const std::string& s) { android.push_back(s); };
  EXPECT_TRUE(m.ShowVideo(VideoADPosition::Gift));
  // The gap is five seconds and its end counts as free: refused after four, allowed after the
  // fifth.
  Clock::Advance(4);
  EXPECT_FALSE(m.CanShowVideo(VideoADPosition::Gift));
  EXPECT_FALSE(m.ShowVideo(VideoADPosition::Gift));
  Clock::Advance(1);
  EXPECT_TRUE(m.CanShowVideo(VideoADPosition::Gift));
  // Four calls leave two lines, and both say one play of ten, because the refused ShowVideo is not
  // counted.
  EXPECT_EQ(android, (std::vector<std::string>{"视频广告位 礼盒 当天播放次数：1/10", "视频广告位 礼盒 当天播放次数：1/10"}));
  // Starts at 1 because one play is already counted; nine more make ten. The five seconds after
  // each one keep the gap from refusing the next.
  for (int i = 1; i < 10; ++i) {
    EXPECT_TRUE(m.ShowVideo(VideoADPosition::Gift)) << i;
    Clock::Advance(5);
  }
  EXPECT_EQ(m.gameData.dictVideoDatas->at(VideoADPosition::Gift).playTimesToday, 10);
  // An hour rules out the gap, so the refusal that follows can come from the daily cap alone.
  Clock::Advance(3600);
  EXPECT_FALSE(m.ShowVideo(VideoADPosition::Gift));
  m.ResetVideoData();
  EXPECT_TRUE(m.ShowVideo(VideoADPosition::Gift));
  // Counting does not write; the next write carries it.
  EXPECT_EQ(OnDisk()->dictVideoDatas->at(VideoADPosition::Gift).playTimesToday, 0);
}

TEST_F(RecordManagerTest, QuotaCornerCases) {
  RecordManager m = Started();
  // A reference into the manager's own table, so the edits below act directly on what CanShowVideo
  // reads.
  auto& rows = *m.DictVideoDatas();
  rows[VideoADPosition::Life].totalTimesOneDay = -1;
  rows[VideoADPosition::Life].playTimesToday = 1000;
  EXPECT_TRUE(m.CanShowVideo(VideoADPosition::Life));  // no cap
  // A position without a row is refused, and the lookup must not quietly create one.
  rows.erase(VideoADPosition::GameWin);
  EXPECT_FALSE(m.CanShowVideo(VideoADPosition::GameWin));
  EXPECT_FALSE(m.ShowVideo(VideoADPosition::GameWin));
  rows[VideoADPosition::LevelInfo].lastWatchTime = "yesterday";
  Log::Clear();
  EXPECT_TRUE(m.CanShowVideo(VideoADPosition::LevelInfo));  // unreadable: long ago
  EXPECT_TRUE(Log::Contains("taken as long ago"));
  // This destroys the table that rows refers to, so rows must not be used from here on. Without a
  // table, the answer is a refusal.
  m.DictVideoDatas().reset();
  EXPECT_FALSE(m.CanShowVideo(VideoADPosition::Life));
}

TEST_F(RecordManagerTest, BoosterAmountsByType) {
  RecordManager m = Started();
  m.gameData.singleBoosterCount = 1;
  m.gameData.bombBoosterCount = 2;
  m.gameData.sameBoosterCount = 3;
  EXPECT_EQ(m.GetBoosterItemAmount(BoosterType::SingleDestroy), 1);
  EXPECT_EQ(m.GetBoosterItemAmount(BoosterType::BombDestroy), 2);
  EXPECT_EQ(m.GetBoosterItemAmount(BoosterType::SameDestroy), 3);
  EXPECT_EQ(m.GetBoosterItemAmount(BoosterType::None), 0);
  // A value outside the named types is treated like None and gives 0.
  EXPECT_EQ(m.GetBoosterItemAmount(static_cast<BoosterType>(9)), 0);
}

TEST_F(RecordManagerTest, HeadImageIndexIsKeptOncePerPlayer) {
  RecordManager m = Started();
  // An unknown player reads as -1. Although this is a lookup, it writes the file if the table does
  // not exist yet.
  EXPECT_EQ(m.GetPlayerHeadImageIndex("p1"), -1);
  ASSERT_TRUE(OnDisk()->dictPlayerIdAndImage);  // created and saved on first use
  m.AddPlayerHeadImageIndex("p1", 4);
  // The first index wins: 6 is ignored, and both memory and file keep 4.
  m.AddPlayerHeadImageIndex("p1", 6);
  EXPECT_EQ(m.GetPlayerHeadImageIndex("p1"), 4);
  EXPECT_EQ(OnDisk()->dictPlayerIdAndImage->at("p1"), 4);
}

TEST_F(RecordManagerTest, CoalescedWritesLandOnceWithTheLastValue) {
  RecordManager m = Started();
  m.SetCoalesceWrites(true);
  CountWrites();
  for (int i = 1; i <= 10; ++i) m.SetCoinCount(i);
  // The ten calls change memory alone; the file keeps the 1000 coins of the new record until the
  // flush.
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(OnDisk()->coinCount, 1000);
  EXPECT_TRUE(m.FlushPendingWrite());
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(OnDisk()->coinCount, 10);
  // With nothing pending, the flush still reports success but opens no file.
  EXPECT_TRUE(m.FlushPendingWrite());
  EXPECT_EQ(writes, 1);
}
