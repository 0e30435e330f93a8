#pragma once
// The sprite factory: a plain sprite object from a sprite resource, named after the last part
// of its path, at local zero under its parent.
#include <string>

#include "engine/GameObject.h"

namespace game {

class ResourceManager {
 public:
  static engine::GameObject* CreateSprite(const std::string& path);
  static engine::GameObject* CreateSprite(const std::string& path, int order);
  static engine::GameObject* CreateSprite(const std::string& path, engine::Transform* parent, int order);
  // A missing sprite logs "path is null: <path>" and leaves the renderer empty.
  static engine::GameObject* CreateSprite(const std::string& path, engine::Transform* parent, int order,
                                          const std::string& layername);
};

}  // namespace game
