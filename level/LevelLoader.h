#pragma once
// The data of the one level about to be played or being played. One call reads everything
// from the level file; the board then changes parts of it in place (goal amounts, the
// colour count, the oil goal), which is why every replay reads the file again.
//
// Per-cell lists are in cell index order: row from the top x column + column.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/LevelTypes.h"

namespace game {

class LevelLoader {
 public:
  // The one instance of the run. The scene object that keeps it alive comes with the
  // engine's object model; the data and the loading live here.
  static LevelLoader& Instance();

  LevelLoader();

  // Sets `level`, clears and reads the file. False when the file is malformed: one line is
  // logged, the data is left as far as the load got, and the caller must open nothing.
  bool LoadLevel(int level);
  void ClearDatas();
  bool LoadLevelConfig();

  // The data, in the order of the level model.
  int level = 1;
  int moves = 99;
  bool timeMode = false;
  int timeTotal = 0;
  int row = 0;
  int column = 0;
  int ColorCount = 5;
  std::vector<TileType> tileLayerData;
  std::vector<int> spawnerTileData;
  std::vector<ItemType> itemLayerData;
  std::vector<ItemType> hideConfigItemLayerData;
  std::vector<ItemData> itemDetailedInfomation;
  std::vector<JellyType> jellyLayerData;
  std::vector<TargetBearData> bearLayerData;
  std::vector<LockType> lockLayerData;
  std::vector<OilType> oilLayerData;
  std::optional<std::vector<int>> footclothValue;  // absent without a footcloth section
  // One list object for the whole run: the board and the goal bar keep a reference to it.
  const std::shared_ptr<std::vector<GameTarget>> gameTargetData;
  InsertionMap<GridPos, GridPos> fromToDict;  // portal entrance -> exit
  InsertionMap<GridPos, std::vector<GridPos>> dictMultipleFromTo;
  InsertionMap<std::string, int> ratioDict;
  std::vector<std::vector<GridPos>> roadData;
  std::vector<std::vector<GridPos>> barData;
  std::vector<GridPos> mapExitData;
  std::optional<std::vector<std::string>> timebombValue;  // absent without a timer section
  std::optional<std::vector<std::vector<std::string>>> timebommValueMatrix;
  std::vector<int> mapValue;
  int magicChargePoint = 200;
  int fxBurstCount = 70;
  bool loading = false;
  bool AutoOilTarget = false;
  bool hasHelp = false;
  bool fromOneToMulti = false;
  std::string helpMagic;
  std::optional<std::string> helpImage;
  std::optional<std::vector<int>> helpScreen;  // absent when a help section lacks it
  std::vector<GridPos> helpPointsList;
  GridPos helpMagicPoint;
  std::vector<int> magicSelectList;  // pre-level items the level offers: 0 line, 1 bomb, 2 rainbow
  std::vector<bool> bRoadData;
  std::optional<std::vector<std::string>> bearTypes;  // absent without a jelly_bear section

  int CellCount() const { return row * column; }
  // The map value of a cell; cells past the end of a short map are holes.
  int MapValueAt(int index) const {
    return index >= 0 && static_cast<size_t>(index) < mapValue.size() ? mapValue[static_cast<size_t>(index)] : 0;
  }

 private:
  void ReadLevel();
  void ReadHelp(const std::optional<std::string>& help);
  void ApplyMap();
  void ApplySpawners(const std::optional<std::string>& text);
  void ApplySymbols(const std::vector<std::string>& symbols);
  void GroupCakes();
  void ApplyMoveStaticStones(const std::optional<std::vector<int>>& digits);
  void ApplyTools(const std::optional<std::vector<std::string>>& tools);
  void ApplyRoads(const std::optional<std::string>& text);
  void ApplyJelly(std::optional<std::vector<int>> values);
  void ApplyOil(const std::optional<std::vector<int>>& values);
  void ApplyLocks(const std::optional<std::vector<int>>& values);
  void ApplyPortals(const std::optional<std::string>& text);
  void ApplyExits(const std::optional<std::string>& text);
  void ApplyBars(const std::optional<std::string>& text);
  void ApplyTimers();
  void ApplyFactories(const std::optional<std::vector<std::string>>& chars);
  void ApplyHardStones(const std::optional<std::vector<std::string>>& chars);
  void ApplyFireflies(const std::optional<std::vector<int>>& digits);
  void ApplyMovingOil(const std::optional<std::vector<int>>& digits);
  void ApplyFootcloth(const std::optional<std::vector<int>>& digits);
  void ApplyBears(const std::optional<std::string>& screen);
  void ReadTargets(const std::optional<std::string>& whole, bool hasJellyValues);
  void ReadRatios(const std::optional<std::string>& whole);
  void ReadMagicSelect(const std::optional<std::string>& whole);
  void ReadHideLayer();
  // Messages name the level, the file and, where one applies, the section.
  std::string FilePrefix() const;
  void Warn(const std::string& what) const;
  void CheckLineEnds(const std::string& text) const;
  void WarnOfMapRowsWithoutComma(const std::string& map) const;
  void CheckBoardCanBePlayed() const;
  std::string file_;  // the file being read, for messages
  void RemoveLock(int index);
  bool HasGoal(GameTargetType type) const;
  bool HasGoalWithAmountZero() const;
};

// Inline: the board asks for its size this way in every cell lookup.
inline LevelLoader& LevelLoader::Instance() {
  static LevelLoader instance;
  return instance;
}

}  // namespace game
