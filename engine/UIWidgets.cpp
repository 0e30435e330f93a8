// Selectables: button, toggle, input field; and the scroll view.
#include <cmath>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/UI.h"

namespace engine {

namespace {
// Alpha is scaled along with the colour channels. Results are capped at 1 but have no lower limit:
// 0.8 times 1.5 gives 1, not 1.2.
Color Scaled(Color c, float m) { return {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)}; }

// A component by a path relative to an object ("" is the object itself).
template <class T>
T* FindRelative(Transform* from, const std::string& path) {
  if (!from) return nullptr;
  Transform* t = path.empty() ? from : from->Find(path);
  return t ? t->gameObject->GetComponent<T>() : nullptr;
}
}  // namespace

// ------------------------------------------------------------------ Selectable

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  // Drops a press in progress, so that switching back on does not show the pressed colour. Whether
  // the pointer is inside stays known.
  if (!on) down_ = false;
  ApplyTint();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::InteractionAllowed(transform); }

// Picks the tint by precedence: disabled, then pressed, then highlighted, then normal. Pressed
// needs the pointer inside as well, so dragging off a held button shows the normal colour and
// dragging back shows the pressed one again.
void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  if (transition != Transition::ColorTint) {
    // White is the neutral tint; it removes whatever colour an earlier state left on the graphic.
    g->tint = Color::white();
    return;
  }
  Color c = !IsInteractable() ? colors.disabledColor
            : (down_ && inside_) ? colors.pressedColor
            : inside_ ? colors.highlightedColor
            : colors.normalColor;
  g->tint = Scaled(c, colors.colorMultiplier);
  lastInteractable_ = IsInteractable();
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  ApplyTint();
}
void Selectable::OnEnable() { ApplyTint(); }
void Selectable::OnDisable() {
  down_ = inside_ = false;
  if (Graphic* g = targetGraphic.get()) g->tint = Color::white();
}
// The answer also depends on canvas groups, which can change without a call to this object, so it
// is compared each frame with the one the last tint was based on.
void Selectable::LateUpdate() {
  if (IsInteractable() != lastInteractable_) ApplyTint();
}
void Selectable::OnPointerDown(PointerEventData&) {
  // Only the press depends on being interactable. Release, enter and exit are recorded regardless,
  // so the state is right when interaction returns.
  if (!IsInteractable()) return;
  down_ = true;
  ApplyTint();
}
void Selectable::OnPointerUp(PointerEventData&) {
  down_ = false;
  ApplyTint();
}
void Selectable::OnPointerEnter(PointerEventData&) {
  inside_ = true;
  ApplyTint();
}
void Selectable::OnPointerExit(PointerEventData&) {
  inside_ = false;
  ApplyTint();
}
// Keys that are absent keep the present values, and an unknown transition name changes nothing.
void Selectable::Deserialize(const Json& j) {
  if (!j.is_object()) return;
  interactable_ = j.value("interactable", interactable_);
  std::string t = j.value("transition", std::string());
  if (t == "None") transition = Transition::None;
  else if (t == "ColorTint") transition = Transition::ColorTint;
}

// ------------------------------------------------------------------ Button

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}
void Button::OnPointerClick(PointerEventData&) { Press(); }

// ------------------------------------------------------------------ Toggle

void Toggle::Awake() {
  Selectable::Awake();
  // A group that was already set in code wins over the path from the data.
  if (!groupPath_.empty() && !group_) {
    ToggleGroup* g = nullptr;
    // The word "parent" searches upwards from the parent object. Other paths are tried relative to
    // the parent first and then through the global object lookup, so a nearby group is preferred.
    if (groupPath_ == "parent") g = transform->parent() ? transform->parent()->gameObject->GetComponentInParent<ToggleGroup>() : nullptr;
    else {
      g = FindRelative<ToggleGroup>(transform->parent(), groupPath_);
      if (!g)
        if (GameObject* go = GameObject::Find(groupPath_)) g = go->GetComponent<ToggleGroup>();
    }
    if (!g) Log::Warning("Toggle " + transform->Path() + ": no toggle group at \"" + groupPath_ + "\"");
    SetGroup(g);
  }
  if (!graphic && !graphicPath_.empty()) graphic = FindRelative<Graphic>(transform, graphicPath_);
  ShowGraphic();
}

void Toggle::OnDestroy() { SetGroup(nullptr); }

