/*
 * Builds a game object with a sprite renderer from a resource path. The shorter overloads hand
 * their defaults (no parent, order 0, layer "default") down to the last one, which does the work.
 */
#include "core/ResourceManager.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"

namespace game {

engine::GameObject* ResourceManager::CreateSprite(const std::string& path) { return CreateSprite(path, nullptr, 0); }

engine::GameObject* ResourceManager::CreateSprite(const std::string& path, int order) {
  return CreateSprite(path, nullptr, order);
}

engine::GameObject* ResourceManager::CreateSprite(const std::string& path, engine::Transform* parent, int order) {
  return CreateSprite(path, parent, order, "default");
}

engine::GameObject* ResourceManager::CreateSprite(const std::string& path, engine::Transform* parent, int order,
                                                  const std::string& layername) {
  const auto slash = path.find_last_of('/');
  // For "a/b/icon" the last slash is at 3, so the object is named "icon"; a path without a slash
  // is the name itself.
  engine::GameObject* go = engine::GameObject::Create(slash == std::string::npos ? path : path.substr(slash + 1), parent);
  go->transform->SetLocalPosition({0, 0, 0});
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  // Straight from the resource store, not through the loader's cache. A template path (a
  // piece's prefab) gives the sprite its renderer shows.
  std::shared_ptr<const engine::Sprite> sprite;
  // The sprite kind wins: a template is looked at only when the path holds no sprite.
  if (engine::Resources::Exists(typeid(engine::Sprite), path)) sprite = engine::Resources::Load<engine::Sprite>(path);
  else if (engine::Resources::Exists(typeid(engine::Template), path))
    if (auto t = engine::Resources::Load<engine::Template>(path)) sprite = engine::SpriteRenderer::SpriteOf(*t);
  // This also covers a template that fails to load or has no sprite to give. The object is
  // returned all the same, so the result does not tell the caller of the failure.
  if (!sprite) engine::Log::Error("path is null: " + path);
  r->sprite = sprite;
  r->sortingLayerName = layername;
  r->sortingOrder = order;
  return go;
}

}  // namespace game
