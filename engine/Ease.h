#pragma once
// Easing curves: progress t in [0, 1] mapped to eased progress. Every curve gives exactly 0
// at t <= 0 and exactly 1 at t >= 1, so a finished tween lands on its end value; between the
// ends Back and Elastic overshoot (below 0 or above 1).
//
// Back overshoots by 1.70158 (InOut: 1.70158 x 1.525). Elastic has amplitude 1 and period
// 0.3 (InOut: 0.45).
//
// Flash: the time is cut into 2n - 1 equal steps that run to the target, back to the start,
// to the target again ..., so the curve reaches 1 n times and ends there. Within a step
// Flash runs linear, InFlash quadratic in, OutFlash quadratic out, InOutFlash quadratic
// in-out. The enum values use n = 1 (kFlashes): one step, a plain glide, which is what the
// gift box's path wants; a blink uses EaseFlash with more flashes.
#include <functional>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  Flash, InFlash, OutFlash, InOutFlash,
};

inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr int kFlashes = 1;

// The eased progress of curve e at t.
float EaseValue(Ease e, float t);
// A flash curve with a chosen number of flashes (e must be one of the four Flash kinds).
float EaseFlash(Ease e, float t, int flashes);

// "OutQuint" <-> Ease::OutQuint, for settings read from templates ("BounceOut" is taken too).
std::string_view EaseName(Ease e);
std::optional<Ease> EaseFromName(std::string_view name);

// A custom curve for SetEase; it should map 0 to 0 and 1 to 1.
using EaseFunction = std::function<float(float)>;

}  // namespace engine
