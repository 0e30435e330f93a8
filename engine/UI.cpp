// Canvases, canvas groups, graphics and masks.
#include "engine/UI.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/UIIndex.h"
#include "engine/World.h"

namespace engine {

// Fits canvases to the screen, works out each graphic's place in the draw and turns graphics into
// draw commands. The objects hooked up at start-up refresh the canvases before input events and in
// the layout pass. The first Submit or drawingCamera call of a frame makes PrepareDraw walk down
// the root canvases, found through an index rebuilt when the world's UI version changes, and store
// order, camera, clip and group alpha in each graphic. Submit then copies these into a command and
// lets Fill add the image or text part. File-level frame stamps keep this work to once a frame.
void RunGuarded(const char* what, const std::function<void()>& fn) { World::Guard(what, nullptr, fn); }

// The position in the list is cast straight to the enum, so the names must stay in the enum's
// order. The match is exact; an empty or unknown name gives the fallback.
TextAnchor TextAnchorFrom(const std::string& name, TextAnchor fallback) {
  static const char* names[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
  for (int i = 0; i < 9; ++i)
    if (name == names[i]) return static_cast<TextAnchor>(i);
  return fallback;
}

namespace {

// On false, out is left untouched, so callers keep their default. One non-number anywhere in the
// array rejects the whole colour; [1, 0.5, 0] is read with alpha 1.
bool ReadColor(const Json& j, const char* key, Color& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() < 3) return false;
  for (auto& v : *it)
    if (!v.is_number()) return false;
  out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), it->size() > 3 ? (*it)[3].get<float>() : 1.0f};
  return true;
}

bool ReadVec2(const Json& j, const char* key, Vector2& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() < 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) return false;
  out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  return true;
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// T is one of the UI's own kinds: the cast is tried only on those, as the canvas lookups walk
// up the hierarchy several times a frame.
template <class T>
T* EnabledOn(const GameObject* go) {
  for (auto& c : go->components()) {
    if (!c->uiIndexed()) continue;
    // A disabled or dying component is passed over rather than ending the search, so a live one
    // further down the list is still found.
    if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled() && !t->destroyPending()) return t;
  }
  return nullptr;
}

// World rectangle (axis-aligned) of a rect transform, as it stands (no canvas refresh).
Rect WorldBox(const RectTransform* rt) {
  auto c = rt->GetLocalCorners();
  // All four corners are transformed before taking the extremes, as rotation can make any of them
  // the outermost. A 100 x 100 rectangle turned by 45 degrees gives a box about 141 wide.
  for (auto& v : c) v = rt->TransformPoint(v);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& v : c) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that don't meet give zero size, never a negative one: for x ranges 0..10 and 20..30,
// x0 is 20 and x1 is 10, so the width is clamped to 0.
Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The masks above a graphic (not its own object: a mask clips what lies below it).
bool ClipOf(const Transform* t, Rect& clip) {
  bool any = false;
  for (const Transform* p = t->parent(); p; p = p->parent()) {
    auto* rt = dynamic_cast<const RectTransform*>(p);
    if (!rt) continue;
    if (EnabledOn<Mask>(p->gameObject) || EnabledOn<RectMask2D>(p->gameObject)) {
      Rect box = WorldBox(rt);
      clip = any ? Intersect(clip, box) : box;
      any = true;
    }
    // Tested after the mask check, so a mask on the root canvas's own object still clips what lies
    // below it.
    if (EnabledOn<Canvas>(p->gameObject) && EnabledOn<Canvas>(p->gameObject)->isRootCanvas()) break;
  }
  return any;
}

// Once a frame, before the first draw, one walk down every root canvas gives each graphic
// its hierarchy order, sorting canvas, camera, clip and group alpha.
int g_passFrame = -1;
// Restarted by PrepareDraw. Submit goes on counting for graphics the walk did not meet, so they
// get higher orders than those it did.
int g_orderCounter = 0;

