#pragma once
// The three in-level boosters of the booster bar. The numbers are stored in the player record.
#include <cstdint>

namespace game {

enum class BoosterType : int32_t {
  None = 0,
  SingleDestroy = 1,  // the hammer
  BombDestroy = 2,
  SameDestroy = 3,
};

}  // namespace game
