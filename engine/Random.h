#pragma once
// The one random source of the game. A seed replays a game exactly, so nothing may draw
// from anywhere else.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(uint64_t seed);
  // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform float in the closed range [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Uniform float in [0, 1].
  static float value();
  static uint64_t NextBits();
  // A digest of the state, without drawing: two runs that drew alike have the same one.
  static uint64_t StateDigest();
};

}  // namespace engine
