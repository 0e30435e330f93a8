#pragma once
// The record manager's logic: the one player record of a run, its starting values, the
// setters that write it whole, lives and video quotas. GameDataManager wraps it as the scene
// component; tests drive it directly.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/BoosterType.h"
#include "core/GameData.h"
#include "core/GamePlayTempData.h"
#include "core/RankItemData.h"
#include "engine/Math.h"

namespace game {

class RecordManager {
 public:
  static constexpr int LifeRecoveryTime = 1800;  // seconds per life
  static constexpr int MaxLife = 5;
  // Set when the play scene is left through the win, failure or pause panel; not saved.
  static inline bool SceneJumpFromPlayScene = false;
  // The bridge's log line on the Android side; unset away from the device.
  static inline std::function<void(const std::string&)> androidLog;

  // --- settings (a scene may set them) ---
  bool useLocalSaveFile = true;  // as shipped; off plays from a test record and saves nothing
  bool startNewGame = false;     // wipe the preference store and the save folder at start
  bool useTestScreen = false;
  bool TestMode = false;
  bool useCheatUI = false;
  bool disableRank = true;
  int totalLevelNum = 300;
  int initialLevelProgress = 1;
  std::string saveFileName = "GameData.sav";
  std::string saveKey;  // empty: the built-in key; another length than 32 is refused at start

  // --- scratch values kept for the whole run ---
  int lastPlayedLevelNumber = 1;
  GamePlayTempData tempData;
  GameData gameData;
  int bigLevelGroupIndex = -1;
  int smallLevelGroupIndex = -1;
  engine::Vector3 scrollViewContentPos{};
  engine::Vector3 bigLevelGroupContentLocalPosition{};
  engine::Vector3 smallLevelGroupContentLocalPosition{};
  engine::Vector3 bigLevelGroupContentInitialPosition{};
  engine::Vector3 smallLevelGroupContentInitialPosition{};
  bool setupLevelSelectInitialPosition = false;
  bool loadedResources = false;
  std::optional<std::vector<RankItemData>> RankDataList;
  std::optional<RankItemData> PlayerRankData;
  bool isConnectedToGoogle = false;

  virtual ~RecordManager() = default;

  // What the manager does when its object is created, after the single-instance test:
  // wipe on `startNewGame`, then load the record or make and write the starting one.
  void InitializeRecord();

  // "<persistent data>/Save" and the file in it.
  std::string SaveFilePath() const;
  std::string SaveFileFullPath() const;

  // Writes the whole record (with the save file on) and broadcasts "UI_Refresh". False
  // when the write failed; the file then still holds the previous record. While writes are
  // coalesced, the write waits for FlushPendingWrite (once a frame).
  bool SaveData();
  void SetCoalesceWrites(bool on) { coalesceWrites_ = on; }
  // False when this run plays without the save file although it is switched on (its key was
  // refused, it could not be read): nothing is written over it.
  bool saveFileInUse() const { return useLocalSaveFile && !saveFileRefused_; }
  bool writePending() const { return writeRequested_ || writeFailed_; }
  // Writes a record left waiting by SaveData or by a failed write; true when nothing is left.
  bool FlushPendingWrite();
  // The once-a-frame write: only what SaveData asked for since the last try, so a disk that
  // keeps failing is not retried (and logged) every frame; the next change, a pause or the
  // quit tries again.
  bool FlushRequestedWrite();

