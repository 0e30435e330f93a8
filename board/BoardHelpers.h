#pragma once
// What the board's source files share among themselves.
#include "core/Yielders.h"
#include "level/ItemLists.h"

namespace game {

// Every wait of the board's sequences is one of the shared wait objects.
inline const engine::WaitForSeconds& Wait(float seconds) { return Yielders::GetWaitForSeconds(seconds); }

}  // namespace game
