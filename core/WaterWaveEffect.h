#pragma once
// The ripple over the screen when a whole-board wave goes off: a full-screen effect on the
// main camera that draws the picture displaced by a ring growing from a point. It stays off
// until the board switches it on, and then stays on. The camera hands its material to the
// drawing backend; the ring's radius grows by waveSpeed screen fractions a second.
//
// Properties: distanceFactor, timeFactor, totalFactor, waveWidth, waveSpeed.
#include <memory>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Render.h"

namespace game {

class WaterWaveEffect : public engine::Component {
 public:
  static constexpr const char* kShader = "WaterWave";
  std::shared_ptr<engine::Material> _Material;
  float distanceFactor = 60;
  float timeFactor = -30;
  float totalFactor = 1;
  float waveWidth = 0.3f;
  float waveSpeed = 0.3f;
  float waveStartTime = 0;
  // The ring's centre in fractions of the screen's width and height.
  engine::Vector2 startPos{0.5f, 0.5f};

  // The one on the main camera, or none.
  static WaterWaveEffect* OnMainCamera();

  void Deserialize(const engine::Json& j) override;
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void StartWave(engine::Vector3 worldPos);
  // What the ripple pass gives the material this frame.
  void UpdateMaterial();
};

}  // namespace game
