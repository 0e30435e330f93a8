#pragma once
// Game time (scaled, from application start), real time since start-up, and the frame count.
// The engine sets them once per frame; every sequence of a frame sees the same "now".

namespace engine {

class Time {
 public:
  static inline float time = 0;            // game time in seconds
  static inline double timeAsDouble = 0;
  static inline float deltaTime = 0;       // game time of this frame
  static inline float unscaledTime = 0;
  static inline double unscaledTimeAsDouble = 0;
  static inline float unscaledDeltaTime = 0;
  static inline float realtimeSinceStartup = 0;
  static inline double realtimeAsDouble = 0;
  static inline float timeScale = 1;
  static inline float fixedDeltaTime = 0.02f;
  static inline float maximumDeltaTime = 1.0f / 3.0f;  // a long stall never jumps game time further
  static inline int frameCount = 0;
  static inline int fixedStepCount = 0;  // physics steps so far; the current one during FixedUpdate
};

}  // namespace engine
