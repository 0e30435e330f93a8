/*
 * Draws integers, floats and raw bits from the one generator that Gen() holds. Each draw advances
 * its four words, so results depend on the seed and the order of calls.
 */
#include "engine/Random.h"

namespace engine {
namespace {
// xoshiro256** seeded by splitmix64: small, fast and the same on every platform.
struct Xoshiro {
  uint64_t s[4];
  static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  void Seed(uint64_t seed) {
    // SplitMix steps seed by reference, so the four words differ and cannot all be zero, a state
    // Next would never leave.
    for (auto& v : s) v = SplitMix(seed);
  }
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t Next() {
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
};
Xoshiro& Gen() {
  static Xoshiro g = [] {
    Xoshiro x;
    x.Seed(20261226);
    return x;
  }();
  return g;
}
}  // namespace

void Random::InitState(uint64_t seed) { Gen().Seed(seed); }

uint64_t Random::StateDigest() {
  const auto& s = Gen().s;
  return s[0] ^ Xoshiro::Rotl(s[1], 16) ^ Xoshiro::Rotl(s[2], 32) ^ Xoshiro::Rotl(s[3], 48);
}
uint64_t Random::NextBits() { return Gen().Next(); }

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Widening to 64 bits first keeps hi - lo from overflowing int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  // Rejection sampling keeps every value equally likely.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  // With lo -2 and hi 2, span is 4 and limit is UINT64_MAX - 3, a multiple of 4; r = 7 gives -2 +
  // 3 = 1.
  uint64_t r;
  do r = Gen().Next(); while (r >= limit);
  return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

float Random::value() {
  // 24 bits over 2^24 - 1 so that both ends can come up.
  return static_cast<float>(Gen().Next() >> 40) / 16777215.0f;
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

}  // namespace engine
