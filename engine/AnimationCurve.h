#pragma once
// Keyframed values for animation states and skeletal animations: linear between keys, held
// before the first and after the last. In files a curve is a list of keys
// [[time, v0, v1, ...], ...]; a scale key with one value scales both axes.
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include <nlohmann/json.hpp>

namespace engine {

struct KeyCurve {
  struct Key {
    float time;
    float v[3];
  };
  std::vector<Key> keys;  // by rising time
  int dims = 1;

  // The value at time t (the values past dims are 0).
  Vector3 Evaluate(float t) const;
  bool empty() const { return keys.empty(); }
  // Null (and a reason) when the list is malformed.
  static std::optional<KeyCurve> Parse(const nlohmann::json& j, int maxDims, std::string& error);
};

// What a state or an animation moves: position (x, y), scale (uniform or x, y), rotation (z
// degrees) and alpha. Each is optional.
struct PoseCurves {
  std::optional<KeyCurve> position, scale, rotation, alpha;
  bool empty() const { return !position && !scale && !rotation && !alpha; }
  // Reads {"position": [...], "scale": [...], "rotation": [...], "alpha": [...]}.
  static PoseCurves Parse(const nlohmann::json& j, const std::string& where);
};

}  // namespace engine
