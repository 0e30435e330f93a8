/*
 * Maps progress t to an eased value, and finds curves by name or names by curve. EaseValue pins
 * the ends to exactly 0 and 1, then picks a formula; in between, the back and elastic curves can
 * leave that range. Many out and in-out forms are an in or out shape mirrored or halved, and the
 * flash curves are handed to EaseFlash. The name functions treat a position in one table as the
 * enum value.
 */
#include "engine/Ease.h"

#include <array>
#include <cmath>
#include <string>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979323846f;

// Four parabolas of the same steepness, each moved to its own low point. As n is d squared, the
// first reaches 1 at t = 1 / d; the later ones dip to 0.75, 0.9375 and 0.984375, and the last
// climbs back to 1 at t = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Pow(float t, int k) {
  float r = 1;
  for (int i = 0; i < k; ++i) r *= t;
  return r;
}
// In, out and in-out of t^k.
float PowIn(float t, int k) { return Pow(t, k); }
float PowOut(float t, int k) { return 1 - Pow(1 - t, k); }
// Two half-size copies that meet at 0.5. With k = 2, t = 0.25 gives 0.5 * 0.5 / 2 = 0.125 and t =
// 0.75 gives 0.875.
float PowInOut(float t, int k) {
  return t < 0.5f ? Pow(2 * t, k) / 2 : 1 - Pow(2 - 2 * t, k) / 2;
}

float Elastic(float t, float period) {
  // The "in" shape; out and in-out are built from it.
  const float s = period / 4;
  // The quarter-period shift makes the sine -1 at t = 1, so the curve ends on 1 for either period
  // used below.
  return -std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1 - s) * 2 * kPi / period);
}

// The order must match the Ease enum, because EaseName and EaseFromName cast between position and
// value.
constexpr std::array<std::string_view, 35> kNames = {
    "Linear",    "InSine",     "OutSine",      "InOutSine",  "InQuad",     "OutQuad",   "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",    "OutQuart",   "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo",  "InCirc",    "OutCirc",
    "InOutCirc", "InElastic",  "OutElastic",   "InOutElastic", "InBack",   "OutBack",   "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce",  "Flash",      "InFlash",    "OutFlash",  "InOutFlash"};
}  // namespace

float EaseFlash(Ease e, float t, int flashes) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // An odd number of legs makes the last one run towards the target. With 3 flashes there are 5
  // legs: a linear t = 0.25 gives s = 1.25, so leg 1 is a quarter done on its way back and the
  // result is 0.75.
  const int steps = 2 * std::max(1, flashes) - 1;
  float s = t * steps;
  // Keeps k on the last leg if the product rounds up to steps.
  int k = std::min(static_cast<int>(s), steps - 1);
  float f = s - k;
  float v;
  switch (e) {
    case Ease::InFlash: v = PowIn(f, 2); break;
    case Ease::OutFlash: v = PowOut(f, 2); break;
    case Ease::InOutFlash: v = PowInOut(f, 2); break;
    default: v = f; break;
  }
  // Even steps run towards the target, odd ones back.
  return (k % 2 == 0) ? v : 1 - v;
}

float EaseValue(Ease e, float t) {
  // Some formulas miss the ends, such as InExpo with 2^-10 at t = 0, and the circle curves need t
  // within 0..1 for their square roots.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return PowIn(t, 2);
    case Ease::OutQuad: return PowOut(t, 2);
    case Ease::InOutQuad: return PowInOut(t, 2);
    case Ease::InCubic: return PowIn(t, 3);
    case Ease::OutCubic: return PowOut(t, 3);
    case Ease::InOutCubic: return PowInOut(t, 3);
    case Ease::InQuart: return PowIn(t, 4);
    case Ease::OutQuart: return PowOut(t, 4);
    case Ease::InOutQuart: return PowInOut(t, 4);
    case Ease::InQuint: return PowIn(t, 5);
    case Ease::OutQuint: return PowOut(t, 5);
    case Ease::InOutQuint: return PowInOut(t, 5);
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : 1 - std::pow(2.0f, 10 - 20 * t) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
    case Ease::InElastic: return Elastic(t, 0.3f);
    case Ease::OutElastic: return 1 - Elastic(1 - t, 0.3f);
    case Ease::InOutElastic:
      return t < 0.5f ? Elastic(2 * t, 0.45f) / 2 : 1 - Elastic(2 - 2 * t, 0.45f) / 2;
    case Ease::InBack: {
      const float s = kBackOvershoot;
      return t * t * ((s + 1) * t - s);
    }
    case Ease::OutBack: {
      const float s = kBackOvershoot;
      const float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
      // Whatever s is, both halves give 0.5 at the middle, so they join without a jump.
      const float s = kBackOvershoot * 1.525f;
      float u = 2 * t;
      if (u < 1) return u * u * ((s + 1) * u - s) / 2;
      u -= 2;
      return (u * u * ((s + 1) * u + s) + 2) / 2;
    }
    // Flipping both time and value turns the out shape into the in shape.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash: return EaseFlash(e, t, kFlashes);
  }
  return t;
}

std::string_view EaseName(Ease e) {
  auto i = static_cast<size_t>(e);
  return i < kNames.size() ? kNames[i] : "Linear";
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Ease>(i);
  // "SineOut", "BounceOut": the curve first, then the direction.
  for (std::string_view dir : {"InOut", "In", "Out"}) {
    // "SineInOut" becomes "InOutSine" and "BounceOut" becomes "OutBounce". A bare direction such
    // as "Out" is too short to swap and ends as nullopt.
    if (name.size() > dir.size() && name.substr(name.size() - dir.size()) == dir) {
      std::string swapped = std::string(dir) + std::string(name.substr(0, name.size() - dir.size()));
      for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == swapped) return static_cast<Ease>(i);
    }
  }
  return std::nullopt;
}

}  // namespace engine
