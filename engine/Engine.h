#pragma once
// The per-frame loop. Each frame, in this order:
//   FixedUpdate steps due -> input sampled -> Start for components not yet started ->
//   Update -> timed sequences (next-frame waits, then waits whose time has come) ->
//   delayed calls due -> tweens -> animations -> LateUpdate -> objects destroyed this frame
//   go -> draw -> end-of-frame waits (and what they destroy) -> a requested scene change.
// Within a phase, objects run in creation order. The headless backend steps frames on
// request with a fixed time step.
#include <functional>

namespace engine {

enum class EnginePhase { Input, Tweens, Animation, Draw, FrameEnd };

class Engine {
 public:
  static constexpr float kFrameTime = 1.0f / 60.0f;

  // One frame of dt seconds (unscaled).
  static void Step(float dt = kFrameTime);
  static void RunFrames(int frames, float dt = kFrameTime);
  // Steps frames until game time has moved on by at least that many seconds.
  static void Advance(float seconds, float dt = kFrameTime);
  // Steps frames until the predicate holds (true) or maxSeconds of game time have passed (false).
  static bool AdvanceUntil(const std::function<bool()>& done, float maxSeconds, float dt = kFrameTime);

  // Engine modules (input, tweens, drawing) hook into the frame here.
  static void AddSystem(EnginePhase phase, std::function<void()> fn);
  // ... and forget their state (running tweens) when Reset runs.
  static void AddResetHandler(std::function<void()> fn);

  // Application events, sent to every component.
  static void SendApplicationFocus(bool focus);
  static void SendApplicationPause(bool paused);
  static void SendApplicationQuit();

  // Destroys every object (persistent ones too), every sequence, call and listener, and sets
  // the clocks back to zero: a fresh start for the next test.
  static void Reset();
};

}  // namespace engine
