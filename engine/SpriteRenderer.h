#pragma once
// Sprites in the world. A sprite renderer draws its sprite with the pivot at the object's world
// position, scaled by the object's lossy scale and turned by its z rotation; sorting goes by the
// sorting layer (named, case-insensitive), then the order, then creation.
#include <memory>
#include <vector>

#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Tween.h"

namespace engine {

enum class SpriteDrawMode { Simple };

class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<const Sprite> sprite;  // none draws nothing
  Color color = Color::white();
  bool flipX = false, flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;

  void Submit(std::vector<DrawCommand>& out) override;
  // "sprite": resource path, "color": [r, g, b(, a)] in 0..1, "flipX", "flipY", "sortingLayer",
  // "sortingOrder", "enabled".
  void Deserialize(const Json& j) override;

  // The sprite that a template's root SpriteRenderer names, without building the template.
  static std::shared_ptr<const Sprite> SpriteOf(const Template& t);
};

// The renderer of a skeletal symbol: sorting keys like any renderer, and the picture of its
// current skin (set by the animation), or nothing. Deliberately not a SpriteRenderer: game code
// tells a skeletal look from a plain sprite by GetComponent<SpriteRenderer>().
class SkinnedSpriteRenderer : public Renderer {
 public:
  std::shared_ptr<const Sprite> sprite;
  Color color = Color::white();
  // The animation's pose on top of the object's transform: an offset in the object's own
  // space, a scale, a turn and an alpha factor.
  Vector2 poseOffset;
  Vector2 poseScale{1, 1};
  float poseRotation = 0;
  float poseAlpha = 1;

  void Submit(std::vector<DrawCommand>& out) override;
  void Deserialize(const Json& j) override;  // as SpriteRenderer: "sprite", "color", sorting keys
};

// A rectangle in which the renderers that draw inside masks show ("maskInteraction":
// "VisibleInsideMask"), as a cell of the board keeps the pieces falling in from above hidden
// until they reach it. Axis-aligned: size in the object's own units, centred on it, scaled
// with it.
class SpriteMask : public Component {
 public:
  Vector2 size{1, 1};
  Rect WorldRect() const;
  // Properties: "size": [w, h].
  void Deserialize(const Json& j) override;
  void Awake() override;
  // The rectangles of the active, enabled masks, in the order they were made.
  static void WorldRects(std::vector<Rect>& out);
};

// Colour tweens tied to the renderer: they stop silently when it goes. DOFade moves only the
// alpha, so a tint set meanwhile stays.
Tween DOColor(SpriteRenderer* r, Color end, float duration);
Tween DOFade(SpriteRenderer* r, float endAlpha, float duration);

}  // namespace engine
