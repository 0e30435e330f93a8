// Layout groups: children in a row, a column or a grid, placed from the group's top-left
// corner inside its padding. Placed children get top-left anchors, as a driven child does.
#include <algorithm>
#include <cmath>

#include "engine/UI.h"

namespace engine {

namespace {
// Number of transforms from t up to its root, t included: 0 for null, 1 for a root. RebuildAll
// sorts by it.
int Depth(const Transform* t) {
  int d = 0;
  for (; t; t = t->parent()) ++d;
  return d;
}
// An array must hold exactly four numbers, in the order left, right, top, bottom; any other shape
// leaves the padding as it was.
void ReadPadding(const Json& j, RectOffset& p) {
  auto it = j.find("padding");
  if (it == j.end()) return;
  if (it->is_array() && it->size() == 4) {
    p = {(*it)[0].get<int>(), (*it)[1].get<int>(), (*it)[2].get<int>(), (*it)[3].get<int>()};
  } else if (it->is_object()) {
    // In the object form a side that is not named keeps its current value.
    p.left = it->value("left", p.left);
    p.right = it->value("right", p.right);
    p.top = it->value("top", p.top);
    p.bottom = it->value("bottom", p.bottom);
  }
}
// Writes out only when both components are numbers. Callers can therefore ignore the result: a
// missing or malformed key leaves the field at its default.
bool ReadVec2(const Json& j, const char* key, Vector2& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() < 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) return false;
  out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  return true;
}
// One list per component type, private to this source file. It holds Refs, so an entry whose
// component is gone reads as null and is pruned at the next lookup instead of being unregistered.
template <class T>
std::vector<Ref<T>>& Registry() {
  static std::vector<Ref<T>> r;
  return r;
}
// Live, active and enabled members of a registry, in the order they were made.
template <class T>
std::vector<T*> Live() {
  auto& r = Registry<T>();
  std::erase_if(r, [](const Ref<T>& x) { return !x; });
  std::vector<T*> out;
  for (auto& x : r)
    if (T* t = x.get(); t->gameObject && t->isActiveAndEnabled() && !t->destroyPending()) out.push_back(t);
  return out;
}
}  // namespace

// Registered when made, so a subclass's own Awake cannot leave it out.
LayoutGroup::LayoutGroup() { Registry<LayoutGroup>().push_back(this); }
ContentSizeFitter::ContentSizeFitter() { Registry<ContentSizeFitter>().push_back(this); }
LayoutElement::LayoutElement() { Registry<LayoutElement>().push_back(this); }
LayoutElement* LayoutElement::On(const GameObject* go) {
  // Layout elements are few: a scan of them beats asking every child for one.
  auto& r = Registry<LayoutElement>();
  std::erase_if(r, [](const Ref<LayoutElement>& x) { return !x; });
  // The first match in creation order wins when an object carries several elements.
  for (auto& x : r)
    if (LayoutElement* le = x.get(); le->gameObject == go && le->enabled() && !le->destroyPending()) return le;
  return nullptr;
}

void LayoutElement::Deserialize(const Json& j) {
  if (!j.is_object()) return;
  ignoreLayout = j.value("ignoreLayout", ignoreLayout);
  preferredWidth = j.value("preferredWidth", preferredWidth);
  preferredHeight = j.value("preferredHeight", preferredHeight);
}

// The children a group places, in hierarchy order, which is also the order they are laid out in.
// Inactive children, ones about to be destroyed and ones that opt out through ignoreLayout take up
// no slot and no spacing.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* c : transform->children()) {
    auto* rc = dynamic_cast<RectTransform*>(c);
    if (!rc || !rc->gameObject->activeSelf() || rc->gameObject->destroyPending()) continue;
    if (LayoutElement* le = LayoutElement::On(rc->gameObject); le && le->ignoreLayout) continue;
    out.push_back(rc);
  }
  return out;
}

// The child's current size, with each axis replaced by the layout element's preference if it has
// one. A negative preference means unset, while 0 is a real size.
Vector2 LayoutGroup::ChildSize(RectTransform* c) {
  Vector2 s = c->size();
  if (LayoutElement* le = LayoutElement::On(c->gameObject)) {
    if (le->preferredWidth >= 0) s.x = le->preferredWidth;
    if (le->preferredHeight >= 0) s.y = le->preferredHeight;
  }
  return s;
}

