/*
 * Registers the components of the menu screens, and of the debug panel, by calling each area's own
 * registration function in turn; a new area has to be added here to be registered with them.
 */
#include "ui/MenuComponents.h"

#include "ui/Chests.h"
#include "ui/LevelMap.h"
#include "ui/Lives.h"
#include "ui/UICheat.h"
#include "ui/UIDailyReward.h"
#include "ui/UILevelInfo.h"
#include "ui/UIRank.h"
#include "ui/UISplash.h"
#include "ui/UINewbieHelp.h"
#include "ui/UIStore.h"

namespace game {

void RegisterMenuComponents() {
  RegisterSplashComponents();
  RegisterLevelMapComponents();
  RegisterLevelInfoComponents();
  RegisterLivesComponents();
  RegisterStoreComponents();
  RegisterDailyRewardComponents();
  RegisterChestComponents();
  RegisterRankComponents();
  RegisterCheatComponents();
  RegisterNewbieHelpComponents();
}

}  // namespace game
