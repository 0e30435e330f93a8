// The level start: 2.2 s after the first frame the chosen pre-level items take the place of
// random plain pieces, then the first cascade starts.
#include <algorithm>

#include "board/Board.h"
#include "core/AudioManager.h"
#include "core/Configure.h"
#include "core/ParticleManager.h"
#include "core/ResourceManager.h"
#include "platform/AndroidSDKManager.h"
#include "core/GameDataManager.h"
#include "core/Yielders.h"
#include "engine/Random.h"
#include "level/LevelLoader.h"
#include "level/Node.h"
#include "pieces/Item.h"

namespace game {

// Gathers the replaceable pieces once, then takes one out of the list for each item placed, so two
// chosen items cannot land on the same piece.
engine::Routine Board::LevelStart() {
  const LevelLoader& level = LevelLoader::Instance();
  std::vector<engine::Ref<Item>> candidates;
  for (ItemBase* base : GetListItem()) {
    if (!base || !base->node || !base->IsFruit() || base->IsBreaker()) continue;
    const Node* n = base->node.get();
    auto at = [n](const GridPos& p) { return p.row == n->i && p.column == n->j; };
    // Pieces on the level's help cells are left out, so a random replacement cannot change what
    // those cells hold.
    if (!level.helpPointsList.empty() && std::any_of(level.helpPointsList.begin(), level.helpPointsList.end(), at))
      continue;
    if (!level.helpMagic.empty() && at(level.helpMagicPoint)) continue;
    candidates.emplace_back(ToItem(base));
  }

  GameDataManager* record = GameDataManager::Instance();
  // A copy, so the loop does not depend on the record's own list staying unchanged. Without a
  // record nothing is chosen.
  const std::vector<int> choices = record ? record->tempData.magicSelectList : std::vector<int>{};
  if (!choices.empty()) {
    for (int code : choices) {
      if (candidates.empty()) break;
      // Both numbers are drawn before the code is checked, so an unknown code still uses up two
      // draws, though it leaves the candidates as they were.
      const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
      const int draw = engine::Random::Range(0, 2);
      Item* item = candidates[static_cast<size_t>(pick)].get();
      if (code < 0 || code > 2) continue;  // an unknown code places nothing
      candidates.erase(candidates.begin() + pick);
      if (!item) continue;
      // The stock never goes below 0: a free item (a video's) is placed without one.
      if (code == 0) {
        AndroidSDKManager::Instance()->Use(Configure::PROP_PRE_COLROW);
        AudioMgr::GetInstance()->PlaySound("Sound/sound_create");
        // Column or row breaker at even odds.
        item->SetNext(draw == 0 ? ItemType::Cookie1ColumnBreaker : ItemType::Cookie1RowBreaker);
        if (record && record->GameBeforeItemColRowBreaker() > 0)
          record->SetGameBeforeItemColRowBreaker(record->GameBeforeItemColRowBreaker() - 1);
      } else if (code == 1) {
        AndroidSDKManager::Instance()->Use(Configure::PROP_PRE_BOMB);
        item->SetNext(ItemType::Cookie1BombBreaker);
        if (record && record->GameBeforeItemBombBreaker() > 0)
          record->SetGameBeforeItemBombBreaker(record->GameBeforeItemBombBreaker() - 1);
      } else {
        AndroidSDKManager::Instance()->Use(Configure::PROP_PRE_SAME);
        item->SetNext(ItemType::CookieRainbow);
        if (record && record->GameBeforeItemRainbow() > 0)
          record->SetGameBeforeItemRainbow(record->GameBeforeItemRainbow() - 1);
      }
      // The branches above set the next type before this call, because the plain piece has to know
      // what follows it by the time it is destroyed.
      item->Destroy(false, true);
    }
    // This wait lies inside the check for choices: a start with none goes straight on to the
    // search, while one with choices waits even if nothing was placed.
    co_await Yielders::GetWaitForSeconds(0.2f);
  }
  // Cleared before the search, so code reached from FindMatches already sees the start as over.
  inLevelStart = false;
  FindMatches();
}

}  // namespace game