void LayoutGroup::Place(RectTransform* parent, RectTransform* c, float x, float y, Vector2 size) {
  (void)parent;
  // Anchors go first: with both on the parent's top-left corner, the size delta is the child's
  // size and the anchored position is measured from that corner. The setters here run only when
  // the value differs, as this is repeated on every rebuild.
  if (c->anchorMin() != Vector2{0, 1} || c->anchorMax() != Vector2{0, 1}) c->SetAnchors({0, 1}, {0, 1});
  if (c->sizeDelta() != size) c->SetSizeDelta(size);
  Vector2 p = c->pivot();
  // The anchored position locates the pivot, and y grows upwards, hence the minus sign. At x 10, y
  // 20 with size 100 by 40 and a centred pivot, this gives (60, -40).
  c->SetAnchoredPosition({x + size.x * p.x, -(y + size.y * (1 - p.y))});
}

// Both alignments rely on TextAnchor listing three columns per row, from the top row down. Value 4
// gives 4 % 3 = 1 and 4 / 3 = 1, so 0.5 on both axes.
float LayoutGroup::AlignX() const { return (static_cast<int>(childAlignment) % 3) * 0.5f; }
float LayoutGroup::AlignY() const { return (static_cast<int>(childAlignment) / 3) * 0.5f; }

void LayoutGroup::Deserialize(const Json& j) {
  if (!j.is_object()) return;
  ReadPadding(j, padding);
  childAlignment = TextAnchorFrom(j.value("childAlignment", std::string()), childAlignment);
}

// Fitters run deepest first, so an outer fitter measures inner rectangles that already have their
// fitted size. Groups then run parents first, because a parent may resize a child that is itself a
// group and must lay out inside its new rectangle. The sorts are stable, so equal depths keep
// creation order.
void LayoutGroup::RebuildAll() {
  auto fitters = Live<ContentSizeFitter>();
  std::stable_sort(fitters.begin(), fitters.end(),
                   [](ContentSizeFitter* a, ContentSizeFitter* b) { return Depth(a->transform) > Depth(b->transform); });
  for (ContentSizeFitter* f : fitters) f->Apply();
  auto groups = Live<LayoutGroup>();
  std::stable_sort(groups.begin(), groups.end(),
                   [](LayoutGroup* a, LayoutGroup* b) { return Depth(a->transform) < Depth(b->transform); });
  // The guard keeps a failure in one group from stopping the groups after it.
  for (LayoutGroup* g : groups) RunGuarded("layout", [g] { g->Rebuild(); });
}

// ------------------------------------------------------------------ row / column

void HorizontalOrVerticalLayoutGroup::Rebuild() {
  auto* rt = dynamic_cast<RectTransform*>(transform);
  if (!rt) return;
  auto kids = LayoutChildren();
  if (kids.empty()) return;
  Rect r = rt->rect();
  const int main = vertical_ ? 1 : 0;
  // Picks x for 0 and y for 1, so the same code below serves rows and columns.
  auto at = [](Vector2& v, int i) -> float& { return i == 0 ? v.x : v.y; };
  Vector2 inner{r.width - padding.left - padding.right, r.height - padding.top - padding.bottom};
  bool control[2] = {childControlWidth, childControlHeight};
  bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
  float align[2] = {AlignX(), AlignY()};
  float padStart[2] = {float(padding.left), float(padding.top)};
  const int cross = 1 - main;

  std::vector<Vector2> sizes;
  float total = 0;
  for (RectTransform* c : kids) {
    Vector2 s = ChildSize(c);
    // Stretching across the line needs both flags; with only one of them the child keeps its own
    // cross size.
    if (control[cross] && expand[cross]) at(s, cross) = at(inner, cross);
    sizes.push_back(s);
    total += at(s, main);
  }
  float n = float(kids.size());
  total += spacing * (n - 1);
  // Negative when the children do not fit. The overflow then goes through the offset branch, so it
  // spills past the far edge, both edges or the near edge according to the alignment.
  float extra = at(inner, main) - total;
  float slotExtra = 0, offset = 0;
  // Spare room has three uses. With an inner width of 380, three children of 100 and spacing 10,
  // extra is 60: controlled children grow to 120 each, uncontrolled ones keep 100 inside slots of
  // 120, and without expansion the whole row shifts, by 30 when centred.
  if (expand[main] && extra > 0) {
    if (control[main]) {
      for (auto& s : sizes) at(s, main) += extra / n;
    } else {
      slotExtra = extra / n;
    }
  } else {
    offset = extra * align[main];
  }
  float pos = padStart[main] + offset;
  for (size_t i = 0; i < kids.size(); ++i) {
    Vector2 s = sizes[i];
    float crossPos = padStart[cross] + (at(inner, cross) - at(s, cross)) * align[cross];
    // Aligns the child within its widened slot; in the example above, a centred child starts 10
    // into its slot. slotExtra is 0 in the other two cases.
    float mainPos = pos + slotExtra * align[main];
    if (main == 0) Place(rt, kids[i], mainPos, crossPos, s);
    else Place(rt, kids[i], crossPos, mainPos, s);
    pos += at(s, main) + slotExtra + spacing;
  }
}