// Parents are numbered before their children, and siblings in child order. Sorting, clip and alpha
// are passed by value, so what one branch changes reaches its own descendants and not its
// siblings.
void Walk(const ui_detail::Index& ix, const Transform* t, Canvas* sorting, const Camera* cam, bool clipped, Rect clip,
          float alpha) {
  const GameObject* go = t->gameObject;
  // The whole branch is skipped, so its graphics keep an older frame stamp in pass_.
  if (!go->activeSelf() || go->destroyPending()) return;
  if (const ui_detail::NodeInfo* n = ix.Find(go)) {
    // A nested canvas takes over the sorting only when it overrides it; otherwise its graphics
    // sort with the canvas further up.
    if (n->canvas && n->canvas->overrideSorting && !n->canvas->isRootCanvas()) sorting = n->canvas;
    // A group that ignores its parents replaces the product so far: under a parent of 0.5, a group
    // of 0.8 gives 0.8 instead of 0.4.
    for (CanvasGroup* g : n->groups) alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    for (Graphic* g : n->graphics)
      g->pass_ = {g_passFrame, g_orderCounter++, sorting, cam, clipped, clip, alpha, n->hidesGraphic()};
    // Comes after the graphics were stamped, so a mask clips the children but not the graphic on
    // its own object. ClipOf keeps the same rule.
    if (auto* rt = dynamic_cast<const RectTransform*>(t); rt && n->masks) {
      Rect box = WorldBox(rt);
      clip = clipped ? Intersect(clip, box) : box;
      clipped = true;
    }
  }
  for (const Transform* ch : t->children()) Walk(ix, ch, sorting, cam, clipped, clip, alpha);
}

int g_layoutFrame = -1;

// The draw phase's layout, drawn or not: what is read of the interface after it (end-of-frame
// waits, the next physics step) sees the same whether the frame was drawn or not.
void LayoutPass() {
  // Tells PrepareDraw that this frame's layout is done, so it does not run twice.
  g_layoutFrame = Time::frameCount;
  Canvas::ForceUpdateCanvases();
}

void PrepareDraw() {
  if (g_passFrame == Time::frameCount) return;
  // Stamped before the work starts, so a call that comes back here during the layout or the walk
  // returns at once.
  g_passFrame = Time::frameCount;
  if (g_layoutFrame != Time::frameCount) Canvas::ForceUpdateCanvases();
  g_orderCounter = 0;
  const ui_detail::Index& ix = ui_detail::Index::Current();
  static std::vector<Canvas*> spare;
  ScratchList<Canvas*> roots(spare);
  roots.list = ix.roots;  // a camera lookup may build the table again
  // Each root starts as its own sorting canvas, with no clip and full alpha, and the numbering
  // runs on from one root to the next. Current() refills the index's root list on each call, which
  // is why the loop runs over a copy.
  for (Canvas* c : roots.list) Walk(ui_detail::Index::Current(), c->transform, c, c->camera(), false, {}, 1);
}

struct UISystemInit {
  UISystemInit() {
    Input::AddSampleListener([] {
      // Canvases and layout groups are brought up to date first, so that events are matched
      // against rectangles as they stand now.
      Canvas::ForceUpdateCanvases();
      EventSystem::Process();
    });
    DrawList::AddLayoutPass(LayoutPass);
    Engine::AddResetHandler([] {
      EventSystem::Reset();
      // No frame matches -1, so a frame number that comes round again after a reset is not taken
      // for one already done.
      g_passFrame = -1;
      g_layoutFrame = -1;
    });
  }
} g_uiSystemInit;

}  // namespace

// ------------------------------------------------------------------ index

bool ui_detail::NodeInfo::hidesGraphic() const {
  // The list holds only masks that were enabled when the index was built. One with showMaskGraphic
  // off is enough to hide the object's graphics, though the mask still clips its children.
  for (const Mask* m : maskComponents)
    if (!m->showMaskGraphic) return true;
  return false;
}

