#pragma once
// What the pieces ask of services that are not built yet: the sound player, the effect pool,
// the skeletal-animation pool and the pointer. Each is a thin function here so that the
// services can take over without the pieces changing. Until then the requests are recorded
// (logged through the cells' stand-ins, level/Effects.h) and the simplest thing is done with
// engine components.
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace game {

// ---- sound player
void PlaySound(const std::string& path);
void PlaySoundNoSwap();  // "Sound/sound_no_swap"

// ---- effects. destroyAfter: -1 removes the effect after 5 s, -2 leaves it to its own timer.
void SpawnParticle(const std::string& path, engine::Vector3 position, float destroyAfter);
// An instance of the template at the position on the render layer "FX", removed after 3 s.
void SpawnOneOffEffect(const std::string& path, engine::Vector3 position);


// ---- skeletal symbols. An object built from the template with the skin set and the
// animation playing looped on track 0; null when the template is missing.
engine::GameObject* GetSpineSymbol(const std::string& templatePath, const std::string& skin,
                                   const std::string& animation);
// Hands a symbol back; a second return does nothing.
void RecircleSpineSymbol(engine::GameObject* symbol);

// ---- pointer: its world position through the main camera. Tests and the play harness may
// supply their own source.
engine::Vector3 GetMousePosition();
void SetPointerWorldSource(std::function<engine::Vector3()> source);

}  // namespace game