// Sums the children along the line and takes the largest across it, using the same ChildSize as
// Rebuild so that both agree.
Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() {
  auto kids = LayoutChildren();
  float mainSum = 0, crossMax = 0;
  for (RectTransform* c : kids) {
    Vector2 s = ChildSize(c);
    mainSum += vertical_ ? s.y : s.x;
    crossMax = std::max(crossMax, vertical_ ? s.x : s.y);
  }
  // Guarded because an empty group would otherwise subtract one spacing; it needs its padding
  // only.
  if (!kids.empty()) mainSum += spacing * float(kids.size() - 1);
  float ph = float(padding.left + padding.right), pv = float(padding.top + padding.bottom);
  return vertical_ ? Vector2{crossMax + ph, mainSum + pv} : Vector2{mainSum + ph, crossMax + pv};
}

void HorizontalOrVerticalLayoutGroup::Deserialize(const Json& j) {
  if (!j.is_object()) return;
  LayoutGroup::Deserialize(j);
  spacing = j.value("spacing", spacing);
  childControlWidth = j.value("childControlWidth", childControlWidth);
  childControlHeight = j.value("childControlHeight", childControlHeight);
  childForceExpandWidth = j.value("childForceExpandWidth", childForceExpandWidth);
  childForceExpandHeight = j.value("childForceExpandHeight", childForceExpandHeight);
}

// ------------------------------------------------------------------ grid