const ui_detail::Index& ui_detail::Index::Current() {
  // There is one shared table, so a reference got earlier sees its roots change with each later
  // call.
  static Index ix;
  const uint64_t v = World::Get().uiVersion;
  if (ix.version_ != v) {
    ix.Build();
    ix.version_ = v;
  }
  // Which canvases are roots and active follows the hierarchy, which may change meanwhile.
  ix.roots.clear();
  for (Canvas* c : ix.canvases_)
    if (c->isActiveAndEnabled() && c->isRootCanvas()) ix.roots.push_back(c);
  return ix;
}

// Enabled flags are read here and not again, so switching a component on or off shows in the table
// only after the UI version has changed.
void ui_detail::Index::Build() {
  nodes_.clear();
  canvases_.clear();
  for (Canvas* c : Members<Canvas>())
    if (c->enabled()) {
      nodes_[c->gameObject].canvas = c;
      canvases_.push_back(c);
    }
  for (CanvasGroup* g : Members<CanvasGroup>())
    if (g->enabled()) nodes_[g->gameObject].groups.push_back(g);
  for (Mask* m : Members<Mask>())
    if (m->enabled()) {
      nodes_[m->gameObject].masks = true;
      nodes_[m->gameObject].maskComponents.push_back(m);
    }
  // A RectMask2D marks the object as clipping but is not added to maskComponents, so it never
  // hides the object's graphic.
  for (RectMask2D* m : Members<RectMask2D>())
    if (m->enabled()) nodes_[m->gameObject].masks = true;
  for (Graphic* g : Members<Graphic>())
    if (g->enabled()) nodes_[g->gameObject].graphics.push_back(g);
}

Canvas::Canvas() { ui_detail::Register(this); }
CanvasGroup::CanvasGroup() { ui_detail::Register(this); }
// Runs for derived kinds such as Image and Text too, so they are all listed as graphics.
Graphic::Graphic() { ui_detail::Register(this); }
Mask::Mask() { ui_detail::Register(this); }
RectMask2D::RectMask2D() { ui_detail::Register(this); }

// ------------------------------------------------------------------ Canvas

std::vector<Canvas*> Canvas::allCanvases() {
  auto all = ui_detail::Members<Canvas>();
  std::erase_if(all, [](Canvas* c) { return !c->isActiveAndEnabled(); });
  return all;
}

// The nearest enabled canvas, t's own object included. Whether the objects are active plays no
// part.
Canvas* Canvas::Of(const Transform* t) {
  for (const Transform* p = t; p; p = p->parent())
    if (Canvas* c = EnabledOn<Canvas>(p->gameObject)) return c;
  return nullptr;
}

// Disabled canvases don't count as parents, so switching off an outer canvas turns the nested ones
// below it into roots.
bool Canvas::isRootCanvas() const { return !transform->parent() || !Of(transform->parent()); }

Canvas* Canvas::rootCanvas() {
  Canvas* c = this;
  while (!c->isRootCanvas()) c = Of(c->transform->parent());
  return c;
}

// Climbs to the first canvas that overrides sorting, or else to the root. The loop cannot run off
// the top: a canvas that is not a root has an enabled one above it.
Canvas* Canvas::sortingCanvas() {
  Canvas* c = this;
  while (!c->isRootCanvas() && !c->overrideSorting) c = Of(c->transform->parent());
  return c;
}

int Canvas::sortingLayerID() const { return layerIndex_.Of(sortingLayerName); }

Camera* Canvas::camera() {
  Canvas* root = rootCanvas();
  // The root decides for the whole tree; a camera set on a nested canvas is not looked at.
  if (root != this) return root->camera();
  // The frame stamp limits a search by name that finds nothing to one a frame for each canvas.
  if (!worldCamera && !worldCameraName.empty() && cameraLookupFrame_ != Time::frameCount) {
    cameraLookupFrame_ = Time::frameCount;
    if (GameObject* go = GameObject::Find(worldCameraName)) worldCamera = go->GetComponent<Camera>();
  }
  // An inactive world camera is passed over but stays assigned, so it is used again once it is
  // active.
  if (Camera* c = worldCamera.get(); c && c->isActiveAndEnabled()) return c;
  // Looking up the main camera searches every object: a camera found that is marked main and
  // still active is kept; a fallback camera (none marked main) is looked up again each frame.
  Camera* m = mainCamera_.get();
  bool keep = m && m->isActiveAndEnabled() && m->isMain;
  // Searches again in a new frame, or at once when the remembered camera went inactive or was
  // destroyed (get() is null while raw() is not). When no camera was found at all, the next search
  // waits for the next frame.
  if (!keep && (mainFrame_ != Time::frameCount || (m && !m->isActiveAndEnabled()) || (!m && mainCamera_.raw()))) {
    mainFrame_ = Time::frameCount;
    mainCamera_ = Camera::main();
    m = mainCamera_.get();
  }
  return m;
}

