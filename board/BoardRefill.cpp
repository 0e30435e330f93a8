// Gravity and refill: the per-frame drop motion, the spawner fill, the fall requests and the
// weighted refill table.
#include <algorithm>

#include "board/Board.h"
#include "core/Configure.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "level/LevelLoader.h"
#include "level/Node.h"
#include "level/Tile.h"
#include "pieces/Item.h"

namespace game {

// Steps the drop from the bottom row up, row 0 being the top, so within one frame a piece is
// updated before the one above it.
void Board::UpdateItemsPosition(float delta) {
  const LevelLoader& level = LevelLoader::Instance();
  const int rows = level.row, columns = level.column;
  // The cells are stored row by row: with 9 columns, cell (2, 3) is index 21. A list shorter than
  // the level's size would be read past its end, so such a frame is skipped.
  if (rows <= 0 || static_cast<int>(nodes.size()) < rows * columns) return;
  for (int i = rows - 1; i >= 0; --i)
    for (int j = 0; j < columns; ++j) {
      Node* n = nodes[static_cast<size_t>(i * columns + j)];
      ItemBase* base = n ? n->item.get() : nullptr;
      if (!base) continue;
      // While a rainbow destroys its targets, the rainbow pieces and those in the effect table
      // hold still; other pieces keep falling.
      if (inRainbowDestroy) {
        if (base->IsCookieRainbow()) continue;
        if (InEffectTable(base)) continue;
      }
      ToItem(base)->UpdateDrop(delta);
    }
}

// The goal checks run again for each empty spawner cell, so they are made against the board as the
// earlier spawns left it.
void Board::GenerateNewItem() {
  const int rows = Row(), columns = Column();
  for (int j = 0; j < columns; ++j)
    for (int i = 0; i < rows; ++i) {
      Node* n = GetNode(i, j);
      if (!n || n->item || !n->tile || !n->CanStoreItem() || !n->tile->IsSpawner) continue;
      std::vector<ItemType> collectables = CheckGenerateCollectable();
      // Range leaves out its upper bound, so this is one chance in two and the coconut draw one in
      // five. With both due, a cell gets a collectable in 1/2 of cases, a coconut in 1/10 and a
      // piece from the ratio table in 2/5.
      if (!collectables.empty() && engine::Random::Range(0, 2) == 1) {
        n->SpawnItemByList(collectables);
      } else if (CheckGenerateCoconut() && engine::Random::Range(0, 5) == 1) {
        n->SpawnItemByList(coconut1Types);
      } else {
        n->SpawnItemByRatioDict();
      }
    }
}

// Goes up each column from the bottom, so a lower piece is asked to fall before the one above it
// needs its cell.
void Board::Fill() {
  const int rows = Row(), columns = Column();
  for (int j = 0; j < columns; ++j)
    for (int i = rows - 1; i >= 0; --i) {
      Node* n = GetNode(i, j);
      ItemBase* base = n ? n->item.get() : nullptr;
      if (base && base->Movable()) ToItem(base)->FillDown();
    }
}

// Built on the first call outside bonus time and kept: a later change to the level's ratios does
// not reach it. A type's chance is its share of the entries.
const std::vector<ItemType>& Board::ItemTypeGenerateRatioList() {
  if (state == GameState::BonusTime) return itemTypeGenerateRatioBounusList;
  if (ratioBuilt_) return itemTypeGenerateRatioList;
  ratioBuilt_ = true;
  const LevelLoader& level = LevelLoader::Instance();
  const int c = level.ColorCount;
  itemTypeGenerateRatioList.clear();
  // Each colour gets 20 entries, so 5 colours give 100. The cap of 6 holds whatever the level's
  // colour count is.
  for (int round = 0; round < 20; ++round)
    for (int k = 0; k < c && k < 6; ++k) itemTypeGenerateRatioList.push_back(Configure::cookieTypeList[static_cast<size_t>(k)]);
  bool hasCatGoal = false;
  for (const GameTarget& g : *level.gameTargetData)
    if (g.type == GameTargetType::Cat) hasCatGoal = true;
  for (const auto& [key, value] : level.ratioDict) {
    if (key.empty()) continue;
    const char last = key.back();
    if (last < '0' || last > '9') continue;
    // The key's last digit is a colour index counted from 0: with 4 colours a key ending in 3
    // stays and one ending in 4 is dropped.
    if ((last - '0') + 1 > c) continue;
    if ((key == "radio_fruit_12" || key == "radio_fruit_13") && !hasCatGoal) continue;
    if (value < 1) continue;
    // A larger value means a rarer piece: 10 gives 10 entries, 30 gives 3, and above 100 gives
    // none. The check before it keeps zero out of the division.
    const int entries = 100 / value;
    const ItemType* kind = Configure::ratioConfigItemTypeDict.Find(key);
    if (!kind) {
      for (int e = 0; e < entries; ++e) engine::Log::Error("Item Ratio is ERROR, ItemKey:" + key);
      continue;
    }
    if (*kind == ItemType::None) continue;
    itemTypeGenerateRatioList.insert(itemTypeGenerateRatioList.end(), static_cast<size_t>(entries), *kind);
  }
  return itemTypeGenerateRatioList;
}

// A goal's type is offered while some are still wanted and none is on the board, so one already in
// play holds back the next.
std::vector<ItemType> Board::CheckGenerateCollectable() {
  collectableGenerateTypes.clear();
  for (GameTarget& g : GameTargets()) {
    if (g.type != GameTargetType::Cat) continue;
    if (g.amount > 0 && GetItemCountInBoard(std::vector<ItemType>{g.itemType}) == 0)
      collectableGenerateTypes.push_back(g.itemType);
  }
  return collectableGenerateTypes;
}

// The first coconut goal decides: with an amount of 2, one coconut on the board allows another and
// two do not.
bool Board::CheckGenerateCoconut() {
  for (GameTarget& g : GameTargets())
    if (g.type == GameTargetType::Coconut) return GetItemCountInBoard(coconutTypes) < g.amount;
  return false;
}

}  // namespace game
