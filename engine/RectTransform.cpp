/*
 * Turns anchors, pivot and size delta into a rectangle and a local position. Setters that change
 * the shape store their value and run Relayout, which reads the parent rectangle, recomputes size_
 * and anchorRef_, moves the object and descends to the rect transforms among its children.
 * anchorRef_ links the anchored and the local position, so it has to be current before either is
 * derived from the other.
 */
#include "engine/RectTransform.h"

#include "engine/UI.h"

namespace engine {

namespace {
bool ReadVec2(const Json& j, const char* key, Vector2& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() < 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) return false;
  out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  return true;
}
bool Near(Vector2 a, Vector2 b) { return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f; }
}  // namespace

Vector2 RectTransform::ParentSize(Vector2* parentMin) const {
  if (auto* p = dynamic_cast<const RectTransform*>(parent())) {
    Rect r = p->rect();
    if (parentMin) *parentMin = {r.x, r.y};
    return {r.width, r.height};
  }
  // Without a rect parent the anchors span nothing: the size is sizeDelta_ alone and the anchor
  // point is the origin.
  if (parentMin) *parentMin = {0, 0};
  return {0, 0};
}

Vector2 RectTransform::anchoredPosition() const {
  Vector3 lp = localPosition();
  return {lp.x - anchorRef_.x, lp.y - anchorRef_.y};
}

void RectTransform::Relayout(bool keepAnchored) {
  // Read before anchorRef_ changes below, since it is the local position minus the old anchorRef_.
  Vector2 anchored = anchoredPosition();
  Vector2 pmin;
  Vector2 ps = ParentSize(&pmin);
  Vector2 oldSize = size_;
  // For a parent 200 wide with its left edge at -100, anchors 0.25 to 0.75, pivot 0 and sizeDelta_
  // 10, the width is 200 * 0.5 + 10 = 110 and the anchor point -100 + 200 * 0.25 = -50.
  size_ = {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  anchorRef_ = {pmin.x + ps.x * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
                pmin.y + ps.y * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
  // Under a driving canvas the local position is left alone, while size_ and anchorRef_ are still
  // updated.
  if (keepAnchored && !drivenByCanvas) {
    Vector3 lp = localPosition();
    SetLocalPosition({anchorRef_.x + anchored.x, anchorRef_.y + anchored.y, lp.z});
  }
  if (!Near(oldSize, size_)) NotifyDimensions();
  // Children follow even when the size is unchanged, since a new pivot shifts the lower-left
  // corner their anchors are measured from.
  for (Transform* c : children())
    if (auto* rc = dynamic_cast<RectTransform*>(c)) rc->Relayout(true);
}

void RectTransform::NotifyDimensions() {
  if (!gameObject) return;
  for (auto& c : gameObject->components())
    if (auto* h = dynamic_cast<IRectDimensionsHandler*>(c.get()); h && !c->destroyPending() && c->awoken())
      h->OnRectTransformDimensionsChange();
}

void RectTransform::UpdateLayout() { Relayout(true); }

// Keeping the world place, only the reference point changes and the anchored position is
// read anew; otherwise the anchored position is kept under the new parent.
void RectTransform::OnParentChanged(bool worldPositionStays) { Relayout(!worldPositionStays); }

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin_ = v;
  Relayout(true);
}
void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax_ = v;
  Relayout(true);
}
// Both anchors are stored before the one Relayout, so no handler sees a mix of old and new.
void RectTransform::SetAnchors(Vector2 mn, Vector2 mx) {
  anchorMin_ = mn;
  anchorMax_ = mx;
  Relayout(true);
}
void RectTransform::SetPivot(Vector2 v) {
  pivot_ = v;
  Relayout(true);
}
void RectTransform::SetSizeDelta(Vector2 v) {
  sizeDelta_ = v;
  Relayout(true);
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  if (drivenByCanvas) return;
  Vector3 lp = localPosition();
  SetLocalPosition({anchorRef_.x + v.x, anchorRef_.y + v.y, lp.z});
}

Vector2 RectTransform::offsetMin() const {
  Vector2 a = anchoredPosition();
  return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}
Vector2 RectTransform::offsetMax() const {
  Vector2 a = anchoredPosition();
  return {a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y)};
}
// Holds the upper-right offset while the lower-left one moves. With anchored position 10, size
// delta 100 and pivot 0.5 the offsets are -40 and 60; a new minimum of -60 gives d = -20, size
// delta 120 and position 0, so the maximum stays 60.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 d = v - offsetMin();
  Vector2 a = anchoredPosition();
  sizeDelta_ = sizeDelta_ - d;
  SetAnchoredPosition({a.x + d.x * (1 - pivot_.x), a.y + d.y * (1 - pivot_.y)});
  Relayout(true);
}
void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 d = v - offsetMax();
  Vector2 a = anchoredPosition();
  sizeDelta_ = sizeDelta_ + d;
  SetAnchoredPosition({a.x + d.x * pivot_.x, a.y + d.y * pivot_.y});
  Relayout(true);
}
// Solves Relayout's size formula for sizeDelta_: width 300 in a parent 400 wide with anchors 0 to
// 1 needs 300 - 400 = -100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Vector2 ps = ParentSize(nullptr);
  Vector2 sd = sizeDelta_;
  if (axis == Axis::Horizontal) sd.x = size - ps.x * (anchorMax_.x - anchorMin_.x);
  else sd.y = size - ps.y * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(sd);
}
void RectTransform::Stretch() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {0, 0};
  // Sets the new anchorRef_ first, because the zero position below is counted from it.
  Relayout(false);
  SetAnchoredPosition({0, 0});
}

Rect RectTransform::rect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vector3{r.x, r.y, 0}, Vector3{r.x, r.y + r.height, 0}, Vector3{r.x + r.width, r.y + r.height, 0},
          Vector3{r.x + r.width, r.y, 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  Canvas::RefreshFor(this);
  auto c = GetLocalCorners();
  for (auto& v : c) v = TransformPoint(v);
  return c;
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  auto c = GetWorldCorners();
  for (int i = 0; i < 4; ++i) out[i] = c[static_cast<size_t>(i)];
}

Vector3 RectTransform::worldCenter() const {
  auto c = GetWorldCorners();
  // Corners 0 and 2 are opposite, so their midpoint is the centre under rotation too.
  return (c[0] + c[2]) * 0.5f;
}

void RectTransform::Deserialize(const Json& j) {
  if (!j.is_object()) return;
  Vector2 v;
  if (ReadVec2(j, "anchorMin", v)) anchorMin_ = v;
  if (ReadVec2(j, "anchorMax", v)) anchorMax_ = v;
  if (ReadVec2(j, "pivot", v)) pivot_ = v;
  // "size" is read only when "sizeDelta" is absent or malformed.
  if (ReadVec2(j, "sizeDelta", v) || ReadVec2(j, "size", v)) sizeDelta_ = v;
  Relayout(false);
  // The rect places the object; a node's "position" only gives the depth.
  if (!ReadVec2(j, "anchoredPosition", v)) v = {0, 0};
  SetAnchoredPosition(v);
}

GameObject* CreateUIObject(const std::string& name, Transform* parent) {
  return GameObject::CreateWith<RectTransform>(name, parent);
}

}  // namespace engine
