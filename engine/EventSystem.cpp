/*
 * Turns the frame's input events into calls on UI components. Process finds the lasting record of
 * each pointer and passes it to Down, Move or Up, which raycast, update the record and call
 * handlers through Execute. Down sets the press and drag targets that Move and Up rely on, and Up
 * clears them again. Raycasts walk every root canvas with Collect and sort what they find. The
 * click helpers go the long way round: they inject input and step the engine, so a simulated click
 * takes the same path as a real one.
 */
#include "engine/EventSystem.h"

#include <algorithm>
#include <map>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/UIIndex.h"
#include "engine/World.h"

namespace engine {

bool EventSystem::enabled = true;

namespace {

// Keyed by pointer id. A std::map keeps references to its entries valid when others are added,
// which matters because Process holds one while handlers run.
std::map<int, PointerEventData>& Pointers() {
  static std::map<int, PointerEventData> p;
  return p;
}

// A raycast result with its sort keys, copied out of the canvas and camera so that sorting needs
// no further lookups.
struct Hit {
  RaycastResult r;
  int cameraDepth;
  int layer;
  int order;
  int index;
};

// One walk down a root canvas; what decides a whole subtree (a group that lets rays through,
// a mask the point lies outside) is decided once, on the way down.
void Collect(const ui_detail::Index& ix, const Transform* t, Canvas* sorting, bool blocked, Vector3 world,
             int cameraDepth, int& index, std::vector<Hit>& out) {
  GameObject* go = t->gameObject;
  // activeSelf is enough below the starting node, because an inactive parent already ends the
  // walk.
  if (!go->activeSelf() || go->destroyPending()) return;
  if (const ui_detail::NodeInfo* n = ix.Find(go)) {
    auto* rt = dynamic_cast<const RectTransform*>(t);
    // From here down, hits sort by the nested canvas's layer and order instead of those of the
    // canvas above.
    if (n->canvas && n->canvas->overrideSorting && !n->canvas->isRootCanvas()) sorting = n->canvas;
    // A group that ignores its parents decides afresh; otherwise blocking only adds up. Under a
    // parent with blocksRaycasts off, a child group with it on stays blocked unless it also sets
    // ignoreParentGroups.
    for (CanvasGroup* g : n->groups) blocked = g->ignoreParentGroups ? !g->blocksRaycasts : (blocked || !g->blocksRaycasts);
    bool inside = false, insideKnown = false;
    // Works out the point test at most once per node, and only when a graphic or mask asks for it.
    // It uses rt, so callers check that first.
    auto Inside = [&] {
      if (!insideKnown) {
        Vector3 local = rt->InverseTransformPoint(world);
        inside = rt->rect().Contains({local.x, local.y});
        insideKnown = true;
      }
      return inside;
    };
    for (Graphic* g : n->graphics) {
      if (!g->raycastTarget) continue;
      // Counted before the tests, so the number reflects the place in the hierarchy and not which
      // graphics were hit.
      int my = index++;
      if (!rt || blocked || !Inside()) continue;
      Hit h;
      h.r.gameObject = go;
      h.r.graphic = g;
      h.r.canvas = sorting;
      h.r.worldPosition = world;
      h.cameraDepth = cameraDepth;
      h.layer = sorting->sortingLayerID();
      h.order = sorting->sortingOrder;
      h.index = my;
      out.push_back(h);
    }
    // Nothing below a mask is hit outside it.
    if (n->masks && rt && !Inside()) return;
  }
  // Children come after their parent's own graphics and so get higher indices, which sort as
  // nearer the top.
  for (const Transform* ch : t->children()) Collect(ix, ch, sorting, blocked, world, cameraDepth, index, out);
}

template <class I>
bool HasHandler(GameObject* go) {
  // A disabled handler does not count, so the search in HandlerOf goes on to the parents.
  for (auto& c : go->components())
    if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled() && !c->destroyPending()) return true;
  return false;
}

template <class I>
GameObject* HandlerOf(GameObject* go) {
  // Climbs from the object itself to the root. A hit on a label inside a button thus finds the
  // button when the label has no such handler; a null object gives null.
  for (Transform* t = go ? go->transform : nullptr; t; t = t->parent())
    if (HasHandler<I>(t->gameObject)) return t->gameObject;
  return nullptr;
}

// Sends to every handler component of the object, each in the guard.
template <class I, class F>
void Execute(Ref<GameObject> target, const char* what, F f) {
  GameObject* go = target.get();
  if (!go) return;
  // Collected first, because a handler may add or remove components and so upset a loop over the
  // live list.
  std::vector<Ref<Component>> targets;
  for (auto& c : go->components())
    if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
  for (auto& r : targets) {
    Component* c = r.get();
    // Checked again before each call, since an earlier handler may have disabled or destroyed this
    // one.
    if (!c || !c->isActiveAndEnabled() || c->destroyPending()) continue;
    I* h = dynamic_cast<I*>(c);
    World::Guard(what, c, [&] { f(h); });
  }
}

// Handlers may destroy objects at once (DestroyImmediate), so whatever is used after a
// handler ran is held as a handle.
std::vector<Ref<GameObject>> Chain(GameObject* go) {
  // Innermost object first, root last; empty for null.
  std::vector<Ref<GameObject>> out;
  for (Transform* t = go ? go->transform : nullptr; t; t = t->parent()) out.emplace_back(t->gameObject);
  return out;
}

// Exits run from the old object upwards and enters from the new one upwards, both stopping at the
// first shared ancestor. Going from List/CellA to List/CellB exits CellA and enters CellB, while
// List hears nothing. A null target exits the whole old chain.
void Hover(PointerEventData& d, GameObject* now) {
  GameObject* old = d.pointerEnter.get();
  if (old == now) return;
  auto oldChain = Chain(old), newChain = Chain(now);
  auto in = [](const std::vector<Ref<GameObject>>& chain, const Ref<GameObject>& g) {
    return std::any_of(chain.begin(), chain.end(), [&](const Ref<GameObject>& x) { return x.raw() == g.raw(); });
  };
  // Stored before the handlers run, so an exit handler already sees the new object in
  // pointerEnter.
  d.pointerEnter = now;
  for (auto& g : oldChain) {
    if (in(newChain, g)) break;
    Execute<IPointerExitHandler>(g, "OnPointerExit", [&](IPointerExitHandler* h) { h->OnPointerExit(d); });
  }
  for (auto& g : newChain) {
    if (in(oldChain, g)) break;
    Execute<IPointerEnterHandler>(g, "OnPointerEnter", [&](IPointerEnterHandler* h) { h->OnPointerEnter(d); });
  }
}

RaycastResult TopAt(Vector2 p) {
  auto hits = EventSystem::RaycastAll(p);
  return hits.empty() ? RaycastResult{} : hits.front();
}

void Move(PointerEventData& d, Vector2 p, bool hover) {
  // Has to come before position is overwritten, as it needs the previous place.
  d.delta = p - d.position;
  d.position = p;
  d.pointerCurrentRaycast = TopAt(p);
  if (hover) Hover(d, d.pointerCurrentRaycast.gameObject.get());
  Ref<GameObject> drag = d.pointerDrag;
  if (!d.pressed || !drag) return;
  // Measured from the press point, not from the last event: a press at (100, 100) moved to (106,
  // 108) is exactly 10 pixels away and starts the drag. From then on dragging stays set, so coming
  // back closer does not end it.
  if (!d.dragging && Vector2::Distance(p, d.pressPosition) >= EventSystem::kDragThreshold) {
    Execute<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler* h) { h->OnBeginDrag(d); });
    // Set after OnBeginDrag, so that handler still reads dragging as false. OnDrag follows for the
    // same movement.
    d.dragging = true;
    // A drag taken by another object (the list around a button) cancels the press.
    if (Ref<GameObject> press = d.pointerPress; press && press.raw() != drag.raw()) {
      Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler* h) { h->OnPointerUp(d); });
      d.eligibleForClick = false;
      // With the press gone, the later release sends neither a second up nor a click. If one
      // object takes both press and drag, this block is skipped and a release over it can still
      // click.
      d.pointerPress.reset();
      d.rawPointerPress.reset();
    }
  }
  // The target is tested again because the handlers above may have destroyed it.
  if (d.dragging && d.pointerDrag) Execute<IDragHandler>(d.pointerDrag, "OnDrag", [&](IDragHandler* h) { h->OnDrag(d); });
}