void GridLayoutGroup::Grid(int n, float width, int& cols, int& rows) const {
  if (constraint == Constraint::FixedColumnCount) {
    // At least 1, since the count is a divisor below.
    cols = std::max(1, constraintCount);
    // Division rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    rows = (n + cols - 1) / cols;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
    cols = (n + rows - 1) / rows;
  } else {
    float inner = width - float(padding.left + padding.right);
    // One spacing is added because the last cell has no gap after it: an inner width of 320 with
    // cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The small constant keeps rounding
    // from losing a column that fits exactly, and a width too narrow for one cell still gives 1.
    cols = std::max(1, int(std::floor((inner + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    rows = (n + cols - 1) / cols;
  }
  cols = std::max(cols, 1);
  rows = std::max(rows, 1);
}

void GridLayoutGroup::Rebuild() {
  auto* rt = dynamic_cast<RectTransform*>(transform);
  if (!rt) return;
  auto kids = LayoutChildren();
  int n = static_cast<int>(kids.size());
  if (n == 0) return;
  Rect r = rt->rect();
  int cols, rows;
  Grid(n, r.width, cols, rows);
  // Cells actually used along each axis.
  int usedX, usedY;
  // The line along the start axis is cut to the number of children, so a short grid is aligned by
  // the cells it fills: 2 children in 3 columns make a block 2 wide. The other axis follows by
  // rounding up.
  if (startAxis == Axis::Horizontal) {
    usedX = std::min(cols, n);
    usedY = (n + usedX - 1) / usedX;
  } else {
    usedY = std::min(rows, n);
    usedX = (n + usedY - 1) / usedY;
  }
  float blockW = usedX * cellSize.x + (usedX - 1) * spacing.x;
  float blockH = usedY * cellSize.y + (usedY - 1) * spacing.y;
  float innerW = r.width - padding.left - padding.right, innerH = r.height - padding.top - padding.bottom;
  float x0 = padding.left + (innerW - blockW) * AlignX();
  float y0 = padding.top + (innerH - blockH) * AlignY();
  bool right = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool lower = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  // The index is split into line and place in the line. With 3 cells per line, child 5 lands at
  // column 2, row 1 on a horizontal start axis, and at column 1, row 2 on a vertical one.
  for (int i = 0; i < n; ++i) {
    int cx, cy;
    if (startAxis == Axis::Horizontal) {
      cx = i % usedX;
      cy = i / usedX;
    } else {
      cy = i % usedY;
      cx = i / usedY;
    }
    // Mirrors the cell within the used block, so filling starts from the chosen corner and an
    // incomplete last line leaves its gap on the opposite side.
    if (right) cx = usedX - 1 - cx;
    if (lower) cy = usedY - 1 - cy;
    // Every child gets cellSize; a preferred size on its layout element has no effect in a grid.
    Place(rt, kids[static_cast<size_t>(i)], x0 + cx * (cellSize.x + spacing.x), y0 + cy * (cellSize.y + spacing.y), cellSize);
  }
}

Vector2 GridLayoutGroup::PreferredSize() {
  auto* rt = dynamic_cast<RectTransform*>(transform);
  int n = static_cast<int>(LayoutChildren().size());
  float width = rt ? rt->rect().width : 0;
  int cols, rows;
  Grid(std::max(n, 1), width, cols, rows);
  // Grid reports at least one row, so an empty grid is reset here and its height comes to the
  // padding alone.
  if (n == 0) rows = 0;
  // A flexible grid derives its columns from the current width, so it returns that width unchanged
  // and only the height depends on the children. With a fixed column count the width covers all
  // the columns, even those left empty.
  float w = constraint == Constraint::Flexible ? width
                                                : padding.left + padding.right + cols * cellSize.x + (cols - 1) * spacing.x;
  float h = padding.top + padding.bottom + (rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y : 0);
  return {w, h};
}

void GridLayoutGroup::Deserialize(const Json& j) {
  if (!j.is_object()) return;
  LayoutGroup::Deserialize(j);
  ReadVec2(j, "cellSize", cellSize);
  ReadVec2(j, "spacing", spacing);
  std::string c = j.value("startCorner", std::string());
  if (c == "UpperRight") startCorner = Corner::UpperRight;
  else if (c == "LowerLeft") startCorner = Corner::LowerLeft;
  else if (c == "LowerRight") startCorner = Corner::LowerRight;
  if (j.value("startAxis", std::string()) == "Vertical") startAxis = Axis::Vertical;
  std::string k = j.value("constraint", std::string());
  if (k == "FixedColumnCount") constraint = Constraint::FixedColumnCount;
  else if (k == "FixedRowCount") constraint = Constraint::FixedRowCount;
  constraintCount = j.value("constraintCount", constraintCount);
}

// ------------------------------------------------------------------ fitter

void ContentSizeFitter::Apply() {
  auto* rt = dynamic_cast<RectTransform*>(transform);
  if (!rt) return;
  LayoutGroup* g = GetComponent<LayoutGroup>();
  // Without a layout group the preferred size is the current size, so neither test below passes
  // and the rectangle stays as it is.
  Vector2 pref = g ? g->PreferredSize() : rt->size();
  // The tolerance avoids setting the size again on every pass for a mere rounding difference.
  if (horizontalFit == FitMode::PreferredSize && std::fabs(rt->size().x - pref.x) > 1e-4f)
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, pref.x);
  if (verticalFit == FitMode::PreferredSize && std::fabs(rt->size().y - pref.y) > 1e-4f)
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, pref.y);
}

void ContentSizeFitter::Deserialize(const Json& j) {
  if (!j.is_object()) return;
  if (j.value("horizontalFit", std::string()) == "PreferredSize") horizontalFit = FitMode::PreferredSize;
  if (j.value("verticalFit", std::string()) == "PreferredSize") verticalFit = FitMode::PreferredSize;
}

}  // namespace engine
