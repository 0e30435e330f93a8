/*
 * Keeps the player's record in memory and carries it to and from one save file. InitializeRecord
 * comes first: it sets the key, loads the record or makes a new one, and settles whether the file
 * may be written in this run. After that the setters change gameData and call SaveData, which
 * writes at once or, with coalescing on, leaves a request for the flush methods to carry out. The
 * same record holds the lives and the video quotas, whose waits are measured from stored time
 * texts against the clock.
 */
#include "core/RecordManager.h"

#include "core/Configure.h"
#include "core/IOHelper.h"
#include "core/InitScript.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Messenger.h"
#include "engine/Prefs.h"

namespace game {
using engine::Clock;
using engine::DateTime;
using engine::Log;

namespace {
std::string NowText() { return Clock::Now().ToString(); }
}  // namespace

std::string RecordManager::SaveFilePath() const { return engine::Application::persistentDataPath() + "/Save"; }
std::string RecordManager::SaveFileFullPath() const { return SaveFilePath() + "/" + saveFileName; }

void RecordManager::Broadcast() const { engine::Messenger::Broadcast(MessageEvents::UI_Refresh); }

std::map<VideoADPosition, VideoADData> RecordManager::StartingQuotas() {
  // 500 s lies beyond the longest wait below, 300 s, so QuotaAllows finds no placement still
  // waiting.
  const std::string opened = Clock::Now().AddSeconds(-500).ToString();
  std::map<VideoADPosition, VideoADData> m;
  m[VideoADPosition::RightTopBar] = VideoADData(VideoADPosition::RightTopBar, 60, opened, 5);
  m[VideoADPosition::LevelInfo] = VideoADData(VideoADPosition::LevelInfo, 300, opened, 5);
  m[VideoADPosition::Life] = VideoADData(VideoADPosition::Life, 60, opened, 10);
  m[VideoADPosition::GameWin] = VideoADData(VideoADPosition::GameWin, 300, opened, 5);
  m[VideoADPosition::Gift] = VideoADData(VideoADPosition::Gift, 5, opened, 10);
  return m;
}

// Replaces both kinds of task in d: fifteen level tasks, for levels 20, 40 and on to 300, and a
// fresh star task. Progress already held in d is lost.
void RecordManager::AddStartingTasks(GameData& d) {
  std::vector<game::PlayerLevelTaskData> tasks;
  for (int level = 20; level <= 300; level += 20) tasks.emplace_back(level, false);
  d.playerLevelTaskDatas = std::move(tasks);
  d.playerStarTaskData = game::PlayerStarTaskData{};
}

GameData RecordManager::StartingRecord() const {
  GameData d;
  d.lifeAmount = 5;
  d.coinCount = useTestScreen ? 9 : 1000;
  const int boosters = useTestScreen ? 1 : 5;
  d.singleBoosterCount = d.bombBoosterCount = d.sameBoosterCount = boosters;
  d.levelProgress = initialLevelProgress;
  AddStartingTasks(d);
  d.dictVideoDatas = StartingQuotas();
  return d;
}

GameData RecordManager::TestRecord() const {
  GameData d;
  d.lifeAmount = 5;
  d.coinCount = 99999;
  d.singleBoosterCount = 999;
  if (useTestScreen) {
    d.levelProgress = 300;
    d.bombBoosterCount = 999;
    d.sameBoosterCount = 999;
  } else {
    d.levelProgress = 1000;
    d.bombBoosterCount = 99;
    d.sameBoosterCount = 0;
  }
  d.dictVideoDatas = StartingQuotas();
  AddStartingTasks(d);
  return d;
}

void RecordManager::InitializeRecord() {
  // The wipe comes before the load, so that LoadOrCreate finds no old file and starts a new
  // record.
  if (startNewGame) {
    engine::PlayerPrefs::DeleteAll();
    if (IOHelper::IsDirectoryExists(SaveFilePath())) engine::FileSystem::RemoveAll(SaveFilePath());
  }
  saveFileRefused_ = false;
  if (useLocalSaveFile) {
    if (!IOHelper::SetKey(saveKey.empty() ? IOHelper::kDefaultKey : std::string_view(saveKey))) {
      // Writing under a key nobody asked for would leave a file no build can read; play the
      // starting record without touching the file instead.
      saveFileRefused_ = true;
      Log::Error("the save file is not used in this run: its key setting was refused");
      gameData = StartingRecord();
    } else {
      LoadOrCreate();
    }
  } else {
    Log::Warning("useLocalSaveFile is off: playing from a test record, nothing is saved");
    gameData = TestRecord();
  }
  // Below full lives the recovery needs a start time, so a missing one becomes now. A negative
  // count is set to 5. Both changes stay in memory until the next write.
  if (gameData.lifeAmount < MaxLife) {
    if (gameData.lifeAmount < 0) gameData.lifeAmount = MaxLife;
    if (!gameData.lastLifeDownTime || gameData.lastLifeDownTime->empty()) gameData.lastLifeDownTime = NowText();
  }
}

namespace {
// The damaged file moves aside under the first free name: "GameData.sav.corrupt", then
// "GameData.sav.corrupt.1" and on. A name taken by anything is passed over, never replaced.
std::optional<std::string> KeepDamagedCopy(const std::string& file, const std::string& fileName, std::string& why) {
  constexpr int kCopies = 1000;
  // Tries the plain suffix, then .1 to .999. Only a taken name leads to another try; a failed move
  // ends the search at once, with the reason in why.
  for (int n = 0; n < kCopies; ++n) {
    const std::string suffix = n == 0 ? ".corrupt" : ".corrupt." + std::to_string(n);
    switch (engine::FileSystem::RenameNoReplace(file, file + suffix, &why)) {
      case engine::FileSystem::MoveResult::Moved: return fileName + suffix;
      case engine::FileSystem::MoveResult::Taken: continue;
      case engine::FileSystem::MoveResult::Failed: return std::nullopt;
    }
  }
  why = std::to_string(kCopies) + " damaged copies are kept already";
  return std::nullopt;
}
}  // namespace

void RecordManager::PlayWithoutTheFile(const std::string& why) {
  // SaveData and both flushes test this flag, so from here on no setter can overwrite the file.
  saveFileRefused_ = true;
  Log::Error(why + ": playing a new record in memory for this run; the file is left as it is and nothing is saved");
  gameData = StartingRecord();
}

// A good record is used as it is, an unreadable file is left alone, and a damaged one is first
// moved aside. The write at the end is reached only when no file was there or the damaged one has
// been moved away.
void RecordManager::LoadOrCreate() {
  const std::string dir = SaveFilePath();
  const std::string file = SaveFileFullPath();
  if (IOHelper::IsDirectoryExists(dir)) {
    // Only this run writes here: what an earlier run's cut-off writes left can go.
    if (engine::Application::HoldsDataFolderLock()) engine::FileSystem::RemoveLeftoverTemporaries(file);
    SaveReadResult r = IOHelper::GetData(file);
    if (r.status == SaveReadStatus::Ok) {
      gameData = std::move(*r.data);
      // A record without its lists would break the chests and the quotas later on.
      std::string filled;
      if (!gameData.playerLevelTaskDatas) {
        // Built in a temporary because AddStartingTasks also resets the star task, which the
        // loaded record may still hold.
        GameData start;
        AddStartingTasks(start);
        gameData.playerLevelTaskDatas = std::move(start.playerLevelTaskDatas);
        filled += " playerLevelTaskDatas";
      }
      if (!gameData.playerStarTaskData) {
        gameData.playerStarTaskData = game::PlayerStarTaskData{};
        filled += " playerStarTaskData";
      }
      if (!gameData.dictVideoDatas) {
        gameData.dictVideoDatas = StartingQuotas();
        filled += " dictVideoDatas";
      }
      if (!filled.empty()) Log::Warning("save file lacked" + filled + "; filled with starting values");
      return;
    }
    if (r.status == SaveReadStatus::Unreadable) {
      // Not damaged: the record may be whole behind a permission or a folder in the way.
      PlayWithoutTheFile("save file " + file + " cannot be read (" + r.detail + ")");
      return;
    }
    if (r.status == SaveReadStatus::Missing) {
      Log::Info("no save file in " + dir + "; starting a new record");
    } else {
      const std::string damage = std::string(SaveReadStatusText(r.status)) + (r.detail.empty() ? "" : " (" + r.detail + ")");
      std::string why;
      const auto kept = KeepDamagedCopy(file, saveFileName, why);
      if (!kept) {
        PlayWithoutTheFile("save file " + file + " " + damage + ", and no copy of it could be kept (" + why + ")");
        return;
      }
      Log::Error("save file " + file + " " + damage + "; kept as " + *kept + ", starting a new record");
    }
  }
  gameData = StartingRecord();
  IOHelper::CreateDirectory(dir);
  SaveData();
}

bool RecordManager::WriteNow() {
  // Cleared before the attempt, so that a failure leaves only writeFailed_ set:
  // FlushRequestedWrite then waits for the next change, while FlushPendingWrite tries again.
  writeRequested_ = false;
  // On failure the record stays in memory; the next save, a pause or the quit tries again.
  writeFailed_ = !IOHelper::SetData(SaveFileFullPath(), gameData);
  return !writeFailed_;
}

// With coalescing on, true means only that the write is requested; its outcome shows in a later
// flush. UI_Refresh goes out in either case, even when the file is not in use.
bool RecordManager::SaveData() {
  bool ok = true;
  if (useLocalSaveFile && !saveFileRefused_) {
    if (coalesceWrites_)
      writeRequested_ = true;
    else
      ok = WriteNow();
  }
  Broadcast();
  return ok;
}

bool RecordManager::FlushPendingWrite() {
  // writePending covers failed writes too, so this flush retries them. With nothing waiting or no
  // file in use it reports success.
  if (!writePending() || !useLocalSaveFile || saveFileRefused_) return true;
  return WriteNow();
}

bool RecordManager::FlushRequestedWrite() {
  // With no new request the answer still tells of an earlier failure, so the caller sees false
  // until a write succeeds.
  if (!writeRequested_ || !useLocalSaveFile || saveFileRefused_) return !writeFailed_;
  return WriteNow();
}

void RecordManager::SetCoinCount(int v) {
  gameData.coinCount = v;
  SaveData();
  Broadcast();
}
void RecordManager::SetLevelProgress(int v) {
  gameData.levelProgress = v;
  Broadcast();
  SaveData();
}
void RecordManager::SetTotalPayMoney(float v) {
  gameData.totalPayMoney = v;
  Broadcast();
  SaveData();
}
void RecordManager::SetLifeAmount(int v) {
  gameData.lifeAmount = v;
  SaveData();
  Broadcast();
}
void RecordManager::SetLastLifeDownTime(std::optional<std::string> v) {
  gameData.lastLifeDownTime = std::move(v);
  SaveData();
  Broadcast();
}
void RecordManager::SetLastRunGameDate(std::optional<std::string> v) {
  gameData.lastRunGameDate = std::move(v);
  SaveData();
  Broadcast();
}
void RecordManager::SetLastDailyRewardDate(std::optional<std::string> v) {
  gameData.lastDailyRewardDate = std::move(v);
  SaveData();
  Broadcast();
}
void RecordManager::SetLevelStarList(std::optional<std::vector<int>> v) {
  gameData.levelStarList = std::move(v);
  SaveData();
  Broadcast();
}
void RecordManager::SetDailyRewardDays(int v) {
  // 7 stays and 8 becomes 1. There is no lower bound, so 0 is stored as given.
  gameData.dailyRewardDays = v > 7 ? 1 : v;
  SaveData();
  Broadcast();
}
// This setter and those after it leave UI_Refresh to SaveData, which sends it for them.
void RecordManager::SetSingleBoosterCount(int v) {
  gameData.singleBoosterCount = v;
  SaveData();
}
void RecordManager::SetBombBoosterCount(int v) {
  gameData.bombBoosterCount = v;
  SaveData();
}
void RecordManager::SetSameBoosterCount(int v) {
  gameData.sameBoosterCount = v;
  SaveData();
}
void RecordManager::SetGameBeforeItemColRowBreaker(int v) {
  gameData.gameBeforeItemColRowBreaker = v;
  SaveData();
}
void RecordManager::SetGameBeforeItemBombBreaker(int v) {
  gameData.gameBeforeItemBombBreaker = v;
  SaveData();
}
void RecordManager::SetGameBeforeItemRainbow(int v) {
  gameData.gameBeforeItemRainbow = v;
  SaveData();
}
void RecordManager::SetRemoveAds(bool v) {
  gameData.removeAds = v;
  SaveData();
}
void RecordManager::SetPlayerLevelTaskData(std::optional<std::vector<game::PlayerLevelTaskData>> v) {
  gameData.playerLevelTaskDatas = std::move(v);
  SaveData();
}
void RecordManager::SetPlayerStarTaskData(std::optional<game::PlayerStarTaskData> v) {
  gameData.playerStarTaskData = std::move(v);
  SaveData();
}
void RecordManager::SetDictVideoDatas(std::optional<std::map<VideoADPosition, VideoADData>> v) {
  gameData.dictVideoDatas = std::move(v);
  SaveData();
}
void RecordManager::SetDictPlayerIdAndImage(std::optional<std::map<std::string, int>> v) {
  gameData.dictPlayerIdAndImage = std::move(v);
  SaveData();
}

void RecordManager::LifeDown() {
  if (InitScript::IsInfiniteLife()) return;
  // The recovery clock starts with the first life lost from full; a loss at 4 or fewer must not
  // restart it. The test therefore comes before the count is lowered.
  if (gameData.lifeAmount == MaxLife) SetLastLifeDownTime(NowText());
  if (gameData.lifeAmount > 0) SetLifeAmount(gameData.lifeAmount - 1);
}

void RecordManager::LifeUp(bool isAutoUp) {
  if (gameData.lifeAmount > 4) return;
  // The stored time moves on by one life's worth instead of jumping to now, so time already waited
  // is kept: at 3 lives with 10:00:00 stored, the count goes to 4 and the stamp to 10:30:00. From
  // 4 the lives become full, and LifeDown sets a new stamp at the next loss. A life that is not
  // automatic leaves the stamp alone.
  if (gameData.lifeAmount <= 3 && isAutoUp) {
    const std::string stored = gameData.lastLifeDownTime.value_or("");
    auto from = DateTime::Parse(stored);
    if (!from) {
      Log::Warning("lastLifeDownTime \"" + stored + "\" is not a date-time; taken as now");
      from = Clock::Now();
    }
    SetLastLifeDownTime(from->AddSeconds(LifeRecoveryTime).ToString());
  }
  SetLifeAmount(gameData.lifeAmount + 1);
}

bool RecordManager::QuotaAllows(const VideoADData& d) const {
  // -1 means no daily limit. With a limit of 5, the fifth play brings playTimesToday to 5 and the
  // next is refused however long ago the last one was.
  if (d.totalTimesOneDay != -1 && d.playTimesToday >= d.totalTimesOneDay) return false;
  auto last = DateTime::Parse(d.lastWatchTime);
  if (!last) {
    // An unreadable stamp must not close the placement for good.
    Log::Warning(std::string("lastWatchTime \"") + d.lastWatchTime + "\" of " + VideoADPositionName(d.adPosition) +
                 " is not a date-time; taken as long ago");
    return true;
  }
  // The wait ends on the exact second: with 60 s, a play is refused at 59 and allowed at 60.
  return Clock::Now().SecondsSince(*last) >= d.recycleTIme;
}

bool RecordManager::CanShowVideo(VideoADPosition pos) {
  if (!gameData.dictVideoDatas) return false;
  auto it = gameData.dictVideoDatas->find(pos);
  if (it == gameData.dictVideoDatas->end()) return false;
  const VideoADData& d = it->second;
  // An unset androidLog is an empty std::function, and calling that would throw.
  if (pos == VideoADPosition::Gift && androidLog)
    androidLog("视频广告位 礼盒 当天播放次数：" + std::to_string(d.playTimesToday) + "/" + std::to_string(d.totalTimesOneDay));
  return QuotaAllows(d);
}

bool RecordManager::ShowVideo(VideoADPosition pos) {
  if (!gameData.dictVideoDatas) return false;
  auto it = gameData.dictVideoDatas->find(pos);
  if (it == gameData.dictVideoDatas->end() || !QuotaAllows(it->second)) return false;
  // Count and stamp change only after the test, so a refused play uses up nothing and an allowed
  // one starts the next wait.
  it->second.playTimesToday += 1;
  it->second.lastWatchTime = NowText();
  return true;
}

void RecordManager::ResetVideoData() {
  if (!gameData.dictVideoDatas) return;
  // lastWatchTime is left alone, so a wait still running goes on after the reset. Nothing is saved
  // here.
  for (auto& [pos, d] : *gameData.dictVideoDatas) d.playTimesToday = 0;
}

int RecordManager::GetBoosterItemAmount(BoosterType type) const {
  switch (type) {
    case BoosterType::SingleDestroy: return gameData.singleBoosterCount;
    case BoosterType::BombDestroy: return gameData.bombBoosterCount;
    case BoosterType::SameDestroy: return gameData.sameBoosterCount;
    default: return 0;
  }
}

int RecordManager::GetPlayerHeadImageIndex(const std::string& playerId) {
  // A lookup can write: with no map yet, an empty one is stored and saved, because the optional
  // must hold a value before it is dereferenced. An unknown id gives -1 and is not added.
  if (!gameData.dictPlayerIdAndImage) SetDictPlayerIdAndImage(std::map<std::string, int>{});
  auto it = gameData.dictPlayerIdAndImage->find(playerId);
  return it == gameData.dictPlayerIdAndImage->end() ? -1 : it->second;
}

void RecordManager::AddPlayerHeadImageIndex(const std::string& playerId, int imageHeadIndex) {
  if (!gameData.dictPlayerIdAndImage) SetDictPlayerIdAndImage(std::map<std::string, int>{});
  // emplace does not replace: an id already present keeps its first index.
  gameData.dictPlayerIdAndImage->emplace(playerId, imageHeadIndex);
  SaveData();
}

}  // namespace game
