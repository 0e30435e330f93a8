/*
 * Emits, moves and draws short-lived particles for each system in a global list that the
 * constructor and destructor maintain. Once a frame the animation phase calls Simulate, which ages
 * the live particles and then turns the frame's time into bursts and a steady flow through Emit.
 * Submit later turns each particle into one draw command and works out size and alpha from its
 * age, so neither is stored. Play resets the clocks that Simulate advances; Stop only ends
 * emission, and Simulate goes on ageing what is left.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {
namespace {
// Frame times are floats summed in doubles: a time within this of a mark has reached it.
constexpr double kEps = 1e-6;

std::vector<ParticleSystem*>& All() {
  static std::vector<ParticleSystem*> all;
  return all;
}

void SimulateAll() {
  TickLive(All(), "ParticleSystem", [](ParticleSystem* p) { p->Simulate(Time::deltaTime); });
}

// The constructor of this global registers SimulateAll during static initialisation, so no other
// call is needed to hook it up.
struct ParticleInit {
  ParticleInit() { Engine::AddSystem(EnginePhase::Animation, SimulateAll); }
} g_particleInit;

// A well-mixed 64-bit hash (splitmix64's finaliser).
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}
// Takes the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and never
// rounds up to 1.
float Unit(uint64_t h) { return static_cast<float>(h >> 40) / static_cast<float>(1ull << 24); }

// Deserialize passes the current value as fallback, so a missing or non-numeric key leaves the
// field as it was.
float Num(const Json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return (it != j.end() && it->is_number()) ? it->get<float>() : fallback;
}
}  // namespace

ParticleSystem::ParticleSystem() { All().push_back(this); }
ParticleSystem::~ParticleSystem() { std::erase(All(), this); }

void ParticleSystem::Deserialize(const Json& j) {
  Renderer::Deserialize(j);
  duration = std::max(0.0f, Num(j, "duration", duration));
  looping = j.value("looping", looping);
  playOnAwake = j.value("playOnAwake", playOnAwake);
  startDelay = std::max(0.0f, Num(j, "startDelay", startDelay));
  rate = std::max(0.0f, Num(j, "rate", rate));
  burst = std::max(0, static_cast<int>(Num(j, "burst", static_cast<float>(burst))));
  maxParticles = std::max(0, static_cast<int>(Num(j, "maxParticles", static_cast<float>(maxParticles))));
  emission_ = j.value("emission", emission_);
  if (auto it = j.find("sprite"); it != j.end() && it->is_string()) spritePath = it->get<std::string>();
  lifetime = std::max(0.0f, Num(j, "lifetime", lifetime));
  speed = Num(j, "speed", speed);
  size = std::max(0.0f, Num(j, "size", size));
  // Not clamped like size, because Submit reads a negative endSize as "same as at birth".
  endSize = Num(j, "endSize", endSize);
  endAlpha = Num(j, "endAlpha", endAlpha);
  spread = Num(j, "spread", spread);
  gravity = Num(j, "gravity", gravity);
  worldSpace = j.value("worldSpace", worldSpace);
  seed = static_cast<uint32_t>(Num(j, "seed", static_cast<float>(seed)));
  if (auto it = j.find("color"); it != j.end() && it->is_array() && (it->size() == 3 || it->size() == 4)) {
    float v[4] = {1, 1, 1, 1};
    bool ok = true;
    // One non-numeric component rejects the whole colour; three components leave alpha at 1.
    for (size_t i = 0; i < it->size(); ++i) {
      ok = ok && (*it)[i].is_number();
      if (ok) v[i] = (*it)[i].get<float>();
    }
    if (ok) color = {v[0], v[1], v[2], v[3]};
  }
}

template <class F>
void ParticleSystem::ForTree(bool withChildren, F f) {
  if (!withChildren) {
    f(this);
    return;
  }
  for (ParticleSystem* p : gameObject->GetComponentsInChildren<ParticleSystem>()) f(p);
}

void ParticleSystem::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem* p) {
    if (!p->isActiveAndEnabled()) return;
    // Resuming keeps the clocks and the carry, so a start delay paused halfway goes on from there.
    if (p->paused_) {
      p->paused_ = false;
      return;
    }
    if (p->playing_) return;
    p->playing_ = true;
    // Without a set seed: the object's path and the frame it started in, so that a replay
    // scatters the same way and two effects started apart do not look alike.
    uint64_t h = 1469598103934665603ull;
    for (char ch : p->transform->Path()) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    p->playSeed_ = Mix(h ^ static_cast<uint64_t>(Time::frameCount));
    p->elapsed_ = 0;
    p->cycleTime_ = 0;
    p->cycleStarted_ = false;
    p->rateCarry_ = 0;
  });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForTree(withChildren, [clear](ParticleSystem* p) {
    p->playing_ = p->paused_ = false;
    if (clear) p->particles_.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem* p) { p->particles_.clear(); });
}

void ParticleSystem::Pause(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem* p) {
    // IsAlive here is this class's own test, playing or with live particles, so pausing an idle
    // system does nothing.
    if (p->IsAlive()) p->paused_ = true;
  });
}

bool ParticleSystem::isEmitting() const { return isPlaying() && emission_ && elapsed_ + kEps >= startDelay; }

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play(false);
}
void ParticleSystem::OnDisable() { Stop(false, true); }

void ParticleSystem::Emit(int n) {
  const uint64_t base = seed ? seed : playSeed_;
  // Local particles start at zero and pass through the transform in Submit, so they follow the
  // object; world ones fix their origin now.
  Vector3 origin = worldSpace ? transform->position() : Vector3{};
  // Particles over the limit are dropped, not queued: with 998 of 1000 alive, Emit(5) adds two.
  for (int i = 0; i < n && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // emitted_ is not reset by Play, so a restart with a fixed seed continues the sequence instead
    // of repeating it.
    uint64_t h = Mix(base ^ Mix(emitted_++));
    // 90 degrees is straight up and spread is centred on it: a spread of 60 gives angles from 60
    // up to 120.
    float angle = (90.0f + (Unit(h) - 0.5f) * spread) * Mathf::Deg2Rad;
    particles_.push_back({origin, {std::cos(angle) * speed, std::sin(angle) * speed, 0}, 0});
  }
}

void ParticleSystem::Simulate(float dtf) {
  if (paused_) return;
  const double dt = std::max(0.0f, dtf);
  // Age and move the live ones first, so that a particle born this frame starts at its origin.
  for (auto& p : particles_) {
    p.age += static_cast<float>(dt);
    // Velocity changes before position: from rest, with gravity 10 and a step of 0.1, the speed
    // becomes -1 and the particle drops 0.1 in that step.
    p.velocity.y -= gravity * static_cast<float>(dt);
    p.position = p.position + p.velocity * static_cast<float>(dt);
  }
  std::erase_if(particles_, [this](const Particle& p) { return p.age + kEps >= lifetime; });
  if (!playing_) return;

  const double before = elapsed_;
  elapsed_ += dt;
  if (elapsed_ + kEps < startDelay) return;
  // Only time past the start delay emits. With a delay of 1 and a frame from 0.9 to 1.1, run is
  // 0.1.
  double run = std::max(0.0, elapsed_ - std::max(before, static_cast<double>(startDelay)));
  // A long frame may span several short cycles; at most 64 are worked through, and time left after
  // that is dropped.
  for (int guard = 0; guard < 64; ++guard) {
    if (!cycleStarted_) {
      cycleStarted_ = true;
      if (emission_) Emit(burst);
    }
    const double step = std::min(run, std::max(0.0, duration - cycleTime_));
    if (emission_ && rate > 0) {
      // Fractions carry over between frames: at rate 10 and steps of 0.16, the first gives 1.6,
      // emits 1 and keeps 0.6; the next reaches 2.2 and emits 2.
      rateCarry_ += rate * step;
      int n = static_cast<int>(std::floor(rateCarry_ + kEps));
      rateCarry_ = std::max(0.0, rateCarry_ - n);
      Emit(n);
    }
    cycleTime_ += step;
    run -= step;
    if (cycleTime_ + kEps < duration) break;
    // The cycle is over: stop here, or begin the next one (with its burst) at once.
    if (!looping) {
      playing_ = false;
      break;
    }
    if (duration <= 0) break;  // a loop of no length would spin
    // What remains in run flows into the new cycle: with duration 1, cycleTime_ 0.9 and run 0.3,
    // 0.1 ends the old cycle and 0.2 starts the next.
    cycleTime_ = 0;
    cycleStarted_ = false;
  }
}

void ParticleSystem::Submit(std::vector<DrawCommand>& out) {
  if (particles_.empty()) return;
  if (!spriteLoaded_) {
    // Set before loading, so a failed load is not repeated every frame. Without a sprite the
    // particles are drawn as squares.
    spriteLoaded_ = true;
    if (!spritePath.empty()) sprite_ = Resources::Load<Sprite>(spritePath);
  }
  const int layer = sortingLayerIndex();
  const float end = endSize < 0 ? size : endSize;
  for (auto& p : particles_) {
    float f = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
    float across = size + (end - size) * f;
    DrawCommand c;
    c.position = worldSpace ? p.position : transform->TransformPoint(p.position);
    if (sprite_) {
      c.kind = DrawCommand::Kind::Sprite;
      c.sprite = sprite_;
      Vector2 s = sprite_->sizeInUnits();
      c.size = s;
      // Scaled by width alone to keep the picture's proportions: a sprite 2 units wide drawn 0.5
      // across gets 0.25 on both axes.
      float k = s.x > 0 ? across / s.x : 1.0f;
      c.scale = {k, k};
    } else {
      c.kind = DrawCommand::Kind::Rect;
      c.size = {across, across};
    }
    c.color = color;
    // The factor runs from 1 at birth to endAlpha at death: with endAlpha 0, a quarter of the way
    // through life it is 0.75.
    c.color.a *= 1 + (endAlpha - 1) * f;
    c.sortingLayer = layer;
    c.sortingOrder = sortingOrder;
    out.push_back(std::move(c));
  }
}

}  // namespace engine
