#pragma once
// Tweens: values that move to a target over game time.
//
//   DOMove(item->transform, cell, 0.2f).SetEase(Ease::InOutSine)
//       .OnStart([this] { ... }).OnComplete([this] { ... });
//
// Rules the game relies on:
//  - Tweens run in the engine's Tweens phase on game time (Time::deltaTime), also on inactive
//    objects. A tween does nothing in the frame it was made: its first update, with OnStart
//    (after its delay, if any) and the first step, comes in the next frame.
//  - A tween is tied to its target object (the transform, the renderer, or whatever To was
//    given). Once the target is destroyed the tween stops silently: no further writes, no
//    callbacks. A sequence stops the same way when its own target, or the target of a member
//    that has not finished yet, is destroyed.
//  - Two tweens on one property: tweens update in creation order and each writes every frame,
//    so the one made later wins for as long as both run. Inside a sequence, members update
//    in order of their start time, so the member that starts later wins.
//  - Callbacks run inside the engine's guard: an exception is logged and the tweens go on.
//  - Finished and killed tweens let go of their callbacks; a handle to one stays safe to use
//    (every call on it does nothing).
//  - Default ease: OutQuad for value tweens and paths, Linear for sequences, punches and shakes.
//  - Punches and shakes work on the local position / scale / rotation and always end exactly
//    on the value they started from.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Transform;
class GameObject;

enum class LoopType {
  Restart,      // each loop runs from the start again
  Yoyo,         // every other loop runs backwards
  Incremental,  // each loop continues from where the last one ended (sequences: as Restart)
};
enum class PathType { Linear, CatmullRom };
// Fast turns the short way round (at most 180 degrees per axis); FastBeyond360 turns by the
// literal difference, so (0,0,720) spins twice.
enum class RotateMode { Fast, FastBeyond360 };

namespace detail {
class TweenCore;
}

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  // Not finished and not killed.
  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }
  bool IsComplete() const;
  // The time of one loop (for a speed-based tween: known once it has started), and of all
  // loops plus the delay (infinite loops: a negative value).
  float Duration() const;
  float FullDuration() const;
  // Game time since the tween's first update, delay included.
  float Elapsed() const;
  Object* target() const;

  Tween& SetEase(Ease e);
  Tween& SetEase(EaseFunction curve);
  Tween& SetDelay(float seconds);
  // loops = -1: for ever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is added to the value at the start.
  Tween& SetRelative(bool on = true);
  // The duration is read as a speed in units per second (a path: along the path).
  Tween& SetSpeedBased(bool on = true);
  // Ties the tween (a sequence, say) to an object: it stops silently when that goes.
  Tween& SetTarget(Object* target);
  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  Tween& Pause();
  Tween& Play();

  // Stops the tween where it is; with complete = true it is first sent to its end.
  void Kill(bool complete = false);
  // Sends the tween to its end value and fires OnComplete (OnStart first if it has not run).
  // Does nothing to tweens with infinite loops or to members of a sequence.
  void Complete();

  const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

 protected:
  std::shared_ptr<detail::TweenCore> core_;
};

class Sequence : public Tween {
 public:
  Sequence() = default;
  static Sequence Create();

  // Members are laid out when the sequence starts, so a member may still be set up (ease,
  // delay, loops) after it was added. A member must not have started already; members with
  // infinite loops run once, speed-based members take their value as a duration.
  Sequence& Append(const Tween& t);
  // At the start of the item added last (tween, interval or callback).
  Sequence& Join(const Tween& t);
  Sequence& Insert(float at, const Tween& t);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);

  Sequence& SetEase(Ease e) { Tween::SetEase(e); return *this; }
  Sequence& SetDelay(float s) { Tween::SetDelay(s); return *this; }
  Sequence& SetLoops(int n, LoopType type = LoopType::Restart) { Tween::SetLoops(n, type); return *this; }
  Sequence& SetTarget(Object* t) { Tween::SetTarget(t); return *this; }
  Sequence& OnStart(std::function<void()> fn) { Tween::OnStart(std::move(fn)); return *this; }
  Sequence& OnUpdate(std::function<void()> fn) { Tween::OnUpdate(std::move(fn)); return *this; }
  Sequence& OnComplete(std::function<void()> fn) { Tween::OnComplete(std::move(fn)); return *this; }

 private:
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
};

// Whole-engine operations.
class Tweens {
 public:
  // Kills every tween (members of sequences included) whose target is this object; given a
  // GameObject, also those on its components (its transform, its renderer). Returns how many.
  static int Kill(const Object* target, bool complete = false);
  // A running tween (or an unfinished member of a running sequence) has this target; a
  // GameObject counts its components as above.
  static bool IsTweening(const Object* target);
  static void KillAll();
  // Top-level tweens that are still active.
  static int ActiveCount();
};

// ---- generic tweens: target ties the lifetime (may be null), getter/setter do the work ----
Tween To(Object* target, std::function<float()> get, std::function<void(float)> set, float end, float duration);
Tween To(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end,
         float duration);
Tween To(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
         float duration);
Tween To(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);

// Colour helpers for renderers, images, texts and canvas groups, which add their own
// DOColor/DOFade on top: ToColor moves all four channels; ToAlpha moves only the alpha and
// leaves the colour's other channels as they are at each step (so a colour change made
// meanwhile stays). Back and elastic eases can overshoot; ToAlpha keeps alpha in [0, 1].
Tween ToColor(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
              float duration);
Tween ToAlpha(Object* target, std::function<Color()> get, std::function<void(Color)> set, float endAlpha,
              float duration);

// ---- transforms (the target is the transform) ----
Tween DOMove(Transform* t, Vector3 end, float duration, bool snapping = false);
Tween DOMoveX(Transform* t, float end, float duration, bool snapping = false);
Tween DOMoveY(Transform* t, float end, float duration, bool snapping = false);
Tween DOLocalMove(Transform* t, Vector3 end, float duration, bool snapping = false);
Tween DOLocalMoveX(Transform* t, float end, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform* t, float end, float duration, bool snapping = false);
// Through the waypoints, starting from where the transform is when the tween starts. The ease
// runs over the whole path by distance travelled, so a linear ease gives one steady speed.
Tween DOPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type = PathType::Linear);
Tween DOLocalPath(Transform* t, std::vector<Vector3> waypoints, float duration,
                  PathType type = PathType::Linear);
Tween DOScale(Transform* t, Vector3 end, float duration);
Tween DOScale(Transform* t, float end, float duration);
Tween DORotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);

// Punch: a push by `punch` that swings back and forth vibrato times while dying away.
// elasticity 1 swings as far past the start as forwards, 0 only between start and punch.
Tween DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1,
                      bool snapping = false);
Tween DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchRotation(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

// Shake: round(vibrato x duration) jumps (at least 2) between random offsets in the x-y plane,
// each up to `strength` per axis. Each jump turns back from the last direction, give or take
// `randomness` degrees (0: straight back and forth on one random line). With fadeOut the
// offsets shrink to nothing towards the end. The random draws happen when the shake is made.
Tween DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true);
Tween DOShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true);

}  // namespace engine