// Leaves the old group before joining the new one, so the toggle is not listed in two groups. A
// toggle that arrives already on switches the other members off. Null just leaves the group.
void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group_.get()) old->Remove(this);
  group_ = g;
  if (g) {
    g->Add(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

// Stores the new value before telling the group. Switching this toggle on makes the group call
// SetIsOn(false) on the others, which re-enters this method for them; they find this one already
// on, so they stay off and the recursion ends.
void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  isOn_ = on;
  ToggleGroup* g = group_.get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // A group that may not be empty turns the last toggle straight back on.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      // With A the only toggle on and allowSwitchOff false, switching A off ends here with A on
      // again. Its listeners are still called, with true.
      isOn_ = true;
      g->NotifyToggleOn(this);
    }
  }
  ShowGraphic();
  // The other members have changed and called their own listeners by now. The notify flag silences
  // this toggle alone: members the group switches off go through SetIsOn and do notify.
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

// Sets the value directly, without the group or the listeners. The paths stored here are turned
// into references by Awake. For "group", true means the nearest group from the parent upwards and
// a string is a path.
void Toggle::Deserialize(const Json& j) {
  if (!j.is_object()) return;
  Selectable::Deserialize(j);
  isOn_ = j.value("isOn", isOn_);
  if (auto it = j.find("group"); it != j.end()) {
    if (it->is_boolean() && it->get<bool>()) groupPath_ = "parent";
    else if (it->is_string()) groupPath_ = it->get<std::string>();
  }
  graphicPath_ = j.value("graphic", graphicPath_);
}

// Toggles on inactive objects count as well, since only the stored value is looked at.
bool ToggleGroup::AnyTogglesOn() const {
  for (auto& r : toggles_)
    if (Toggle* t = r.get(); t && t->isOn()) return true;
  return false;
}
void ToggleGroup::SetAllTogglesOff() {
  bool old = allowSwitchOff;
  // Without this, the last toggle to go off would turn itself back on in Set. The caller's setting
  // is put back after the loop.
  allowSwitchOff = true;
  for (Toggle* t : toggles()) t->SetIsOn(false);
  allowSwitchOff = old;
}
// Returns a copy without the dead references. The loops that switch toggles off run listeners,
// which may add or remove members, so they must not walk toggles_ itself.
std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (Toggle* t = r.get()) out.push_back(t);
  return out;
}
void ToggleGroup::NotifyToggleOn(Toggle* on) {
  for (Toggle* t : toggles())
    if (t != on) t->SetIsOn(false);
}
void ToggleGroup::Add(Toggle* t) {
  for (auto& r : toggles_)
    if (r.get() == t) return;
  toggles_.push_back(t);
}
void ToggleGroup::Remove(Toggle* t) {
  // Also sweeps out references whose toggle has died, not just the one asked for.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}
void ToggleGroup::Deserialize(const Json& j) {
  if (j.is_object()) allowSwitchOff = j.value("allowSwitchOff", allowSwitchOff);
}

// ------------------------------------------------------------------ InputField

void InputField::Awake() {
  Selectable::Awake();
  // References set beforehand are kept; the child names are just defaults.
  if (!textComponent) textComponent = FindRelative<Text>(transform, "Text");
  if (!placeholder) placeholder = FindRelative<Graphic>(transform, "Placeholder");
  Show();
}
void InputField::SetText(const std::string& t) {
  // Setting the same text again calls no listener, which also stops a listener that writes the
  // same value back from looping.
  if (t == text_) return;
  text_ = t;
  Show();
  onValueChanged.Invoke(text_);
}
void InputField::SetTextWithoutNotify(const std::string& t) {
  text_ = t;
  Show();
}
// Brings both graphics in line with text_: the placeholder is enabled exactly while the text is
// empty. Code that assigns text_ has to call this afterwards, or leave it to Awake as Deserialize
// does.
void InputField::Show() {
  if (Text* tc = textComponent.get()) tc->text = text_;
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}
void InputField::Deserialize(const Json& j) {
  if (!j.is_object()) return;
  Selectable::Deserialize(j);
  text_ = j.value("text", text_);
}

// ------------------------------------------------------------------ ScrollRect

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return dynamic_cast<RectTransform*>(transform);
}