float Canvas::scaleFactor() const {
  const Canvas* root = this;
  while (!root->isRootCanvas()) root = Of(root->transform->parent());
  if (!root->scaleWithScreenSize) return 1;
  float w = float(Screen::width), h = float(Screen::height);
  Vector2 ref = root->referenceResolution;
  // Keeps zero and negative sizes away from the logarithms below.
  if (w <= 0 || h <= 0 || ref.x <= 0 || ref.y <= 0) return 1;
  // Blending the logarithms makes doubling and halving cancel out. With a 1000 x 1000 reference, a
  // 2000 x 500 screen and match 0.5, lw is 1 and lh is -1, so the scale is 1; a plain average of
  // the ratios would give 1.25.
  float lw = std::log2(w / ref.x), lh = std::log2(h / ref.y);
  return std::exp2(Mathf::Lerp(lw, lh, Mathf::Clamp01(root->matchWidthOrHeight)));
}

Vector3 Canvas::ScreenToWorld(Vector2 s) {
  if (Camera* cam = camera()) return cam->ScreenToWorldPoint({s.x, s.y, 0});
  // Without a camera, one world unit is one screen pixel, which matches how Refresh places such a
  // canvas.
  return {s.x, s.y, 0};
}
Vector2 Canvas::WorldToScreen(Vector3 w) {
  if (Camera* cam = camera()) {
    Vector3 s = cam->WorldToScreenPoint(w);
    return {s.x, s.y};
  }
  return {w.x, w.y};
}

