/*
 * Spawns particle effects from templates, taking a used copy of the same path from a pool when one
 * waits there. SpawnParticle prepares the copy and, if it carries FXSelfDestroy, stamps it with
 * its path. That component's Update counts the time and hands the object to RecycleParticle, which
 * parks it inactive under the manager for the next spawn. CreateOneOffEffect and DestroyAfter
 * bypass the pool and end in a plain destroy.
 */
#include "core/ParticleManager.h"

#include <algorithm>

#include "core/ResMgr.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace game {
namespace {
engine::Ref<ParticleManager>& Current() {
  static engine::Ref<ParticleManager> r;
  return r;
}

std::shared_ptr<engine::Template> TemplateOf(const std::string& path) {
  return ResMgr::GetInstance()->LoadAssetSync<engine::Template>(path);
}

void StartParticles(engine::GameObject* go) {
  for (engine::ParticleSystem* ps : go->GetComponentsInChildren<engine::ParticleSystem>(true))
    if (!ps->isPlaying()) ps->Play(false);
}
}  // namespace

ParticleManager* ParticleManager::Instance() {
  // A remembered manager that is about to be destroyed is passed over in favour of the named scene
  // object or a new one.
  if (ParticleManager* m = Current().get(); m && !m->destroyPending()) return m;
  if (engine::GameObject* go = engine::GameObject::Find("ParticleManager"))
    if (auto* m = go->GetComponent<ParticleManager>()) return m;
  engine::GameObject* go = engine::GameObject::Create("ParticleManager");
  engine::DontDestroyOnLoad(go);
  return go->AddComponent<ParticleManager>();
}

void ParticleManager::Awake() {
  if (!Current()) Current() = this;
}

engine::GameObject* ParticleManager::SpawnParticle(const std::string& path, engine::Vector3 spawnPos,
                                                   engine::Transform* parent, float destroyAfter) {
  engine::Log::Info("SpawnParticle: " + path);
  engine::GameObject* go = nullptr;
  if (path != kSameFly) {
    auto it = goPools.find(path);
    if (it != goPools.end()) {
      // Pooled effects destroyed with their scene (or by a timed destroy) are passed over.
      auto& queue = it->second;
      while (!queue.empty() && !go) {
        go = queue.front().get();
        queue.pop_front();
        if (go && go->destroyPending()) go = nullptr;
      }
    }
  }
  if (!go) {
    auto t = TemplateOf(path);
    if (!t) return nullptr;
    go = engine::Instantiate(t);
    if (!go) return nullptr;
    go->transform->SetPosition(spawnPos);
  }
  // A copy recycled early by a caller keeps its half-run timer, so it starts again from 0 here.
  // The path is the pool key under which Update returns it.
  if (auto* self = go->GetComponent<FXSelfDestroy>()) {
    self->path = path;
    self->timer = 0;
  }
  go->SetActive(true);
  // Takes a pooled copy out from under the manager, where RecycleParticle parked it; a spawn
  // without a parent would otherwise stay there.
  go->transform->SetParent(nullptr);
  Util::SetLayerRecursively(go, "FX");
  StartParticles(go);
  if (parent) {
    go->transform->SetParent(parent, false);
    // Set after the parent, since spawnPos is local to it here.
    go->transform->SetLocalPosition(spawnPos);
  } else {
    go->transform->SetPosition(spawnPos);
  }
  // -1 is a flag, not a duration; other values schedule nothing here.
  if (destroyAfter == -1) engine::Destroy(go, 5);
  return go;
}

void ParticleManager::RecycleParticle(const std::string& path, engine::GameObject* go) {
  if (!go || go->destroyPending()) return;
  // Never handed out again, so never kept: the pool would only grow.
  if (path == kSameFly) {
    engine::Destroy(go);
    return;
  }
  auto& queue = goPools[path];
  // Returned twice, it would be handed to two callers at once.
  if (std::any_of(queue.begin(), queue.end(), [go](const engine::Ref<engine::GameObject>& r) { return r.get() == go; }))
    return;
  // Under the manager the copy no longer depends on the parent it was spawned with.
  go->transform->SetParent(transform);
  // "Fx(Clone)(Clone)" becomes "Fx". The search starts at index 1, so a name that is nothing but
  // "(Clone)" is kept rather than emptied.
  if (go->name.size() > 1 && go->name.find("(Clone)", 1) != std::string::npos) {
    std::string n = go->name;
    for (size_t at; (at = n.find("(Clone)")) != std::string::npos;) n.erase(at, 7);
    go->name = n;
  }
  go->SetActive(false);
  queue.push_back(go);
}

size_t ParticleManager::PooledCount(const std::string& path) const {
  auto it = goPools.find(path);
  if (it == goPools.end()) return 0;
  // Counts live references instead of taking the queue's size, since entries whose object has gone
  // stay queued until a spawn passes over them.
  return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(),
                                           [](const engine::Ref<engine::GameObject>& r) { return r.get() != nullptr; }));
}

void FXSelfDestroy::Deserialize(const engine::Json& j) {
  if (auto it = j.find("destroyTime"); it != j.end() && it->is_number()) destroyTime = it->get<float>();
}

void FXSelfDestroy::Update() {
  timer += engine::Time::deltaTime;
  if (timer > destroyTime) {
    timer = 0;
    ParticleManager::Instance()->RecycleParticle(path, gameObject);
  }
}

void DestroyAfter::Deserialize(const engine::Json& j) {
  if (auto it = j.find("time"); it != j.end() && it->is_number()) time = it->get<float>();
}

void DestroyAfter::Start() { engine::Destroy(gameObject, time); }

engine::GameObject* CreateOneOffEffect(const std::string& path, engine::Vector3 position, float lifetime) {
  engine::Log::Info("OneOffEffect: " + path);
  auto t = TemplateOf(path);
  if (!t) return nullptr;
  engine::GameObject* go = engine::Instantiate(t);
  if (!go) return nullptr;
  go->transform->SetPosition(position);
  Util::SetLayerRecursively(go, "FX");
  engine::Destroy(go, lifetime);
  return go;
}

}  // namespace game
