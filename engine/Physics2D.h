#pragma once
// 2D colliders and the point query that finds the object under the pointer. Colliders live in
// their object's space: offset and size are scaled, turned and moved by the transform chain.
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

class Collider2D : public Component {
 public:
  Vector2 offset;  // local centre of the shape
  // True when the world point lies inside (edges included). An object scaled to zero on an
  // axis covers nothing.
  virtual bool OverlapPoint(Vector2 worldPoint) const = 0;
};

// Added to an object with a sprite renderer, it takes the sprite's size and centre (unless a
// template gave "size"); otherwise it is one unit square.
class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1, 1};
  bool OverlapPoint(Vector2 worldPoint) const override;
  void Awake() override;
  void Deserialize(const Json& j) override;  // "size": [w, h], "offset": [x, y], "enabled"

 private:
  bool sizeGiven_ = false, offsetGiven_ = false;
};

// The radius grows with the larger of the two world scales, so the circle stays round. Added to
// an object with a sprite renderer, it takes half the sprite's larger side (unless given).
class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  bool OverlapPoint(Vector2 worldPoint) const override;
  void Awake() override;
  void Deserialize(const Json& j) override;  // "radius", "offset": [x, y], "enabled"

 private:
  bool radiusGiven_ = false, offsetGiven_ = false;
};

class Physics2D {
 public:
  // The collider under a world point, or none. Only enabled colliders on active objects count.
  // Where several overlap, the one drawn on top wins: the keys of the object's renderer (its own,
  // else the first in its children) compared as the draw list does, sorting layer then order,
  // and among equals the later-created object. Colliders with no renderer lie below all others.
  static Collider2D* OverlapPoint(Vector2 worldPoint);
  // Every collider under the point, topmost first.
  static std::vector<Collider2D*> OverlapPointAll(Vector2 worldPoint);
};

}  // namespace engine
