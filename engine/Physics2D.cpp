/*
 * Tests world points against box and circle colliders and ranks the hits by how their objects are
 * drawn. Both queries go through Hits, which gathers the enabled colliders under the point with
 * their renderer's sorting keys; Below then orders them. Deserialize records which shape values
 * were given, and Awake fills in the others from the sprite, so Deserialize has to run first for
 * given values to win.
 */
#include "engine/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/Render.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

namespace engine {
namespace {
// Leaves out untouched unless both numbers are valid, so a malformed pair keeps the present value.
bool ReadPair(const Json& j, const char* key, Vector2& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    return false;
  out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  return true;
}

// A zero scale flattens the shape and cannot be inverted, so the point tests check this first.
bool Degenerate(const Transform* t) {
  Vector3 s = t->lossyScale();
  return s.x == 0 || s.y == 0;
}

struct Pick {
  Collider2D* collider;
  bool hasRenderer;
  int layer, order;
  size_t creation;  // index in the scene's creation order
};

// Higher means drawn later, so on top.
bool Below(const Pick& a, const Pick& b) {
  if (a.hasRenderer != b.hasRenderer) return !a.hasRenderer;
  if (a.layer != b.layer) return a.layer < b.layer;
  if (a.order != b.order) return a.order < b.order;
  // The index is unique within one query, so two hits never tie and the result does not depend on
  // the sort.
  return a.creation < b.creation;
}

std::vector<Pick> Hits(Vector2 p) {
  std::vector<Pick> hits;
  std::vector<Collider2D*> all;
  World::Get().Live(EngineKind::Collider, false, all);  // creation order of their objects
  for (size_t i = 0; i < all.size(); ++i) {
    Collider2D* c = all[i];
    if (!c->enabled() || !c->OverlapPoint(p)) continue;
    Pick k{c, false, 0, 0, i};
    if (auto* r = c->gameObject->GetComponentInChildren<Renderer>()) {
      k.hasRenderer = true;
      k.layer = r->sortingLayerIndex();
      k.order = r->sortingOrder;
    }
    hits.push_back(k);
  }
  return hits;
}
}  // namespace

bool BoxCollider2D::OverlapPoint(Vector2 world) const {
  if (Degenerate(transform)) return false;
  Vector2 local = transform->InverseTransformPoint(Vector3(world.x, world.y, transform->position().z));
  Vector2 d = local - offset;
  // Measured from the centre in local space: size (2, 1) with offset (1, 0) covers x from 0 to 2.
  // The absolute value lets a negative size work like a positive one.
  return std::fabs(d.x) <= std::fabs(size.x) / 2 && std::fabs(d.y) <= std::fabs(size.y) / 2;
}

void BoxCollider2D::Awake() {
  if (sizeGiven_) return;
  auto* sr = GetComponent<SpriteRenderer>();
  if (!sr || !sr->sprite) return;
  // A 2 by 4 sprite with its pivot at (0.5, 0), the bottom centre, gives offset (0, 2), which
  // lifts the box over the picture.
  size = sr->sprite->sizeInUnits();
  // The pivot sits at the object's origin; the box covers the picture around it.
  if (!offsetGiven_) offset = {(0.5f - sr->sprite->pivot.x) * size.x, (0.5f - sr->sprite->pivot.y) * size.y};
}

void BoxCollider2D::Deserialize(const Json& j) {
  // ReadPair stands first so that it runs even when the flag is already set; a later call without
  // the key keeps the flag.
  sizeGiven_ = ReadPair(j, "size", size) || sizeGiven_;
  offsetGiven_ = ReadPair(j, "offset", offset) || offsetGiven_;
  SetEnabled(j.value("enabled", true));
}

bool CircleCollider2D::OverlapPoint(Vector2 world) const {
  if (Degenerate(transform)) return false;
  Vector3 s = transform->lossyScale();
  // Scale (2, -3) with radius 0.5 gives 1.5: mirroring does not matter and the larger axis
  // decides.
  float r = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
  Vector2 centre = transform->TransformPoint(Vector3(offset.x, offset.y, 0));
  return Vector2::Distance(centre, world) <= r;
}

void CircleCollider2D::Awake() {
  if (radiusGiven_) return;
  auto* sr = GetComponent<SpriteRenderer>();
  if (!sr || !sr->sprite) return;
  Vector2 size = sr->sprite->sizeInUnits();
  radius = std::max(size.x, size.y) / 2;
  if (!offsetGiven_) offset = {(0.5f - sr->sprite->pivot.x) * size.x, (0.5f - sr->sprite->pivot.y) * size.y};
}

void CircleCollider2D::Deserialize(const Json& j) {
  if (auto it = j.find("radius"); it != j.end() && it->is_number()) {
    radius = it->get<float>();
    radiusGiven_ = true;
  }
  offsetGiven_ = ReadPair(j, "offset", offset) || offsetGiven_;
  SetEnabled(j.value("enabled", true));
}

Collider2D* Physics2D::OverlapPoint(Vector2 p) {
  auto hits = Hits(p);
  if (hits.empty()) return nullptr;
  return std::max_element(hits.begin(), hits.end(), Below)->collider;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 p) {
  auto hits = Hits(p);
  // The arguments are swapped to sort downwards, topmost first.
  std::sort(hits.begin(), hits.end(), [](const Pick& a, const Pick& b) { return Below(b, a); });
  std::vector<Collider2D*> out;
  for (auto& h : hits) out.push_back(h.collider);
  return out;
}

}  // namespace engine
