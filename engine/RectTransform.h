#pragma once
// Rectangles of the UI. A rect transform places its rectangle relative to its parent's
// rectangle: anchors (fractions of the parent rectangle), a pivot (fraction of its own
// rectangle), the size beyond the anchors (sizeDelta) and the pivot's offset from the anchor
// point (anchoredPosition). Units are canvas units; the root canvas maps them into the world.
//
// The local position stays the one truth, so tweens and plain transform moves keep working:
// anchoredPosition is read back from it. Whenever a parent rectangle changes size, every rect
// transform below follows at once (stretched children resize, anchored ones keep their
// anchoredPosition).
//
// Template "rect" key: {"anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],
//   "sizeDelta": [w, h], "anchoredPosition": [x, y]}; "size" is a synonym of sizeDelta.
#include <array>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

// Components that want to hear when their object's rectangle changes size.
class IRectDimensionsHandler {
 public:
  virtual ~IRectDimensionsHandler() = default;
  virtual void OnRectTransformDimensionsChange() = 0;
};

// Base of the UI components.
class UIBehaviour : public Component, public IRectDimensionsHandler {
 public:
  void OnRectTransformDimensionsChange() override {}
};

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal, Vertical };

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const;
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  // Keeps the anchored position: the rectangle moves around its pivot.
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  // Edges relative to the anchors: offsetMin is the lower-left corner, offsetMax the upper-right.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Sets the size along one axis whatever the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Stretches to fill the parent (anchors 0..1, no offsets).
  void Stretch();

  // The rectangle in local units, relative to the pivot.
  Rect rect() const;
  Vector2 size() const { return size_; }
  // Corners in order bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;
  void GetWorldCorners(Vector3 out[4]) const;
  // The world point at the rectangle's centre (not the pivot).
  Vector3 worldCenter() const;

  // Re-reads the parent rectangle and lays this subtree out again.
  void UpdateLayout();

  // Set by a canvas that places its own root; the rectangle still follows size changes.
  bool drivenByCanvas = false;

  void Deserialize(const Json& j) override;

 protected:
  void OnParentChanged(bool worldPositionStays) override;

 private:
  void Relayout(bool keepAnchored);
  Vector2 ParentSize(Vector2* parentMin) const;
  void NotifyDimensions();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  Vector2 size_{100, 100};
  Vector2 anchorRef_{0, 0};  // the anchor point (in the parent's local units) anchoredPosition counts from
};

// A new object with a rect transform (UI objects).
GameObject* CreateUIObject(const std::string& name, Transform* parent = nullptr);

}  // namespace engine