void Canvas::Refresh() {
  if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
  auto* rt = dynamic_cast<RectTransform*>(transform);
  if (!rt) return;
  Camera* cam = camera();
  Fit f;
  f.w = Screen::width;
  f.h = Screen::height;
  f.cam = cam;
  f.camPos = cam ? cam->transform->position() : Vector3{};
  f.ortho = cam ? cam->orthographicSize : 0;
  f.ref = referenceResolution;
  f.match = matchWidthOrHeight;
  f.valid = true;
  // Most calls end here, as Refresh runs several times a frame. A cleared drivenByCanvas forces a
  // new fit even when the inputs are the same.
  if (fit_.valid && f.w == fit_.w && f.h == fit_.h && f.cam == fit_.cam && f.camPos == fit_.camPos &&
      f.ortho == fit_.ortho && f.ref == fit_.ref && f.match == fit_.match && rt->drivenByCanvas)
    return;
  if (f.w <= 0 || f.h <= 0) return;
  // Stored only after the size check, so a screen without a size is not remembered as fitted.
  fit_ = f;
  float s = scaleFactor();
  rt->drivenByCanvas = true;
  // With both anchors on one point, the size delta set below is the full size and does not depend
  // on a parent.
  if (rt->anchorMin() != Vector2{0, 0} || rt->anchorMax() != Vector2{0, 0}) rt->SetAnchors({0, 0}, {0, 0});
  if (rt->pivot() != Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
  // The canvas is measured in its own units: a 1920 x 1080 screen at scale 2 gives 960 x 540.
  rt->SetSizeDelta({float(f.w) / s, float(f.h) / s});
  // One canvas unit in world units: the camera's view height over the canvas height.
  float k = cam ? 2 * f.ortho * s / float(f.h) : s;
  Vector3 pos = cam ? Vector3{f.camPos.x, f.camPos.y, f.camPos.z + planeDistance} : Vector3{f.w / 2.0f, f.h / 2.0f, 0};
  rt->SetPosition(pos);
  Vector3 ps = rt->parent() ? rt->parent()->lossyScale() : Vector3::one();
  auto div = [](float a, float b) { return b == 0 ? a : a / b; };
  // The parent's scale is divided out so that the world scale comes out as k. A parent scale of 0
  // leaves k undivided.
  rt->SetLocalScale({div(k, ps.x), div(k, ps.y), div(k, ps.z)});
}

void Canvas::RefreshFor(const Transform* t) {
  Canvas* top = nullptr;
  // Each canvas met replaces the one before, so the outermost enabled canvas is the one refreshed.
  for (const Transform* p = t; p; p = p->parent())
    if (Canvas* c = EnabledOn<Canvas>(p->gameObject)) top = c;
  if (top) top->Refresh();
}

void Canvas::ForceUpdateCanvases() {
  static std::vector<Canvas*> spare;  // twice a frame
  ScratchList<Canvas*> all(spare);
  ui_detail::MembersInto(all.list);
  for (Canvas* c : all.list)
    if (c->isActiveAndEnabled() && c->isRootCanvas()) c->Refresh();
  // Runs after the roots are fitted, since the sizes the groups lay out in can depend on the
  // canvas size.
  LayoutGroup::RebuildAll();
}

void Canvas::Awake() {
  if (!dynamic_cast<RectTransform*>(transform))
    Log::Error("Canvas on " + transform->Path() + " needs a rect transform");
  // Without a rect transform this does nothing beyond the error above, as Refresh returns early.
  Refresh();
}
void Canvas::OnEnable() { Refresh(); }

void Canvas::Deserialize(const Json& j) {
  if (!j.is_object()) return;
  std::string mode = j.value("renderMode", std::string());
  // An absent or unknown name leaves the render mode as it is.
  if (mode == "ScreenSpaceOverlay") renderMode = RenderMode::ScreenSpaceOverlay;
  else if (mode == "WorldSpace") renderMode = RenderMode::WorldSpace;
  else if (mode == "ScreenSpaceCamera") renderMode = RenderMode::ScreenSpaceCamera;
  worldCameraName = j.value("camera", worldCameraName);
  planeDistance = j.value("planeDistance", planeDistance);
  ReadVec2(j, "referenceResolution", referenceResolution);
  // The long key wins over the short one when both are present.
  matchWidthOrHeight = j.value("matchWidthOrHeight", j.value("match", matchWidthOrHeight));
  scaleWithScreenSize = j.value("scaleWithScreenSize", scaleWithScreenSize);
  sortingLayerName = j.value("sortingLayer", sortingLayerName);
  sortingOrder = j.value("sortingOrder", sortingOrder);
  overrideSorting = j.value("overrideSorting", overrideSorting);
}

// ------------------------------------------------------------------ CanvasGroup

namespace {
// The enabled groups on and above a transform, nearest first. Read from the list of groups
// rather than by casting the components of every object above.
std::vector<CanvasGroup*> GroupsAbove(const Transform* t) {
  std::vector<std::pair<int, CanvasGroup*>> found;
  for (auto& r : ui_detail::Registry<CanvasGroup>()) {
    CanvasGroup* g = r.get();
    // Groups register in their constructor, so an entry is checked for being alive and having an
    // object before it is used.
    if (!g || !g->gameObject || !g->enabled() || g->destroyPending()) continue;
    // Counts the steps from t up to the group's object, 0 being t itself. A group that is not on
    // the way up is never added.
    int d = 0;
    for (const Transform* p = t; p; p = p->parent(), ++d)
      if (p == g->transform) {
        found.push_back({d, g});
        break;
      }
  }
  // The callers stop at the first group that ignores its parents, so they depend on the nearest
  // coming first. Groups on one object keep their registration order.
  std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<CanvasGroup*> out;
  for (auto& f : found) out.push_back(f.second);
  return out;
}
}  // namespace

float CanvasGroup::AlphaFor(const Transform* t) {
  float a = 1;
  for (CanvasGroup* g : GroupsAbove(t)) {
    a *= g->alpha;
    // Checked after multiplying, so the group's own alpha still counts and only those above are
    // left out.
    if (g->ignoreParentGroups) break;
  }
  return a;
}

bool CanvasGroup::RaycastsAllowed(const Transform* t) {
  for (CanvasGroup* g : GroupsAbove(t)) {
    // Tested before ignoreParentGroups, so a group that ignores its parents can still block by
    // itself.
    if (!g->blocksRaycasts) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

bool CanvasGroup::InteractionAllowed(const Transform* t) {
  for (CanvasGroup* g : GroupsAbove(t)) {
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

void CanvasGroup::Deserialize(const Json& j) {
  if (!j.is_object()) return;
  alpha = j.value("alpha", alpha);
  interactable = j.value("interactable", interactable);
  blocksRaycasts = j.value("blocksRaycasts", blocksRaycasts);
  ignoreParentGroups = j.value("ignoreParentGroups", ignoreParentGroups);
}

// ------------------------------------------------------------------ Graphic

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform); }

Color Graphic::drawnColor() const {
  Color c = Mul(color, tint);
  c.a *= CanvasGroup::AlphaFor(transform);
  return c;
}

bool Graphic::ContainsScreenPoint(Vector2 screen) const {
  Canvas* cv = canvas();
  if (!cv) return false;
  // The rectangle is tested as it stands, so the outermost canvas is fitted to the current screen
  // and camera before the point is converted.
  Canvas::RefreshFor(transform);
  return ContainsWorldPoint(cv->ScreenToWorld(screen));
}

bool Graphic::ContainsWorldPoint(Vector3 w) const {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  Vector3 local = rt->InverseTransformPoint(w);
  // Tested in local space, so a rotated or scaled graphic is hit by its true shape, while the
  // masks below are tested as upright world boxes.
  if (!rt->rect().Contains({local.x, local.y})) return false;
  Rect clip;
  if (ClipOf(transform, clip) && !clip.Contains({w.x, w.y})) return false;
  return true;
}

void Graphic::Submit(std::vector<DrawCommand>& out) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  PrepareDraw();
  if (pass_.frame != g_passFrame) {
    // Not met by this frame's pass (made during the draw, or under no canvas): the slow way.
    Canvas* cv = canvas();
    if (!cv) return;
    pass_.sorting = cv->sortingCanvas();
    pass_.camera = cv->camera();
    // Takes the next free number, and the stamp set below makes later calls in this frame reuse
    // these values.
    pass_.order = g_orderCounter++;
    pass_.clipped = ClipOf(transform, pass_.clip);
    pass_.alpha = CanvasGroup::AlphaFor(transform);
    Mask* m = EnabledOn<Mask>(gameObject);
    pass_.hidden = m && !m->showMaskGraphic;
    pass_.frame = g_passFrame;
  }
  if (pass_.hidden) return;
  Canvas* sc = pass_.sorting;
  DrawCommand cmd;
  cmd.position = transform->position();
  Rect r = rt->rect();
  cmd.size = {r.width, r.height};
  cmd.pivot = rt->pivot();
  Vector3 ls = transform->lossyScale();
  cmd.scale = {ls.x, ls.y};
  cmd.rotation = transform->eulerAngles().z;
  cmd.color = Mul(color, tint);
  cmd.color.a *= pass_.alpha;
  // The sorting canvas gives layer and order; graphics that share it are told apart by subOrder.
  cmd.sortingLayer = sc->sortingLayerID();
  cmd.sortingOrder = sc->sortingOrder;
  cmd.subOrder = pass_.order;
  cmd.clipped = pass_.clipped;
  cmd.clip = pass_.clip;
  cmd.material = material;
  // Called last so that it can replace the common values, as Image does with size and position.
  // False means there is nothing to draw, and the command is dropped.
  if (!Fill(cmd)) return;
  out.push_back(std::move(cmd));
}

const Camera* Graphic::drawingCamera() const {
  PrepareDraw();
  if (pass_.frame == g_passFrame) return pass_.camera;
  Canvas* cv = canvas();
  return cv ? cv->camera() : nullptr;
}

void Graphic::Deserialize(const Json& j) {
  if (!j.is_object()) return;
  Renderer::Deserialize(j);
  ReadColor(j, "color", color);
  raycastTarget = j.value("raycastTarget", raycastTarget);
}

// ------------------------------------------------------------------ Image

void Image::SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

void Image::SetSprite(const std::string& path) { sprite = Resources::Load<Sprite>(path); }

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!sprite || !rt) return;
  Canvas* cv = canvas();
  float refPpu = cv ? cv->rootCanvas()->referencePixelsPerUnit : 100;
  // A sprite with twice the canvas's reference pixels per unit comes out half as large: 200 pixels
  // at 200 against 100 give 100 units. A sprite without a positive value keeps its pixel size.
  float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit / refPpu : 1;
  // Brings the anchors together on the lower one, so that the size delta below is the actual size.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta({sprite->rect.width / ppu, sprite->rect.height / ppu});
}

