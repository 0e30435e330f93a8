#pragma once
// Shared wait objects for timed sequences: one per exact number of seconds, so the many board
// and panel sequences do not build a new wait at every step.
//
//   co_await Yielders::GetWaitForSeconds(0.02f);
#include <cstddef>
#include <functional>

#include "engine/Coroutine.h"

namespace game {

class Yielders {
 public:
  // Keys are equal only when the floats are exactly equal: 0.2 and 0.2000001 are two waits.
  struct FloatComparer {
    bool operator()(float a, float b) const { return a == b; }
    std::size_t operator()(float f) const { return std::hash<float>{}(f); }
  };

  // The cached wait of exactly that many seconds (game time), made on the first request.
  // The reference stays valid for the whole run.
  static const engine::WaitForSeconds& GetWaitForSeconds(float seconds);
  static const engine::EndOfFrame& EndOfFrame() { return _endOfFrame; }
  static const engine::WaitForFixedUpdate& FixedUpdate() { return _fixedUpdate; }

  // How many different waits have been made so far.
  static std::size_t CachedCount();

 private:
  static constexpr engine::EndOfFrame _endOfFrame{};
  static constexpr engine::WaitForFixedUpdate _fixedUpdate{};
};

}  // namespace game
