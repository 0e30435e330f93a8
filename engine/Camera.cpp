/*
 * Maps points between screen pixels and world units for an orthographic view, picks out the usable
 * cameras and loads camera settings from JSON. Both conversions pass through a -1..1 range centred
 * on the camera, so each undoes the other while the screen and view sizes are above zero. The
 * camera list and the main camera are looked up in World again at each call.
 */
#include "engine/Camera.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/World.h"

namespace engine {

float Camera::aspect() const { return Screen::height > 0 ? float(Screen::width) / float(Screen::height) : 1.0f; }

// A zero screen size gives the camera's own centre instead of a division by zero. On a 720x1280
// screen with orthographicSize 6.4, aspect is 0.5625 and halfW 3.6, so x = 720 lands 3.6 units
// right of the camera.
Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
  Vector3 c = transform->position();
  float halfH = orthographicSize, halfW = orthographicSize * aspect();
  float nx = Screen::width > 0 ? s.x / float(Screen::width) * 2 - 1 : 0;
  float ny = Screen::height > 0 ? s.y / float(Screen::height) * 2 - 1 : 0;
  return {c.x + nx * halfW, c.y + ny * halfH, s.z + c.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
  Vector3 c = transform->position();
  float halfH = orthographicSize, halfW = orthographicSize * aspect();
  float nx = halfW != 0 ? (w.x - c.x) / halfW : 0;
  float ny = halfH != 0 ? (w.y - c.y) / halfH : 0;
  return {(nx + 1) / 2 * float(Screen::width), (ny + 1) / 2 * float(Screen::height), w.z - c.z};
}

bool Camera::Draws(const std::string& layer) const {
  return cullingMask.empty() || std::find(cullingMask.begin(), cullingMask.end(), layer) != cullingMask.end();
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> cams;
  World::Get().Live(EngineKind::Camera, false, cams);
  std::erase_if(cams, [](Camera* c) { return !c->enabled(); });
  // The sort is stable, so cameras of equal depth keep the order Live gave them.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return cams;
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Component* k : World::Get().byKind[static_cast<int>(EngineKind::Camera)]) {
    auto* c = static_cast<Camera*>(k);
    if (!c->IsAlive() || c->destroyPending() || c->gameObject->destroyPending() || !c->gameObject->activeInHierarchy() ||
        !c->enabled())
      continue;
    if (c->isMain) return c;
    if (!first) first = c;
  }
  return first;
}

void Camera::Deserialize(const Json& j) {
  orthographicSize = j.value("orthographicSize", orthographicSize);
  depth = j.value("depth", depth);
  isMain = j.value("main", isMain);
  if (auto it = j.find("cullingMask"); it != j.end() && it->is_array()) {
    // An array replaces the whole mask, and an empty one makes the camera draw every layer.
    cullingMask.clear();
    for (auto& l : *it)
      if (l.is_string()) cullingMask.push_back(l.get<std::string>());
  }
  if (auto it = j.find("background"); it != j.end() && it->is_array() && it->size() >= 3)
    backgroundColor = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                       it->size() > 3 ? (*it)[3].get<float>() : 1.0f};
}

}  // namespace engine