bool Image::Fill(DrawCommand& cmd) {
  if (sprite) {
    cmd.kind = DrawCommand::Kind::Sprite;
    cmd.sprite = sprite;
  } else {
    cmd.kind = DrawCommand::Kind::Rect;
  }
  if (type == Type::Filled) {
    cmd.filled = true;
    cmd.fillMethod = fillMethod;
    cmd.fillOrigin = fillOrigin;
    cmd.fillClockwise = fillClockwise;
    cmd.fillAmount = fillAmount_;
  }
  // The size checks keep the divisions below from dividing by zero.
  if (preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0 && cmd.size.x > 0 && cmd.size.y > 0) {
    // Fit the sprite's aspect inside the rectangle, centred.
    RectTransform* rt = rectTransform();
    Rect r = rt->rect();
    float sa = sprite->rect.width / sprite->rect.height, ra = r.width / r.height;
    // The tighter side decides: a square sprite in a 200 x 100 rectangle has sa 1 and ra 2, so it
    // becomes 100 x 100 with 50 units free on either side.
    Vector2 sz = sa > ra ? Vector2{r.width, r.width / sa} : Vector2{r.height * sa, r.height};
    Vector2 mn = {r.x + (r.width - sz.x) / 2, r.y + (r.height - sz.y) / 2};
    cmd.size = sz;
    // Moves the position to where the pivot falls in the smaller rectangle. In that example a
    // pivot of 0 shifts it by 50 local units, and a centred pivot leaves it in place.
    cmd.position = transform->TransformPoint({mn.x + sz.x * cmd.pivot.x, mn.y + sz.y * cmd.pivot.y, 0});
  }
  return true;
}

