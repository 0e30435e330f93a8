#include "core/Components.h"

#include "core/GameDataManager.h"

namespace game {

void RegisterCoreComponents() { GameDataManager::RegisterComponent(); }

}  // namespace game
