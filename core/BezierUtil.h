#pragma once
// Points on the three-point curve of the gift box's flight.
#include <vector>

#include "engine/Math.h"

namespace game {

class BezierUtil {
 public:
  // A quadratic curve despite the name: (1-t)^2 p0 + 2(1-t)t p1 + t^2 p2.
  static engine::Vector3 CalculateCubicBezierPoint(float t, engine::Vector3 p0, engine::Vector3 p1,
                                                   engine::Vector3 p2);
  // segament points at t = 1/segament ... 1: the start is left out, the last point is exactly p2.
  // None for a segament of 0 or less.
  static std::vector<engine::Vector3> GetPath(int segament, engine::Vector3 p0, engine::Vector3 p1,
                                              engine::Vector3 p2);
};

}  // namespace game