namespace {
FillMethod FillMethodFrom(const std::string& s, FillMethod d) {
  if (s == "Horizontal") return FillMethod::Horizontal;
  if (s == "Vertical") return FillMethod::Vertical;
  if (s == "Radial90") return FillMethod::Radial90;
  if (s == "Radial180") return FillMethod::Radial180;
  if (s == "Radial360") return FillMethod::Radial360;
  return d;
}
}  // namespace

void Image::Deserialize(const Json& j) {
  if (!j.is_object()) return;
  Graphic::Deserialize(j);
  // A missing or empty path keeps the sprite already set.
  if (auto it = j.find("sprite"); it != j.end() && it->is_string() && !it->get<std::string>().empty())
    SetSprite(it->get<std::string>());
  std::string t = j.value("imageType", std::string());
  if (t == "Filled") type = Type::Filled;
  else if (t == "Sliced") type = Type::Sliced;
  else if (t == "Tiled") type = Type::Tiled;
  fillMethod = FillMethodFrom(j.value("fillMethod", std::string()), fillMethod);
  // Goes through the setter so that the value is clamped to 0..1; anything but a number is
  // ignored.
  if (j.contains("fillAmount") && j["fillAmount"].is_number()) SetFillAmount(j["fillAmount"].get<float>());
  fillOrigin = j.value("fillOrigin", fillOrigin);
  fillClockwise = j.value("fillClockwise", fillClockwise);
  preserveAspect = j.value("preserveAspect", preserveAspect);
}

