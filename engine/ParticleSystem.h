#pragma once
// Particle systems. Their timing is exact in every backend: a system plays from Play for its
// start delay plus its duration (then stops by itself unless it loops); the particles are
// simple sprites or squares that fly out, shrink or fade and die, simulated on game time and
// drawn like any renderer.
//
// Rules the game relies on:
//  - Play on a playing system changes nothing; Stop ends emission at once (isPlaying turns
//    false) and leaves the live particles to die unless asked to clear them.
//  - Turning looping off while playing ends the system at the end of the current cycle.
//  - With playOnAwake (the default) the system starts whenever its object becomes active;
//    deactivating it stops it and clears its particles.
//  - Play and Stop reach the particle systems of the children too, unless told not to.
//  - Particle scatter is a fixed function of the system's seed (or its object's path and the
//    frame it started in) and the particle's number: it never draws from the game's random
//    source, so the effects on screen cannot change what the game rolls.
#include <memory>
#include <string>
#include <vector>

#include "engine/Render.h"

namespace engine {

class ParticleSystem : public Renderer {
 public:
  // Timing.
  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0;
  // Emission.
  float rate = 10;    // particles a second
  int burst = 0;      // particles at the start of every cycle
  int maxParticles = 1000;
  // Look.
  std::string spritePath;  // none: squares
  float lifetime = 1;
  float speed = 1;
  float size = 0.2f;      // world units across at birth
  float endSize = -1;     // at death; below 0: as at birth
  Color color = Color::white();
  float endAlpha = 1;     // alpha factor at death
  float spread = 360;     // degrees around straight up
  float gravity = 0;      // units a second squared, downwards
  bool worldSpace = false;  // particles stay where they were born when the object moves
  uint32_t seed = 0;        // 0: from the object's path and the frame it started in

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  void Pause(bool withChildren = true);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const;
  bool isStopped() const { return !playing_ && particles_.empty(); }
  // Playing or with live particles.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds since Play, start delay included.
  float time() const { return static_cast<float>(elapsed_); }

  bool emissionEnabled() const { return emission_; }
  void SetEmissionEnabled(bool on) { emission_ = on; }

  // Properties: every field above by its name ("color" as [r, g, b(, a)], "sprite" for the
  // sprite path, "emission" for emission on or off), plus the renderer's sorting keys.
  void Deserialize(const Json& j) override;
  void OnEnable() override;
  void OnDisable() override;
  void Submit(std::vector<DrawCommand>& out) override;
  ParticleSystem();
  ~ParticleSystem() override;

  // One frame (the engine calls it in its animation phase).
  void Simulate(float dt);

 private:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age;
  };
  template <class F>
  void ForTree(bool withChildren, F f);
  void Emit(int n);

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  bool emission_ = true;
  double elapsed_ = 0;
  double cycleTime_ = 0;
  bool cycleStarted_ = false;  // the burst of the current cycle is out
  double rateCarry_ = 0;
  uint64_t emitted_ = 0;
  uint64_t playSeed_ = 0;
  std::shared_ptr<const Sprite> sprite_;
  bool spriteLoaded_ = false;
};

}  // namespace engine
