/*
 * Samples a quadratic curve at evenly spaced parameter values, giving the points in travel order.
 */
#include "core/BezierUtil.h"

namespace game {

engine::Vector3 BezierUtil::CalculateCubicBezierPoint(float t, engine::Vector3 p0, engine::Vector3 p1,
                                                      engine::Vector3 p2) {
  const float u = 1.0f - t;
  return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
}

std::vector<engine::Vector3> BezierUtil::GetPath(int segament, engine::Vector3 p0, engine::Vector3 p1,
                                                 engine::Vector3 p2) {
  std::vector<engine::Vector3> path;
  if (segament <= 0) return path;
  path.reserve(static_cast<std::size_t>(segament));
  // With segament 4, t is 0.25, 0.5, 0.75 and 1; at 1 the weights are 0, 0 and 1.
  for (int i = 1; i <= segament; ++i)
    path.push_back(CalculateCubicBezierPoint(static_cast<float>(i) / static_cast<float>(segament), p0, p1, p2));
  return path;
}

}  // namespace game