// ------------------------------------------------------------------ Text

bool Text::Fill(DrawCommand& cmd) {
  cmd.kind = DrawCommand::Kind::Text;
  cmd.text = text;
  cmd.font = font;
  cmd.fontSize = fontSize;
  cmd.alignment = alignment;
  // Empty text makes Submit drop the command.
  return !text.empty();
}

void Text::Deserialize(const Json& j) {
  if (!j.is_object()) return;
  Graphic::Deserialize(j);
  text = j.value("text", text);
  font = j.value("font", font);
  fontSize = j.value("fontSize", fontSize);
  alignment = TextAnchorFrom(j.value("alignment", std::string()), alignment);
  richText = j.value("richText", richText);
  lineSpacing = j.value("lineSpacing", lineSpacing);
}

void Mask::Deserialize(const Json& j) {
  if (j.is_object()) showMaskGraphic = j.value("showMaskGraphic", showMaskGraphic);
}

// ------------------------------------------------------------------ template types

void CanvasScaler::Deserialize(const Json& j) { settings_ = j; }
void CanvasScaler::Awake() {
  // Scaling lives on the canvas; the scaler only hands its settings over.
  Canvas* c = GetComponent<Canvas>();
  // Without settings in object form, the canvas keeps the values it has.
  if (!c || !settings_.is_object()) return;
  std::string mode = settings_.value("uiScaleMode", std::string("ScaleWithScreenSize"));
  // A missing mode counts as scaling with the screen; any other mode name switches scaling off,
  // and scaleFactor then gives 1.
  c->scaleWithScreenSize = mode == "ScaleWithScreenSize";
  ReadVec2(settings_, "referenceResolution", c->referenceResolution);
  c->matchWidthOrHeight = settings_.value("matchWidthOrHeight", settings_.value("match", c->matchWidthOrHeight));
  c->referencePixelsPerUnit = settings_.value("referencePixelsPerUnit", c->referencePixelsPerUnit);
  c->Refresh();
}

namespace {
template <class T>
void Add(std::map<std::string, std::function<std::unique_ptr<Component>()>>& f, const char* name) {
  f[name] = [] { return std::unique_ptr<Component>(new T()); };
}
}  // namespace

// Maps type names to functions that make the component. A name added twice keeps the later
// function, and a new UI component needs a line here to be made through this map.
void AddUIComponents(std::map<std::string, std::function<std::unique_ptr<Component>()>>& f) {
  Add<RectTransform>(f, "RectTransform");
  Add<Canvas>(f, "Canvas");
  Add<CanvasGroup>(f, "CanvasGroup");
  Add<CanvasScaler>(f, "CanvasScaler");
  Add<GraphicRaycaster>(f, "GraphicRaycaster");
  Add<EventSystemObject>(f, "EventSystem");
  // Both names make the same component, so data may use either.
  Add<EventSystemObject>(f, "StandaloneInputModule");
  Add<Image>(f, "Image");
  Add<RawImage>(f, "RawImage");
  Add<Text>(f, "Text");
  Add<Mask>(f, "Mask");
  Add<RectMask2D>(f, "RectMask2D");
  Add<Button>(f, "Button");
  Add<Toggle>(f, "Toggle");
  Add<ToggleGroup>(f, "ToggleGroup");
  Add<ScrollRect>(f, "ScrollRect");
  Add<InputField>(f, "InputField");
  Add<LayoutElement>(f, "LayoutElement");
  Add<HorizontalLayoutGroup>(f, "HorizontalLayoutGroup");
  Add<VerticalLayoutGroup>(f, "VerticalLayoutGroup");
  Add<GridLayoutGroup>(f, "GridLayoutGroup");
  Add<ContentSizeFitter>(f, "ContentSizeFitter");
}

}  // namespace engine
