#pragma once
// The effect pool: particle effects kept by resource path and handed out again instead of made
// anew. An effect that carries FXSelfDestroy comes back to its pool after a few seconds; one
// spawned with destroyAfter -1 is destroyed 5 s later (such effects carry no FXSelfDestroy).
// Every spawn is logged as "SpawnParticle: <path>", so that the runner's log follows a board
// sequence.
#include <deque>
#include <map>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace game {

class ParticleManager : public engine::Component {
 public:
  // Never pooled: every spawn makes a new copy.
  static constexpr const char* kSameFly = "Effects/Common/effect_same_fly1";

  // The scene object "ParticleManager" when there is one, else a new one kept across scenes.
  static ParticleManager* Instance();

  std::map<std::string, std::deque<engine::Ref<engine::GameObject>>> goPools;

  // With a parent the effect sits under it at local position spawnPos, else at world position
  // spawnPos. None (logged once by the loader) when the effect does not exist.
  engine::GameObject* SpawnParticle(const std::string& path, engine::Vector3 spawnPos,
                                    engine::Transform* parent = nullptr, float destroyAfter = 0);
  void RecycleParticle(const std::string& path, engine::GameObject* go);

  // How many effects of the path wait in the pool (tests, benchmarks).
  size_t PooledCount(const std::string& path) const;

  void Awake() override;
};

// Returns its effect to the pool when its time is up.
class FXSelfDestroy : public engine::Component {
 public:
  std::string path;
  float destroyTime = 5;
  float timer = 0;
  void Deserialize(const engine::Json& j) override;
  void Update() override;
};

// Removes its object `time` seconds after its first frame.
class DestroyAfter : public engine::Component {
 public:
  float time = 0;
  void Deserialize(const engine::Json& j) override;
  void Start() override;
};

// A one-off effect: a new copy of the template at the position, on the layer "FX", removed
// after `lifetime` seconds. Logged as "OneOffEffect: <path>"; none when it does not exist.
engine::GameObject* CreateOneOffEffect(const std::string& path, engine::Vector3 position, float lifetime = 3);

}  // namespace game
