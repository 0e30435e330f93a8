#pragma once
// The sounds, effects, sprites and templates the cells ask for. The audio manager, the effect
// pool and the resource loader come later; until then these log each request (and do the
// small part that needs no service), so that their callers are already in place.
#include <functional>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"

namespace game {

// "Sound/sound_clear_lock". Logs "PlaySound: <path>" and passes it to the handler, if any.
void PlayCellSound(const std::string& path);
void SetCellSoundHandler(std::function<void(const std::string&)> handler);

// A pooled effect at a world position (destroyAfter: -1 removes it after 5 s, -2 leaves it
// to the effect's own timer, other values the pool's default). Logs
// "SpawnParticle: <path>" and returns the effect object, none while no pool is built.
engine::GameObject* SpawnCellEffect(const std::string& path, engine::Vector3 position, engine::Transform* parent,
                                    float destroyAfter);
void SetCellEffectHandler(
    std::function<engine::GameObject*(const std::string&, engine::Vector3, engine::Transform*, float)> handler);

// A one-off effect: an instance of the template at the position, on the render layer "FX",
// removed after `lifetime` seconds. Logs "OneOffEffect: <path>"; none when no template exists.
engine::GameObject* CreateOneOffEffect(const std::string& path, engine::Vector3 position, float lifetime = 3);

// A template by resource path, or none.
std::shared_ptr<engine::Template> LoadCellTemplate(const std::string& path);

// The sprite factory: a new object named after the part of the path after its last "/",
// under the parent at local zero, with a sprite renderer of that sprite at the given sorting
// layer and order. A missing sprite logs "path is null: <path>" and leaves the sprite empty.
engine::GameObject* CreateCellSprite(const std::string& path, engine::Transform* parent, int order,
                                     const std::string& layer = "Default");

}  // namespace game