// Looks up only what is still missing, so it costs little once both are found. A path that failed
// is tried again at the next call, which allows the content to be created later.
void ScrollRect::ResolveRefs() {
  if (!content && !contentPath_.empty()) content = dynamic_cast<RectTransform*>(transform->Find(contentPath_));
  if (!viewport && !viewportPath_.empty()) viewport = dynamic_cast<RectTransform*>(transform->Find(viewportPath_));
}

// Gives both rectangles in the view's local units, so they can be compared directly. The content's
// is the box around its four transformed corners, which allows for scale and rotation between the
// two. False means a reference is missing and the outputs must not be used.
bool ScrollRect::Bounds(Rect& view, Rect& cr) const {
  RectTransform* v = View();
  RectTransform* c = content.get();
  if (!v || !c) return false;
  view = v->rect();
  auto corners = c->GetWorldCorners();
  // Starts with an inverted, huge box so that the first corner replaces all four limits.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (auto& w : corners) {
    Vector3 p = v->InverseTransformPoint(w);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  cr = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

namespace {
// A move in the view's local units as a move of the content's anchored position.
Vector2 ViewToContent(RectTransform* view, RectTransform* content, Vector2 d) {
  Transform* cp = content->parent();
  // Converts two points and subtracts them, which cancels the positions and leaves just scale and
  // rotation. With a view at world scale 2 under an unscaled content parent, a move of 10 becomes
  // 20.
  Vector3 a = view->TransformPoint({0, 0, 0}), b = view->TransformPoint({d.x, d.y, 0});
  if (!cp) return {b.x - a.x, b.y - a.y};
  Vector3 la = cp->InverseTransformPoint(a), lb = cp->InverseTransformPoint(b);
  return {lb.x - la.x, lb.y - la.y};
}
// Position along one axis: 0 when the lower edges meet, 1 when the upper edges meet. For a view
// from 0 to 100 and content from -50 to 250, it is (0 + 50) / (300 - 100) = 0.25.
float NormalizedAxis(float viewMin, float viewSize, float contentMin, float contentSize) {
  // Content that fits has no scroll range, and the division below would be by zero or negative.
  // The result is then 0 or 1 by which side the content's lower edge lies on.
  if (contentSize <= viewSize + 1e-4f) return viewMin > contentMin + 1e-4f ? 1.0f : 0.0f;
  return (viewMin - contentMin) / (contentSize - viewSize);
}
}  // namespace

Vector2 ScrollRect::normalizedPosition() {
  ResolveRefs();
  Rect v, c;
  if (!Bounds(v, c)) return {0, 0};
  return {NormalizedAxis(v.x, v.width, c.x, c.width), NormalizedAxis(v.y, v.height, c.y, c.height)};
}

// The inverse of normalizedPosition. With a view from 0 to 100, content 300 wide starting at -100
// and p.x = 0.25, the start should be -50, so the content moves by 50. An axis on which the
// content fits stays put, and any glide is stopped.
void ScrollRect::SetNormalizedPosition(Vector2 p) {
  ResolveRefs();
  Rect v, c;
  if (!Bounds(v, c)) return;
  Vector2 d{0, 0};
  if (c.width > v.width) d.x = (v.x - Mathf::Clamp01(p.x) * (c.width - v.width)) - c.x;
  if (c.height > v.height) d.y = (v.y - Mathf::Clamp01(p.y) * (c.height - v.height)) - c.y;
  Vector2 m = ViewToContent(View(), content.get(), d);
  content->SetAnchoredPosition(content->anchoredPosition() + m);
  velocity_ = {0, 0};
}
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

// Returns the correction alone, so callers add it to their own delta. With a view from 0 to 100,
// content 300 wide at -10 and a delta of 30, the content would start at 20; the result is -20 and
// the total move 10.
Vector2 ScrollRect::ClampOffset(Vector2 delta) const {
  // The move (view units) that brings the content back inside the view after moving by delta.
  Rect v, c;
  if (!Bounds(v, c)) return {0, 0};
  c.x += delta.x;
  c.y += delta.y;
  Vector2 off{0, 0};
  // An axis that is switched off or whose content fits gets no correction.
  if (horizontal && c.width > v.width) {
    if (c.x > v.x) off.x = v.x - c.x;
    else if (c.x + c.width < v.x + v.width) off.x = (v.x + v.width) - (c.x + c.width);
  }
  if (vertical && c.height > v.height) {
    if (c.y > v.y) off.y = v.y - c.y;
    else if (c.y + c.height < v.y + v.height) off.y = (v.y + v.height) - (c.y + c.height);
  }
  return off;
}

// Records the starting position and size, so the first LateUpdate does not report them as a
// change.
void ScrollRect::Start() {
  ResolveRefs();
  if (RectTransform* c = content.get()) lastContentPos_ = c->anchoredPosition();
  Rect v, cr;
  if (Bounds(v, cr)) lastSizes_ = {cr.width, cr.height};
}

// Runs in two parts: first the glide after a drag, or the pull back inside the view when nothing
// glides, then one comparison with the last reported state to decide whether to notify.
void ScrollRect::LateUpdate() {
  ResolveRefs();
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return;
  float dt = Time::unscaledDeltaTime;
  if (!dragging_ && (velocity_.x != 0 || velocity_.y != 0) && dt > 0) {
    Vector2 step = velocity_ * dt;
    if (!horizontal) step.x = 0;
    if (!vertical) step.y = 0;
    Vector2 off = movementType == MovementType::Unrestricted ? Vector2{0, 0} : ClampOffset(step);
    Vector2 move = step + off;
    c->SetAnchoredPosition(c->anchoredPosition() + ViewToContent(v, c, move));
    // Raising the rate to the elapsed time makes the slowdown independent of the frame rate. At a
    // rate of 0.25, one step of 1 s leaves a quarter of the speed, and two steps of 0.5 s leave
    // half of a half.
    float k = std::pow(decelerationRate, dt);
    velocity_ = velocity_ * k;
    // A correction means that an edge was reached, so the speed on that axis ends. Speeds below 1
    // unit per second are cut too, as the decay by itself would take very long to reach zero.
    if (off.x != 0) velocity_.x = 0;
    if (off.y != 0) velocity_.y = 0;
    if (std::fabs(velocity_.x) < 1) velocity_.x = 0;
    if (std::fabs(velocity_.y) < 1) velocity_.y = 0;
  } else if (!dragging_ && movementType != MovementType::Unrestricted) {
    // Nothing glides, but the content may have been resized or moved by other code, so it is still
    // brought back inside.
    Vector2 off = ClampOffset({0, 0});
    if (off.x != 0 || off.y != 0) c->SetAnchoredPosition(c->anchoredPosition() + ViewToContent(v, c, off));
  }
  Rect vr, cr;
  Bounds(vr, cr);
  Vector2 pos = c->anchoredPosition();
  Vector2 sizes{cr.width, cr.height};
  // Comparing with the stored state catches moves by drag, wheel, glide or outside code alike, and
  // calls the listeners at most once per frame.
  if (std::fabs(pos.x - lastContentPos_.x) > 1e-4f || std::fabs(pos.y - lastContentPos_.y) > 1e-4f ||
      std::fabs(sizes.x - lastSizes_.x) > 1e-4f || std::fabs(sizes.y - lastSizes_.y) > 1e-4f) {
    // Stored before the listeners run, so content moved by a listener is noticed in the next
    // frame.
    lastContentPos_ = pos;
    lastSizes_ = sizes;
    onValueChanged.Invoke(normalizedPosition());
  }
}

namespace {
// Converts a screen point to the view's local units; false when the view has no canvas, and out is
// then untouched.
bool PointerInView(RectTransform* view, Vector2 screen, Vector2& out) {
  Canvas* cv = Canvas::Of(view);
  if (!cv) return false;
  Vector3 w = cv->ScreenToWorld(screen);
  Vector3 l = view->InverseTransformPoint(w);
  out = {l.x, l.y};
  return true;
}
}  // namespace

void ScrollRect::OnScroll(PointerEventData& e) {
  ResolveRefs();
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v || !isActiveAndEnabled() || dragging_) return;
  // The wheel turned away from the player brings the start of the list back into view.
  Vector2 d{horizontal ? -e.scrollDelta.x * scrollSensitivity : 0, vertical ? -e.scrollDelta.y * scrollSensitivity : 0};
  // Adding the correction shortens the step so that it ends at the edge instead of passing it.
  if (movementType != MovementType::Unrestricted) d = d + ClampOffset(d);
  velocity_ = {0, 0};
  c->SetAnchoredPosition(c->anchoredPosition() + ViewToContent(v, c, d));
}

