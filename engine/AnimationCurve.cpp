/*
 * Reads keyframe curves from JSON and samples them. One bad key makes KeyCurve::Parse refuse the
 * whole curve, which gives Evaluate the ordered times its binary search needs. PoseCurves::Parse
 * logs and drops a refused curve, keeps the others and fills in missing scale axes.
 */
#include "engine/AnimationCurve.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

Vector3 KeyCurve::Evaluate(float t) const {
  if (keys.empty()) return {};
  auto pick = [](const Key& k) { return Vector3{k.v[0], k.v[1], k.v[2]}; };
  if (t <= keys.front().time) return pick(keys.front());
  if (t >= keys.back().time) return pick(keys.back());
  // Finds the first key later than t; the two end tests above ensure it has a neighbour before it.
  // With keys at 0, 1, 1, 2 and t = 1, lo is the second key at 1, so equal times make a jump.
  auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key& k) { return x < k.time; });
  auto lo = hi - 1;
  float span = hi->time - lo->time;
  // Between keys at 1 and 3, t = 1.5 gives 0.25.
  float f = span > 0 ? (t - lo->time) / span : 1.0f;
  return Vector3::Lerp(pick(*lo), pick(*hi), f);
}

std::optional<KeyCurve> KeyCurve::Parse(const nlohmann::json& j, int maxDims, std::string& error) {
  if (!j.is_array() || j.empty()) {
    error = "a curve is a non-empty list of keys";
    return std::nullopt;
  }
  KeyCurve c;
  c.dims = 0;
  for (auto& k : j) {
    // Callers pass a maxDims of 3 at most, which keeps the values within Key::v.
    if (!k.is_array() || k.size() < 2 || static_cast<int>(k.size()) > maxDims + 1) {
      error = "a key is [time, value...] with 1 to " + std::to_string(maxDims) + " values";
      return std::nullopt;
    }
    for (auto& v : k)
      if (!v.is_number()) {
        error = "key entries must be numbers";
        return std::nullopt;
      }
    Key key{k[0].get<float>(), {0, 0, 0}};
    int n = static_cast<int>(k.size()) - 1;
    for (int i = 0; i < n; ++i) key.v[i] = k[static_cast<size_t>(i + 1)].get<float>();
    if (!c.keys.empty() && key.time < c.keys.back().time) {
      error = "key times must not go down";
      return std::nullopt;
    }
    // The widest key sets dims; shorter keys keep 0 in the values they lack.
    c.dims = std::max(c.dims, n);
    c.keys.push_back(key);
  }
  return c;
}

PoseCurves PoseCurves::Parse(const nlohmann::json& j, const std::string& where) {
  PoseCurves p;
  if (!j.is_object()) return p;
  auto one = [&](const char* name, int dims, std::optional<KeyCurve>& out) {
    auto it = j.find(name);
    if (it == j.end()) return;
    std::string error;
    out = KeyCurve::Parse(*it, dims, error);
    if (!out) Log::Error(where + ": curve \"" + name + "\" ignored: " + error);
  };
  one("position", 3, p.position);
  one("scale", 3, p.scale);
  one("rotation", 1, p.rotation);
  one("alpha", 1, p.alpha);
  // A uniform scale key scales every axis.
  if (p.scale && p.scale->dims == 1)
    for (auto& k : p.scale->keys) k.v[1] = k.v[2] = k.v[0];
  // A two-value scale leaves z alone at 1.
  if (p.scale && p.scale->dims == 2)
    for (auto& k : p.scale->keys) k.v[2] = 1;
  return p;
}

}  // namespace engine