void Down(PointerEventData& d, Vector2 p) {
  d.position = p;
  d.delta = {0, 0};
  d.pressPosition = p;
  d.pressed = true;
  d.eligibleForClick = true;
  d.dragging = false;
  d.used = false;
  d.pointerCurrentRaycast = TopAt(p);
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  Ref<GameObject> hit = d.pointerCurrentRaycast.gameObject;
  // Hovering is updated before the press, which is how a touch gets its enter call: finger moves
  // before the down are ignored.
  Hover(d, hit.get());
  Ref<GameObject> press = HandlerOf<IPointerDownHandler>(hit.get());
  if (press) Execute<IPointerDownHandler>(press, "OnPointerDown", [&](IPointerDownHandler* h) { h->OnPointerDown(d); });
  else press = HandlerOf<IPointerClickHandler>(hit.get());
  float now = Time::unscaledTime;
  if (press && press.raw() == d.pointerPress.raw() && now - d.clickTime < 0.3f) ++d.clickCount;
  else d.clickCount = 1;
  d.clickTime = now;
  d.pointerPress = press;
  d.rawPointerPress = hit;
  // Looked up separately from the press target, so a button can take the press while the list
  // around it stands ready for a drag.
  d.pointerDrag = HandlerOf<IDragHandler>(hit.get());
  if (d.pointerDrag)
    Execute<IInitializePotentialDragHandler>(d.pointerDrag, "OnInitializePotentialDrag",
                                             [&](IInitializePotentialDragHandler* h) { h->OnInitializePotentialDrag(d); });
}

