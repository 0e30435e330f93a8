#pragma once
// What the board's source files share among themselves.
#include <string>

#include "core/Yielders.h"
#include "engine/Log.h"
#include "level/ItemLists.h"

namespace game {

// Every wait of the board's sequences is one of the shared wait objects.
inline const engine::WaitForSeconds& Wait(float seconds) { return Yielders::GetWaitForSeconds(seconds); }

// A board sequence that polls a count gives up after this long: a count that cannot come down
// must not hold the board for ever.
inline constexpr float kLongestPoll = 20;

// One more poll step of `step` seconds; false, with a warning naming the wait, once the
// sequence has waited longer than kLongestPoll.
//   float waited = 0;
//   while (DestroyingItem() > 0 && StillWaiting(waited, 0.02f, "cascade: pieces being destroyed")) co_await Wait(0.02f);
inline bool StillWaiting(float& waited, float step, const char* what) {
  waited += step;
  if (waited <= kLongestPoll) return true;
  engine::Log::Warning(std::string(what) + ": gave up after " + std::to_string(static_cast<int>(kLongestPoll)) + " s");
  return false;
}

}  // namespace game
