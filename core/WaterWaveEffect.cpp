/*
 * Drives the ripple by writing its numbers into a material and setting that material as the
 * camera's post effect every LateUpdate. StartWave only records a centre and a start time; the
 * radius follows from the time passed since.
 */
#include "core/WaterWaveEffect.h"

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Time.h"

namespace game {

WaterWaveEffect* WaterWaveEffect::OnMainCamera() {
  engine::Camera* cam = engine::Camera::main();
  return cam ? cam->GetComponent<WaterWaveEffect>() : nullptr;
}

void WaterWaveEffect::Deserialize(const engine::Json& j) {
  if (!j.is_object()) return;
  distanceFactor = j.value("distanceFactor", distanceFactor);
  timeFactor = j.value("timeFactor", timeFactor);
  totalFactor = j.value("totalFactor", totalFactor);
  waveWidth = j.value("waveWidth", waveWidth);
  waveSpeed = j.value("waveSpeed", waveSpeed);
  if (j.contains("enabled") && j["enabled"].is_boolean()) SetEnabled(j["enabled"].get<bool>());
}

void WaterWaveEffect::Start() { _Material = std::make_shared<engine::Material>(kShader); }

// Without a camera or a screen size the old centre stays, but the clock still restarts.
void WaterWaveEffect::StartWave(engine::Vector3 worldPos) {
  engine::Camera* cam = engine::Camera::main();
  if (cam && engine::Screen::width > 0 && engine::Screen::height > 0) {
    const engine::Vector3 s = cam->WorldToScreenPoint(worldPos);
    startPos = {s.x / static_cast<float>(engine::Screen::width), s.y / static_cast<float>(engine::Screen::height)};
  }
  waveStartTime = engine::Time::time;
}

void WaterWaveEffect::UpdateMaterial() {
  // Covers a call that comes before Start has made the material.
  if (!_Material) _Material = std::make_shared<engine::Material>(kShader);
  engine::Material& m = *_Material;
  m.SetFloat("_distanceFactor", distanceFactor);
  m.SetFloat("_timeFactor", timeFactor);
  m.SetFloat("_totalFactor", totalFactor);
  m.SetFloat("_waveWidth", waveWidth);
  // Two seconds after the start, at speed 0.3, the radius is 0.6.
  m.SetFloat("_curWaveDis", (engine::Time::time - waveStartTime) * waveSpeed);
  m.SetFloat("_startPosX", startPos.x);
  m.SetFloat("_startPosY", startPos.y);
}

void WaterWaveEffect::LateUpdate() {
  UpdateMaterial();
  if (auto* cam = GetComponent<engine::Camera>()) cam->postEffect = _Material;
}

void WaterWaveEffect::OnDisable() {
  // Compared first, so an effect that something else has put on the camera stays.
  if (auto* cam = GetComponent<engine::Camera>(); cam && cam->postEffect == _Material) cam->postEffect.reset();
}

}  // namespace game