  // --- properties: each setter stores, then saves ---
  int CoinCount() const { return gameData.coinCount; }
  void SetCoinCount(int v);
  int LevelProgress() const { return gameData.levelProgress; }
  void SetLevelProgress(int v);
  float TotalPayMoney() const { return gameData.totalPayMoney; }
  void SetTotalPayMoney(float v);
  int LifeAmount() const { return gameData.lifeAmount; }
  void SetLifeAmount(int v);
  const std::optional<std::string>& LastLifeDownTime() const { return gameData.lastLifeDownTime; }
  void SetLastLifeDownTime(std::optional<std::string> v);
  const std::optional<std::string>& LastRunGameDate() const { return gameData.lastRunGameDate; }
  void SetLastRunGameDate(std::optional<std::string> v);
  const std::optional<std::string>& LastDailyRewardDate() const { return gameData.lastDailyRewardDate; }
  void SetLastDailyRewardDate(std::optional<std::string> v);
  const std::optional<std::vector<int>>& LevelStarList() const { return gameData.levelStarList; }
  void SetLevelStarList(std::optional<std::vector<int>> v);
  int DailyRewardDays() const { return gameData.dailyRewardDays; }
  void SetDailyRewardDays(int v);  // above 7 wraps to 1
  int SingleBoosterCount() const { return gameData.singleBoosterCount; }
  void SetSingleBoosterCount(int v);
  int BombBoosterCount() const { return gameData.bombBoosterCount; }
  void SetBombBoosterCount(int v);
  int SameBoosterCount() const { return gameData.sameBoosterCount; }
  void SetSameBoosterCount(int v);
  int GameBeforeItemColRowBreaker() const { return gameData.gameBeforeItemColRowBreaker; }
  void SetGameBeforeItemColRowBreaker(int v);
  int GameBeforeItemBombBreaker() const { return gameData.gameBeforeItemBombBreaker; }
  void SetGameBeforeItemBombBreaker(int v);
  int GameBeforeItemRainbow() const { return gameData.gameBeforeItemRainbow; }
  void SetGameBeforeItemRainbow(int v);
  bool RemoveAds() const { return gameData.removeAds; }
  void SetRemoveAds(bool v);
  // The chest panels edit these in place; the change reaches the file with the next write.
  std::optional<std::vector<game::PlayerLevelTaskData>>& PlayerLevelTaskData() { return gameData.playerLevelTaskDatas; }
  void SetPlayerLevelTaskData(std::optional<std::vector<game::PlayerLevelTaskData>> v);
  std::optional<game::PlayerStarTaskData>& PlayerStarTaskData() { return gameData.playerStarTaskData; }
  void SetPlayerStarTaskData(std::optional<game::PlayerStarTaskData> v);
  std::optional<std::map<VideoADPosition, VideoADData>>& DictVideoDatas() { return gameData.dictVideoDatas; }
  void SetDictVideoDatas(std::optional<std::map<VideoADPosition, VideoADData>> v);
  std::optional<std::map<std::string, int>>& DictPlayerIdAndImage() { return gameData.dictPlayerIdAndImage; }
  void SetDictPlayerIdAndImage(std::optional<std::map<std::string, int>> v);

  // --- operations ---
  void LifeDown();
  void LifeUp(bool isAutoUp);
  void LifeInfinity() {}
  bool CanShowVideo(VideoADPosition pos);
  // Counts a play when the quota allows one. Does not save.
  bool ShowVideo(VideoADPosition pos);
  void ResetVideoData();
  int GetBoosterItemAmount(BoosterType type) const;
  int GetPlayerHeadImageIndex(const std::string& playerId);
  void AddPlayerHeadImageIndex(const std::string& playerId, int imageHeadIndex);

  // The five starting quota rows, each open at once (last play 500 s ago).
  void CreateStaticData() { gameData.dictVideoDatas = StartingQuotas(); }
  static std::map<VideoADPosition, VideoADData> StartingQuotas();
  // A new player's record (the save file on) and the in-memory test record (off).
  GameData StartingRecord() const;
  GameData TestRecord() const;

 private:
  bool QuotaAllows(const VideoADData& d) const;
  static void AddStartingTasks(GameData& d);
  void LoadOrCreate();
  // The file cannot be used but may hold the player's record: never write over it.
  void PlayWithoutTheFile(const std::string& why);
  void Broadcast() const;
  bool WriteNow();

  bool coalesceWrites_ = false;
  bool writeRequested_ = false;
  bool writeFailed_ = false;
  bool saveFileRefused_ = false;  // a refused key: neither read nor write the file this run
};

}  // namespace game
