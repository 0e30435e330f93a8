#pragma once
// What the board's source files share among themselves.
#include <string>

#include "core/Yielders.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "level/ItemLists.h"

namespace game {

// Every wait of the board's sequences is one of the shared wait objects.
inline const engine::WaitForSeconds& Wait(float seconds) { return Yielders::GetWaitForSeconds(seconds); }

// A board sequence that polls a count gives up after this long: a count that cannot come down
// must not hold the board for ever.
inline constexpr float kLongestPoll = 20;

// One poll loop's limit in game time:
//   PollLimit limit("cascade: pieces being destroyed");
//   while (DestroyingItem() > 0 && limit.Holds()) co_await Wait(0.02f);
// Holds() turns false, with one warning naming the wait, once kLongestPoll seconds have passed.
class PollLimit {
 public:
  explicit PollLimit(const char* what) : what_(what), start_(engine::Time::time) {}
  bool Holds() {
    if (engine::Time::time - start_ <= kLongestPoll) return true;
    engine::Log::Warning(std::string(what_) + ": gave up after " + std::to_string(static_cast<int>(kLongestPoll)) + " s");
    return false;
  }

 private:
  const char* what_;
  float start_;
};

}  // namespace game
