/*
 * Carries out the sound, effect and sprite requests of the cells. Sounds and pooled effects are
 * logged, then passed to a replaceable handler kept in a function-local static; with no handler
 * set, a sound ends at the log line and an effect returns null. One-off effects and sprites need
 * no handler, as they are built here from loaded resources.
 */
#include "level/Effects.h"

#include "core/Util.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"

namespace game {

namespace {
std::function<void(const std::string&)>& SoundHandler() {
  static std::function<void(const std::string&)> h;
  return h;
}
using EffectFn = std::function<engine::GameObject*(const std::string&, engine::Vector3, engine::Transform*, float)>;
EffectFn& EffectHandler() {
  static EffectFn h;
  return h;
}
}  // namespace

void PlayCellSound(const std::string& path) {
  engine::Log::Info("PlaySound: " + path);
  if (SoundHandler()) SoundHandler()(path);
}

void SetCellSoundHandler(std::function<void(const std::string&)> handler) { SoundHandler() = std::move(handler); }

engine::GameObject* SpawnCellEffect(const std::string& path, engine::Vector3 position, engine::Transform* parent,
                                    float destroyAfter) {
  engine::Log::Info("SpawnParticle: " + path);
  if (EffectHandler()) return EffectHandler()(path, position, parent, destroyAfter);
  return nullptr;
}

void SetCellEffectHandler(EffectFn handler) { EffectHandler() = std::move(handler); }

engine::GameObject* CreateOneOffEffect(const std::string& path, engine::Vector3 position, float lifetime) {
  engine::Log::Info("OneOffEffect: " + path);
  // A missing template ends in null without an attempt to load it, so callers must accept null.
  if (!engine::Resources::Exists(typeid(engine::Template), path)) return nullptr;
  auto t = LoadCellTemplate(path);
  if (!t) return nullptr;
  engine::GameObject* go = engine::Instantiate(t);
  go->transform->SetPosition(position);
  Util::SetLayerRecursively(go, "FX");
  // Only schedules the removal, so the caller can still use the returned object until lifetime has
  // passed.
  engine::Destroy(go, lifetime);
  return go;
}

std::shared_ptr<engine::Template> LoadCellTemplate(const std::string& path) {
  return engine::Resources::Load<engine::Template>(path);
}

engine::GameObject* CreateCellSprite(const std::string& path, engine::Transform* parent, int order,
                                     const std::string& layer) {
  auto slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->transform->SetLocalPosition({0, 0, 0});
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  std::shared_ptr<const engine::Sprite> sprite;
  if (engine::Resources::Exists(typeid(engine::Sprite), path)) sprite = engine::Resources::Load<engine::Sprite>(path);
  // A missing sprite does not stop the work: the object is still built, placed and returned, so
  // the caller has something to hold on to.
  if (!sprite) engine::Log::Error("path is null: " + path);
  r->sprite = sprite;
  r->sortingLayerName = layer;
  r->sortingOrder = order;
  return go;
}

}  // namespace game