void Up(PointerEventData& d, Vector2 p, bool touch) {
  // A release at a new place is first handled as a move, so hover and drag catch up. A jump past
  // the threshold can therefore still start a drag and cancel the press.
  if (p != d.position) Move(d, p, true);
  // Cast again, since the handlers may have moved or removed what was under the pointer.
  d.pointerCurrentRaycast = TopAt(p);
  Ref<GameObject> press = d.pointerPress;
  if (press) Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler* h) { h->OnPointerUp(d); });
  // The click needs the nearest click handler under the release to be the very object that took
  // the press. If a parent took the down because the child only handles clicks, neither is
  // clicked.
  Ref<GameObject> clickTarget = HandlerOf<IPointerClickHandler>(d.pointerCurrentRaycast.gameObject.get());
  if (press && press == clickTarget && d.eligibleForClick)
    Execute<IPointerClickHandler>(press, "OnPointerClick", [&](IPointerClickHandler* h) { h->OnPointerClick(d); });
  if (d.dragging && d.pointerDrag)
    Execute<IEndDragHandler>(d.pointerDrag, "OnEndDrag", [&](IEndDragHandler* h) { h->OnEndDrag(d); });
  // Cleared only after the up, click and end-drag handlers, which may still read these fields.
  d.pressed = false;
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress.reset();
  d.rawPointerPress.reset();
  d.pointerDrag.reset();
  // A lifted finger hovers nothing.
  if (touch) Hover(d, nullptr);
}

// The wheel turns at the mouse's place, whether a button is held or not.
void Scroll(Vector2 delta) {
  Vector3 m = Input::mousePosition();
  // A temporary record, so turning the wheel leaves the mouse's hover, press and drag state alone.
  PointerEventData d;
  d.position = {m.x, m.y};
  d.scrollDelta = delta;
  d.pointerCurrentRaycast = TopAt(d.position);
  Ref<GameObject> target = HandlerOf<IScrollHandler>(d.pointerCurrentRaycast.gameObject.get());
  if (target) Execute<IScrollHandler>(target, "OnScroll", [&](IScrollHandler* h) { h->OnScroll(d); });
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) {
  std::vector<Hit> hits;
  int index = 0;
  static std::vector<Canvas*> spare;
  ScratchList<Canvas*> roots(spare);
  roots.list = ui_detail::Index::Current().roots;  // a camera lookup may change the table
  for (Canvas* c : roots.list) {
    // Fetched anew for each canvas, because the lookups for the previous one may have changed the
    // table.
    const ui_detail::Index& ix = ui_detail::Index::Current();
    c->Refresh();
    Camera* cam = c->camera();
    Collect(ix, c->transform, c, false, c->ScreenToWorld(screen), cam ? cam->depth : 0, index, hits);
  }
  // Larger values win at every level, and the walk index decides only when the rest are equal:
  // order 5 beats order 1 whatever their indices. The index runs on across canvases, so of two
  // otherwise equal canvases the one walked later is on top.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
    if (a.layer != b.layer) return a.layer > b.layer;
    if (a.order != b.order) return a.order > b.order;
    return a.index > b.index;
  });
  std::vector<RaycastResult> out;
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(h.r);
  return out;
}

GameObject* EventSystem::Raycast(Vector2 screen) { return TopAt(screen).gameObject.get(); }

