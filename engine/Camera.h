#pragma once
// Orthographic cameras. Screen points are in pixels with the origin at the bottom left.
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

class Material;

class Camera : public Component {
 public:
  float orthographicSize = 6.4f;  // half the view height in world units
  int depth = 0;                   // cameras draw in rising depth
  bool isMain = false;             // the camera that Camera::main() answers
  std::vector<std::string> cullingMask;  // object layers drawn; empty draws every layer
  Color backgroundColor{0.1f, 0.1f, 0.15f, 1};
  // A full-screen effect the camera's picture is drawn through (its shader and settings);
  // a backend that does not know the shader draws the picture as it is.
  std::shared_ptr<Material> postEffect;

  float aspect() const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  bool Draws(const std::string& layer) const;

  // The first active camera marked main, else the first active camera.
  static Camera* main();
  static std::vector<Camera*> allCameras();  // active ones, by depth then creation

  void Deserialize(const Json& j) override;
};

}  // namespace engine