// Moves the content by the least amount that shows the element. With a view from 0 to 100 and an
// element from 120 to 150, the move is -50. The lower edge is tested first, so it wins for an
// element larger than the view. Elements outside the content are ignored.
void ScrollRect::ScrollIntoView(RectTransform* element) {
  ResolveRefs();
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!element || !c || !v || !element->IsChildOf(c)) return;
  Rect view = v->rect();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (auto& w : element->GetWorldCorners()) {
    Vector3 p = v->InverseTransformPoint(w);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  Vector2 d{0, 0};
  if (horizontal) {
    if (x0 < view.x) d.x = view.x - x0;
    else if (x1 > view.x + view.width) d.x = view.x + view.width - x1;
  }
  if (vertical) {
    if (y0 < view.y) d.y = view.y - y0;
    else if (y1 > view.y + view.height) d.y = view.y + view.height - y1;
  }
  if (d.x == 0 && d.y == 0) return;
  if (movementType != MovementType::Unrestricted) d = d + ClampOffset(d);
  velocity_ = {0, 0};
  c->SetAnchoredPosition(c->anchoredPosition() + ViewToContent(v, c, d));
}

// A press stops a running glide at once, before it is known whether a drag will follow.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  ResolveRefs();
  RectTransform* c = content.get();
  if (!c || !isActiveAndEnabled()) return;
  // From the press, not from where the threshold was crossed: the list stays under the finger.
  if (!PointerInView(View(), e.pressPosition, dragStartPointerLocal_)) return;
  // OnDrag needs this position and the pointer's starting point together, so dragging_ is set only
  // once both are known.
  dragStartContent_ = c->anchoredPosition();
  dragging_ = true;
  velocity_ = {0, 0};
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!dragging_ || !c || !v) return;
  Vector2 now;
  if (!PointerInView(v, e.position, now)) return;
  // Measured from the start of the drag rather than from the last event, so rounding and clamping
  // do not add up. A pointer that went past the edge has to come back the same way before the
  // content moves again.
  Vector2 d = now - dragStartPointerLocal_;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  Vector2 before = c->anchoredPosition();
  // Place from the drag start, then pull back inside the view.
  c->SetAnchoredPosition(dragStartContent_ + ViewToContent(v, c, d));
  if (movementType != MovementType::Unrestricted) {
    Vector2 off = ClampOffset({0, 0});
    if (off.x != 0 || off.y != 0) c->SetAnchoredPosition(c->anchoredPosition() + ViewToContent(v, c, off));
  }
  float dt = Time::unscaledDeltaTime;
  if (inertia && dt > 0) {
    Vector2 moved = c->anchoredPosition() - before;
    // Velocity in view units: the content moved by "moved" in its parent's units.
    Vector2 inView = ViewToContent(v, c, {1, 1});
    Vector2 vv{inView.x != 0 ? moved.x / inView.x : 0, inView.y != 0 ? moved.y / inView.y : 0};
    Vector2 target = vv / dt;
    // Blends towards the latest speed to smooth out single events. At 0.02 s the weight is 0.2, so
    // from rest a target of 500 gives 100; from 0.1 s on the target is taken whole.
    velocity_ = velocity_ + (target - velocity_) * std::min(1.0f, dt * 10);
  }
}

// With inertia on, the speed gathered by OnDrag is kept, and LateUpdate glides on from it.
void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
  if (!inertia) velocity_ = {0, 0};
}

// Stores paths only; ResolveRefs finds the objects when they are first needed. An unknown movement
// type leaves the present one.
void ScrollRect::Deserialize(const Json& j) {
  if (!j.is_object()) return;
  contentPath_ = j.value("content", contentPath_);
  viewportPath_ = j.value("viewport", viewportPath_);
  horizontal = j.value("horizontal", horizontal);
  vertical = j.value("vertical", vertical);
  std::string m = j.value("movementType", std::string());
  if (m == "Unrestricted") movementType = MovementType::Unrestricted;
  else if (m == "Elastic") movementType = MovementType::Elastic;
  else if (m == "Clamped") movementType = MovementType::Clamped;
  inertia = j.value("inertia", inertia);
  decelerationRate = j.value("decelerationRate", decelerationRate);
  scrollSensitivity = j.value("scrollSensitivity", scrollSensitivity);
}

}  // namespace engine