bool EventSystem::IsPointerOverGameObject() { return IsPointerOverGameObject(0); }

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  // A touch with this id is preferred. Without one, id 0 falls back to the mouse and other ids
  // give false.
  for (const Touch& t : Input::touches())
    if (t.fingerId == pointerId) return Raycast(t.position) != nullptr;
  if (pointerId != 0) return false;
  Vector3 m = Input::mousePosition();
  return Raycast({m.x, m.y}) != nullptr;
}

GameObject* EventSystem::hoveredObject() {
  // Uses find, so that asking does not create a record; the result is null until pointer 0 has had
  // an event.
  auto it = Pointers().find(0);
  return it == Pointers().end() ? nullptr : it->second.pointerEnter.get();
}

const PointerEventData* EventSystem::pointerData(int id) {
  auto it = Pointers().find(id);
  return it == Pointers().end() ? nullptr : &it->second;
}

void EventSystem::Process() {
  if (!enabled) return;
  bool phone = Application::platform() == RuntimePlatform::Phone;
  for (const Input::Event& e : Input::eventsThisFrame()) {
    using T = Input::Event::Type;
    if (e.type == T::Scroll) {
      // For a scroll event the position field carries the wheel's turn, not a place on screen.
      Scroll(e.position);
      continue;
    }
    if (e.type != T::PointerDown && e.type != T::PointerMove && e.type != T::PointerUp) continue;
    PointerEventData& d = Pointers()[e.pointerId];
    d.pointerId = e.pointerId;
    bool touch = e.asTouch || phone;
    if (e.type == T::PointerDown) {
      // A second down without an up between them is dropped, so the targets of the first press are
      // kept.
      if (d.pressed) continue;
      Down(d, e.position);
    } else if (e.type == T::PointerMove) {
      // A finger that is not down hovers nothing; a mouse hovers as it moves.
      if (touch && !d.pressed) continue;
      Move(d, e.position, true);
    } else {
      // Covers a release whose down was never delivered, for instance because Reset ran in
      // between.
      if (!d.pressed) continue;
      Up(d, e.position, touch);
    }
  }
}

void EventSystem::Reset() {
  // Hovered and pressed objects get no exit or up call.
  Pointers().clear();
  enabled = true;
}

GameObject* EventSystem::FindByPath(const std::string& path) {
  if (GameObject* go = GameObject::Find(path)) return go;
  std::vector<std::string> parts;
  size_t start = 0;
  // Empty parts are skipped, so "A//B/" gives A and B.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  if (parts.empty()) return nullptr;
  GameObject* cur = GameObject::Find(parts[0]);
  if (!cur) cur = GameObject::Find(parts[0] + "(Clone)");
  // At each level an exact name beats one with the "(Clone)" suffix, and the first match is final:
  // if the rest of the path is not under it, its siblings are not tried.
  for (size_t i = 1; cur && i < parts.size(); ++i) {
    GameObject* next = nullptr;
    for (Transform* ch : cur->transform->children())
      if (ch->gameObject->name == parts[i]) {
        next = ch->gameObject;
        break;
      }
    if (!next)
      for (Transform* ch : cur->transform->children())
        if (ch->gameObject->name == parts[i] + "(Clone)") {
          next = ch->gameObject;
          break;
        }
    cur = next;
  }
  return cur;
}

bool EventSystem::ClickObject(GameObject* go) {
  if (!go || !go->activeInHierarchy()) return false;
  auto* rt = dynamic_cast<RectTransform*>(go->transform);
  Canvas* cv = Canvas::Of(go->transform);
  if (!rt || !cv) return false;
  // Brings the layout up to date first, so that the centre computed below is where the object will
  // be hit.
  Canvas::ForceUpdateCanvases();
  Vector2 screen = cv->WorldToScreen(rt->worldCenter());
  GameObject* hit = Raycast(screen);
  if (!hit || !(hit == go || hit->transform->IsChildOf(go->transform))) return false;
  // Down and up go into separate frames, so handlers and updates run between them. The result only
  // says that the point could be hit, not that any handler responded.
  Input::InjectPointerDown(screen);
  Engine::Step();
  Input::InjectPointerUp(screen);
  Engine::Step();
  return true;
}

bool EventSystem::ClickButton(const std::string& path) {
  GameObject* go = FindByPath(path);
  if (!go) {
    Log::Warning("ClickButton: no object at \"" + path + "\"");
    return false;
  }
  if (!ClickObject(go)) {
    Log::Warning("ClickButton: \"" + path + "\" cannot be hit");
    return false;
  }
  return true;
}

}  // namespace engine
