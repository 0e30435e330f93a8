#pragma once
// What the board asks of services that later issues build: the audio manager, the effect
// pool, the sprite factory and the host app. Each is a thin function here so that the real
// service can take over without the board changing. Sounds log "PlaySound: <path>" as the
// cells' and pieces' requests do; every request is also recorded for tests.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace game {

void PlayBoardSound(const std::string& path);
void PlayBGMGame();  // "Sound/music_gaming"

// Host-app calls: skipped away from the device, recorded here.
void ShowBanner();
void ReportUse(const std::string& prop);  // the "Use" analytics call

// An effect under a parent at a local position (destroyAfter as the pool takes it).
// Logs "SpawnParticle: <path>"; none until the pool exists.
engine::GameObject* SpawnBoardEffect(const std::string& path, engine::Vector3 localPosition, engine::Transform* parent,
                                     float destroyAfter);

// The sprite factory: a new object named after the last part of the path, under the parent
// at local zero, with a sprite renderer at the sorting order. A missing sprite leaves the
// renderer empty.
engine::GameObject* CreateBoardSprite(const std::string& path, engine::Transform* parent, int order,
                                      const std::string& layer = "Default");

// "sound <path>", "bgm <path>", "host <call>", "particle <path>" since the last clear.
const std::vector<std::string>& BoardServiceRequests();
void ClearBoardServiceRequests();

}  // namespace game
