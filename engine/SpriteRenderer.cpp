#include "engine/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {
namespace {
DrawCommand SpriteCommand(const Renderer& r, const std::shared_ptr<const Sprite>& sprite, Color color) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Sprite;
  c.position = r.transform->position();
  c.size = sprite->sizeInUnits();
  c.pivot = sprite->pivot;
  Vector3 s = r.transform->lossyScale();
  c.scale = {s.x, s.y};
  c.rotation = r.transform->eulerAngles().z;
  c.color = color;
  c.sprite = sprite;
  c.sortingLayer = r.sortingLayerIndex();
  c.sortingOrder = r.sortingOrder;
  return c;
}

std::shared_ptr<const Sprite> ReadSprite(const Json& j, std::shared_ptr<const Sprite> current) {
  auto it = j.find("sprite");
  if (it == j.end()) return current;
  if (it->is_null()) return nullptr;
  if (!it->is_string()) {
    Log::Error("Sprite property is not a resource path: " + it->dump());
    return nullptr;
  }
  return Resources::Load<Sprite>(it->get<std::string>());  // a missing one logs there
}

Color ReadColor(const Json& j, Color current) {
  auto it = j.find("color");
  if (it == j.end()) return current;
  if (!it->is_array() || it->size() < 3 || it->size() > 4) return current;
  float v[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < it->size(); ++i) {
    if (!(*it)[i].is_number()) return current;
    v[i] = (*it)[i].get<float>();
  }
  return {v[0], v[1], v[2], v[3]};
}
}  // namespace

void SpriteRenderer::Submit(std::vector<DrawCommand>& out) {
  if (!sprite) return;
  DrawCommand c = SpriteCommand(*this, sprite, color);
  c.flipX = flipX;
  c.flipY = flipY;
  out.push_back(std::move(c));
}

void SpriteRenderer::Deserialize(const Json& j) {
  Renderer::Deserialize(j);
  sprite = ReadSprite(j, sprite);
  color = ReadColor(j, color);
  flipX = j.value("flipX", flipX);
  flipY = j.value("flipY", flipY);
}

std::shared_ptr<const Sprite> SpriteRenderer::SpriteOf(const Template& t) {
  if (!t.root) return nullptr;
  auto comps = t.root->find("components");
  if (comps == t.root->end() || !comps->is_array()) return nullptr;
  for (auto& c : *comps)
    if (c.is_object() && c.value("type", std::string()) == "SpriteRenderer") return ReadSprite(c, nullptr);
  return nullptr;
}

void SkinnedSpriteRenderer::Submit(std::vector<DrawCommand>& out) {
  if (!sprite) return;
  DrawCommand c = SpriteCommand(*this, sprite, color);
  c.position = transform->TransformPoint({poseOffset.x, poseOffset.y, 0});
  c.scale = {c.scale.x * poseScale.x, c.scale.y * poseScale.y};
  c.rotation += poseRotation;
  c.color.a *= poseAlpha;
  out.push_back(std::move(c));
}

void SkinnedSpriteRenderer::Deserialize(const Json& j) {
  Renderer::Deserialize(j);
  sprite = ReadSprite(j, sprite);
  color = ReadColor(j, color);
}

namespace {
std::vector<Ref<SpriteMask>>& Masks() {
  static std::vector<Ref<SpriteMask>> masks;
  return masks;
}
}  // namespace

void SpriteMask::Deserialize(const Json& j) {
  auto it = j.find("size");
  if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) return;
  size = {std::max(0.0f, (*it)[0].get<float>()), std::max(0.0f, (*it)[1].get<float>())};
}

void SpriteMask::Awake() { Masks().emplace_back(this); }

Rect SpriteMask::WorldRect() const {
  const Vector3 p = transform->position(), s = transform->lossyScale();
  const float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
  return {p.x - w / 2, p.y - h / 2, w, h};
}

void SpriteMask::WorldRects(std::vector<Rect>& out) {
  out.clear();
  auto& masks = Masks();
  std::erase_if(masks, [](const Ref<SpriteMask>& m) { return !m; });
  for (auto& m : masks)
    if (SpriteMask* mask = m.get(); !mask->destroyPending() && mask->isActiveAndEnabled()) out.push_back(mask->WorldRect());
}

Tween DOColor(SpriteRenderer* r, Color end, float duration) {
  return ToColor(r, [r] { return r->color; }, [r](Color c) { r->color = c; }, end, duration);
}
Tween DOFade(SpriteRenderer* r, float endAlpha, float duration) {
  return ToAlpha(r, [r] { return r->color; }, [r](Color c) { r->color = c; }, endAlpha, duration);
}

}  // namespace engine
