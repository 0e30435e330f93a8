/*
 * Keeps the tree of live objects, runs the callbacks of their components and tears both down
 * again. World owns the objects and lists them and their components by raw pointer, in creation or
 * attach order. A change of activity or parent first refreshes the cached active flags down the
 * subtree, then runs OnEnable or OnDisable on the components it affects. Destruction has three
 * stages: a request is queued, DestroyDue runs the last callbacks and marks things dead, and
 * Compact drops the pointers and frees the memory. Callbacks may themselves create, move or
 * destroy objects, which is why lists are copied before the calls and liveness is checked again
 * after them.
 */
#include "engine/GameObject.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Messenger.h"
#include "engine/Physics2D.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {
namespace {
// Game objects and components draw from this one counter, since both are Objects.
int g_nextId = 1;
}

Object::Object() : token_(std::make_shared<LifeToken>()), id_(g_nextId++) {}
// The token is shared and can outlive the object; the flag tells whoever still holds it that the
// object is gone.
Object::~Object() { token_->alive = false; }

// ---------------------------------------------------------------- Component

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  // Must be read before enabled_ changes, because isActiveAndEnabled looks at that field.
  bool wasActive = isActiveAndEnabled();
  enabled_ = on;
  World::Get().TouchUi(this);
  // Before Awake, or on an inactive object, only the flag changes. OnActiveChanged reads it when
  // the object is next activated and calls OnEnable then.
  if (!awoken_ || !gameObject->activeInHierarchy()) return;
  if (!wasActive && on) World::Get().Enable(this);
  if (wasActive && !on) World::Get().Disable(this);
}

// A component not yet attached has no object and counts as inactive.
bool Component::isActiveAndEnabled() const { return enabled_ && gameObject && gameObject->activeInHierarchy(); }

std::string Component::TypeName() const {
  int status = 0;
  const char* mangled = typeid(*this).name();
  // The demangled text is allocated with malloc, so it is released with free; on failure the raw
  // type name is used instead.
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = (status == 0 && d) ? d : mangled;
  std::free(d);
  // Keeps what follows the last "::", so "engine::Transform" becomes "Transform".
  auto p = out.rfind("::");
  return p == std::string::npos ? out : out.substr(p + 2);
}

// Registering a name again replaces the earlier function of the same form; the plain form and the
// one with an argument are stored side by side.
void Component::RegisterMethod(const std::string& name, std::function<void()> fn) { methods_[name].plain = std::move(fn); }
void Component::RegisterMethod(const std::string& name, std::function<void(const std::string&)> fn) {
  methods_[name].withArg = std::move(fn);
}
bool Component::HasMethod(const std::string& name) const { return methods_.count(name) > 0; }
bool Component::CallMethod(const std::string& name, const std::string& arg) {
  auto it = methods_.find(name);
  if (it == methods_.end()) return false;
  // Copy first: the method may register methods or destroy this component.
  Method m = it->second;
  // With both forms registered, the one taking an argument wins; a plain method is called without
  // arg.
  if (m.withArg) m.withArg(arg);
  else if (m.plain) m.plain();
  return true;
}

// ---------------------------------------------------------------- Transform

namespace {
// Turns v about the z axis and leaves z alone: (1, 0) by 90 degrees gives (0, 1), up to rounding.
// Zero degrees returns the input exactly.
Vector3 Rotate(Vector3 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * Mathf::Deg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// Scales, then rotates, then moves, and hands the result up the parents. With scale 2, rotation 90
// and position (5, 0), the local point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = Vector3::Scale(local, localScale_);
  p = Rotate(p, localEuler_.z) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, outermost parent first. In the example there, (5, 2)
// goes to (0, 2), then (2, 0), then (1, 0).
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = Rotate(p - localPosition_, -localEuler_.z);
  // An axis scaled to zero cannot be undone, so it yields 0 rather than infinity or NaN.
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

// An object's own scale and rotation do not affect where it stands, so only the parents are
// applied.
Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
void Transform::SetPosition(Vector3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}
// Adds the angles up the chain without wrapping: 200 degrees under a parent at 200 reads as 400.
Vector3 Transform::eulerAngles() const {
  Vector3 e = localEuler_;
  for (Transform* p = parent_; p; p = p->parent_) e += p->localEuler_;
  return e;
}
void Transform::SetEulerAngles(Vector3 world) {
  Vector3 e = world;
  for (Transform* p = parent_; p; p = p->parent_) e -= p->localEuler_;
  localEuler_ = e;
}
// Multiplies the scales axis by axis and leaves the parents' rotation out of account.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // Refuses a parent inside this object's own subtree: the loop it made would keep every walk up
  // parent_ from ending.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  // The world values depend on the parent chain, so they are taken before the link changes.
  Vector3 worldPos = position();
  Vector3 worldEuler = eulerAngles();
  Vector3 worldScale = lossyScale();
  bool wasActive = gameObject->activeInHierarchy();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // Flags are refreshed only after relinking, because they are computed from the new parent.
  World::RefreshActive(gameObject);
  // Otherwise the local values stay as they are and the object takes its place relative to the new
  // parent.
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetEulerAngles(worldEuler);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    // A world scale of 4 under a parent scale of 2 gives a local scale of 2. Where the parent's
    // scale is 0, the world scale is kept as the local one.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  OnParentChanged(worldPositionStays);
  // Comes last, so that OnEnable and OnDisable see the new links, pose and flags already in
  // agreement.
  World::Get().OnActiveChanged(gameObject, wasActive);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}
Transform* Transform::GetChild(int i) const {
  return (i >= 0 && i < childCount()) ? children_[static_cast<size_t>(i)] : nullptr;
}

// Goes down one name per level and takes the first child that matches, without backtracking: if
// two children are called "A" and only the second holds "B", "A/B" finds nothing.
Transform* Transform::Find(const std::string& path) const {
  const Transform* t = this;
  size_t start = 0;
  // For "a/b" the parts start at 0 and 2. An empty part, as after a trailing slash, looks for a
  // child with an empty name.
  while (t && start <= path.size()) {
    size_t end = path.find('/', start);
    std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->gameObject->name == part && !c->gameObject->destroyPending()) {
        next = c;
        break;
      }
    t = next;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return const_cast<Transform*>(t == this ? nullptr : t);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& v = parent_->children_;
  return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}
// The index counts places after this transform is taken out: moving A in A, B, C to index 5 clamps
// to 2 and gives B, C, A. A root has no siblings to order, so nothing happens.
void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& v = parent_->children_;
  std::erase(v, this);
  index = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + index, this);
}
void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) : 0); }
// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}
std::string Transform::Path() const {
  return parent_ ? parent_->Path() + "/" + gameObject->name : gameObject->name;
}

// ---------------------------------------------------------------- GameObject

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  GameObject* go = World::Get().NewObject(name);
  // Keeps the default local pose relative to the parent; under an inactive parent the new object
  // becomes inactive here.
  if (parent) go->transform->SetParent(parent, false);
  return go;
}

GameObject::~GameObject() = default;

// Puts t in the old transform's place with its pose, links, list positions and attach order. Each
// pointer to the old one must be redirected before the last line destroys it.
void GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
  Transform* old = transform;
  t->gameObject = this;
  t->transform = t.get();
  t->localPosition_ = old->localPosition_;
  t->localScale_ = old->localScale_;
  t->localEuler_ = old->localEuler_;
  if (old->parent_) {
    auto& v = old->parent_->children_;
    // Replaced in place, so the sibling index does not change.
    std::replace(v.begin(), v.end(), old, t.get());
    t->parent_ = old->parent_;
  }
  t->children_ = old->children_;
  for (Transform* c : t->children_) c->parent_ = t.get();
  transform = t.get();
  // Each component caches its object's transform, so the copies are renewed as well.
  for (auto& c : components_) c->transform = transform;
  World& w = World::Get();
  // A component is listed at most once, the phase lists hold only started ones, and a
  // transform replaced is nearly always one just made (last in the lists it is on): looking
  // from the end, and in the phase lists only when started, keeps building a big interface
  // from growing with the world.
  auto swapIn = [&](std::vector<Component*>& list) {
    auto it = std::find(list.rbegin(), list.rend(), static_cast<Component*>(old));
    if (it != list.rend()) *it = t.get();
  };
  swapIn(w.components);
  swapIn(w.unstarted);
  if (old->started_)
    for (auto* list : {&w.updaters, &w.lateUpdaters, &w.fixedUpdaters}) swapIn(*list);
  t->order_ = old->order_;
  // Marked without calling Awake on the new transform; OnActiveChanged skips components that are
  // not awoken.
  t->awoken_ = true;
  // The transform is the first component, since NewObject attaches it first. This assignment frees
  // the old one.
  components_[0] = std::move(t);
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  // Under an inactive parent the hierarchy state does not change, and OnActiveChanged then returns
  // without any callback.
  bool was = activeInHierarchy();
  activeSelf_ = on;
  World::RefreshActive(this);
  World::Get().OnActiveChanged(this, was);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, bool awake) {
  Component* raw = c.get();
  // Both pointers are set before registering, which sorts by the object's order, and before Awake,
  // which may use them.
  raw->gameObject = this;
  raw->transform = transform;
  components_.push_back(std::move(c));
  World::Get().RegisterComponent(raw);
  if (awake) {
    World::Get().Awake(raw);
    // Checked after Awake, since Awake may have disabled the component or deactivated its object.
    if (raw->isActiveAndEnabled()) World::Get().Enable(raw);
  }
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
  auto slash = nameOrPath.find('/');
  // A plain name matches at any depth, but the first part of a path must name a root. If the rest
  // is not found under one root, later roots of the same name are tried.
  for (GameObject* go : AllObjects()) {
    if (go->destroyPending_ || !go->activeInHierarchy()) continue;
    if (slash == std::string::npos) {
      if (go->name == nameOrPath) return go;
    } else if (!go->transform->parent() && go->name == nameOrPath.substr(0, slash)) {
      Transform* t = go->transform->Find(nameOrPath.substr(slash + 1));
      // Transform::Find also returns inactive objects, so activity is checked here.
      if (t && t->gameObject->activeInHierarchy()) return t->gameObject;
    }
  }
  return nullptr;
}

// The flag counts only on the root, so a child follows whatever root it currently hangs under.
bool GameObject::dontDestroyOnLoad() const {
  const Transform* t = transform;
  while (t->parent()) t = t->parent();
  return t->gameObject->ddol_;
}

bool GameObject::SendMessage(const std::string& method, const std::string& arg) {
  bool any = false;
  // A called method may add or destroy components: those added meanwhile are not called, and those
  // destroyed are skipped through their empty Ref.
  std::vector<Ref<Component>> targets;
  for (auto& c : components_) targets.emplace_back(c.get());
  for (auto& r : targets) {
    Component* c = r.get();
    if (!c || !c->HasMethod(method)) continue;
    any = true;
    World::Guard(method.c_str(), c, [&] { c->CallMethod(method, arg); });
  }
  return any;
}

const std::vector<GameObject*>& GameObject::AllObjects() { return World::Get().objectList; }

void Destroy(GameObject* obj, float delay) { World::Get().RequestDestroy(obj, delay); }
void Destroy(Component* c) { World::Get().RequestDestroy(c); }
void DestroyImmediate(GameObject* obj) {
  // Callbacks run before this returns, but the memory stays until the next Compact.
  if (obj && obj->IsAlive()) World::Get().DestroyNow(obj);
}
void DontDestroyOnLoad(GameObject* obj) { World::Get().KeepAcrossScenes(obj); }

void World::RequestDestroy(GameObject* obj, float delay) {
  if (!obj || !obj->IsAlive()) return;
  // Taken before the marks below change, so an object asked for twice enters the queue once.
  const bool queued = obj->destroyPending_ || obj->destroyAt_ > 0;
  if (delay <= 0) {
    obj->destroyPending_ = true;
  } else {
    // A delayed destroy leaves the object fully alive until its time.
    double at = Time::timeAsDouble + delay;
    // The earliest time wins: after a request for 5 seconds, one for 2 shortens the wait and one
    // for 10 changes nothing.
    if (obj->destroyAt_ <= 0 || at < obj->destroyAt_) obj->destroyAt_ = at;
  }
  if (!queued) destroyQueue.push_back(obj);
  pendingDestroys = true;
}
void World::RequestDestroy(Component* c) {
  // A transform cannot be destroyed on its own; it goes with its object.
  if (!c || !c->IsAlive() || c == c->transform) return;
  if (!c->destroyPending_) componentDestroyQueue.push_back(c);
  c->destroyPending_ = true;
  TouchUi(c);
  pendingDestroys = true;
}
void World::KeepAcrossScenes(GameObject* obj) {
  if (!obj) return;
  // Made a root first, because the flag is read only there.
  obj->transform->SetParent(nullptr, true);
  obj->ddol_ = true;
}

// ---------------------------------------------------------------- World: objects

World& World::Get() {
  static World w;
  return w;
}

GameObject* World::NewObject(const std::string& name) {
  // The constructor is private, which rules out make_unique.
  auto go = std::unique_ptr<GameObject>(new GameObject());
  GameObject* raw = go.get();
  raw->name = name;
  raw->order_ = nextOrder++;
  // `objects` owns the object; `objectList` holds plain pointers in creation order for searching.
  objects.push_back(std::move(go));
  objectList.push_back(raw);
  auto t = std::make_unique<Transform>();
  Transform* tr = t.get();
  // Set before attaching, because AttachComponent copies this pointer into the component, here the
  // transform itself.
  raw->transform = tr;
  tr->awoken_ = true;
  raw->AttachComponent(std::move(t), false);
  return raw;
}

void World::RegisterComponent(Component* c) {
  c->order_ = nextComponentOrder++;
  TouchUi(c);
  components.push_back(c);
  // Count stands for none of the kinds listed separately.
  EngineKind kind = EngineKind::Count;
  if (dynamic_cast<Renderer*>(c)) kind = EngineKind::Renderer;
  else if (dynamic_cast<Camera*>(c)) kind = EngineKind::Camera;
  else if (dynamic_cast<Collider2D*>(c)) kind = EngineKind::Collider;
  if (kind == EngineKind::Count) return;
  // Mostly a new object's, so at the end; a component added to an older object goes among
  // that object's.
  auto& list = byKind[static_cast<int>(kind)];
  // Sorts by object first and attach order second: a renderer added late to object 1 still comes
  // before those of object 2.
  auto key = [](const Component* x) { return std::pair(x->gameObject->order_, x->order_); };
  auto at = std::upper_bound(list.begin(), list.end(), c,
                             [&](const Component* a, const Component* b) { return key(a) < key(b); });
  list.insert(at, c);
}

void World::LogGuarded(const char* what, const Component* c, const char* error) {
  if (!error) {
    Log::Error(std::string("Unknown exception in ") + what);
    return;
  }
  // Path is asked only of a live component with a transform; otherwise a question mark takes its
  // place.
  std::string where = c ? c->TypeName() + " on " + (c->IsAlive() && c->transform ? c->transform->Path() : "?") : "engine";
  Log::Error(std::string("Exception in ") + what + " of " + where + ": " + error);
}

void World::Awake(Component* c) {
  if (c->awoken_) return;
  // Set before the callback, so a nested call cannot run Awake a second time.
  c->awoken_ = true;
  QueueStart(c);
  Guard("Awake", c, [c] { c->Awake(); });
}
void World::Enable(Component* c) {
  QueueStart(c);
  TouchUi(c);
  Guard("OnEnable", c, [c] { c->OnEnable(); });
}
// Disabling just the component leaves its sequences running, as its object is still active.
void World::Disable(Component* c) {
  TouchUi(c);
  Guard("OnDisable", c, [c] { c->OnDisable(); });
  // Deactivating an object ends the sequences its components own.
  if (!c->gameObject->activeInHierarchy()) KillRoutines(c);
}

void World::RefreshActive(GameObject* go) {
  const Transform* p = go->transform->parent_;
  const bool now = go->activeSelf_ && (!p || p->gameObject->activeInHierarchy_);
  // A child's flag depends only on its own setting and its parent's flag, so an unchanged flag
  // ends the descent.
  if (now == go->activeInHierarchy_) return;  // then the subtree's flags stand as well
  go->activeInHierarchy_ = now;
  for (Transform* ch : go->transform->children_) RefreshActive(ch->gameObject);
}

// Expects RefreshActive to have run already; wasActive is the state from before it.
void World::OnActiveChanged(GameObject* go, bool wasActive) {
  bool now = go->activeInHierarchy();
  if (now == wasActive) return;
  // Walk the subtree: objects that are themselves active follow the change.
  std::vector<Ref<Component>> affected;
  // Only collects. Callbacks wait until the walk is over, since they may change the children and
  // component lists being walked.
  std::function<void(Transform*)> walk = [&](Transform* t) {
    if (t != go->transform && !t->gameObject->activeSelf_) return;  // stays inactive either way
    for (auto& c : t->gameObject->components_)
      if (c->awoken_ && c->enabled_ && !c->destroyPending_) affected.emplace_back(c.get());
    for (Transform* ch : t->children_) walk(ch);
  };
  walk(go->transform);
  for (auto& r : affected) {
    Component* c = r.get();
    // An earlier callback in this loop destroyed it.
    if (!c) continue;
    if (now) Enable(c);
    else Disable(c);
  }
}

void World::DestroyComponentNow(Component* c) {
  if (!c->IsAlive()) return;
  deadSinceCompact = true;
  // Notes an object that outlives this component, so Compact can drop the component from it. An
  // object that is itself being destroyed frees its components anyway.
  if (!c->gameObject->destroyPending_) lostComponents.push_back(c->gameObject);
  // OnDisable comes before OnDestroy, and only for a component that was active until now.
  if (c->awoken_ && c->enabled_ && c->gameObject->activeInHierarchy()) Guard("OnDisable", c, [c] { c->OnDisable(); });
  Guard("OnDestroy", c, [c] { c->OnDestroy(); });
  KillRoutines(c);
  Messenger::RemoveAllOf(c);
  // Marked only after the callbacks, so they still find the component alive.
  c->MarkDead();
  TouchUi(c);
}

void World::DestroyNow(GameObject* go) {
  if (!go->IsAlive()) return;
  // Set before the components go, because DestroyComponentNow reads it to tell a dying object from
  // one that lives on.
  go->destroyPending_ = true;
  // Children first.
  auto kids = go->transform->children_;
  for (Transform* ch : kids) DestroyNow(ch->gameObject);
  // Last attached goes first, so the transform at index 0 is still alive during the other
  // components' OnDestroy.
  for (auto it = go->components_.rbegin(); it != go->components_.rend(); ++it) DestroyComponentNow(it->get());
  Messenger::RemoveAllOf(go);
  go->MarkDead();
  if (go->transform->parent_) std::erase(go->transform->parent_->children_, go->transform);
  go->transform->parent_ = nullptr;
  deadSinceCompact = true;
  pendingDestroys = true;  // a destroy outside the frame's own is cleaned up at the next
}

void World::DestroyDue() {
  if (!pendingDestroys) return;
  // Cleared before any callback runs, so requests made during this pass raise it again.
  pendingDestroys = false;
  // Components destroyed on their own, in creation order; one asked for by an OnDestroy on
  // the way goes in this pass when it comes later in that order, else in the next.
  if (!componentDestroyQueue.empty()) {
    // The reversed comparison puts the lowest order at the top of the heap.
    auto later = [](const Component* a, const Component* b) { return a->order_ > b->order_; };
    std::vector<Component*> heap = std::move(componentDestroyQueue);
    componentDestroyQueue.clear();
    std::make_heap(heap.begin(), heap.end(), later);
    while (!heap.empty()) {
      std::pop_heap(heap.begin(), heap.end(), later);
      Component* c = heap.back();
      heap.pop_back();
      // It may have died in the meantime, for example along with its object.
      if (!c->IsAlive() || !c->destroyPending_) continue;
      DestroyComponentNow(c);
      // While order 5 is being destroyed, a new request for 8 joins the heap and one for 3 waits
      // for the next pass.
      std::erase_if(componentDestroyQueue, [&](Component* n) {
        if (n->order_ < c->order_) return false;
        heap.push_back(n);
        std::push_heap(heap.begin(), heap.end(), later);
        return true;
      });
    }
    if (!componentDestroyQueue.empty()) pendingDestroys = true;
  }
  // Objects in creation order; those asked for on the way go in the next pass.
  std::vector<GameObject*> queue = std::move(destroyQueue);
  destroyQueue.clear();
  // An object may go as the child of an earlier one in this list; its Ref is then empty and it is
  // skipped.
  std::vector<Ref<GameObject>> due;
  for (GameObject* go : queue) {
    if (!go->IsAlive()) continue;
    // The small margin absorbs rounding in the added times: an object due at 2.0000005 goes when
    // the time is 2.
    if (go->destroyPending_ || (go->destroyAt_ > 0 && go->destroyAt_ <= Time::timeAsDouble + 1e-6)) {
      due.emplace_back(go);
    } else if (go->destroyAt_ > 0) {
      destroyQueue.push_back(go);  // still waiting for its time
      pendingDestroys = true;
    }
  }
  // The queue is in order of request. Nothing in `due` has been destroyed yet, so the raw pointers
  // can be read.
  std::sort(due.begin(), due.end(), [](const Ref<GameObject>& a, const Ref<GameObject>& b) {
    return a.raw()->order_ < b.raw()->order_;
  });
  for (auto& r : due)
    if (GameObject* go = r.get()) DestroyNow(go);
  Compact();
}

// Frees what was marked dead. A plain pointer kept beyond this point dangles, where a Ref reads as
// empty.
void World::Compact() {
  if (!deadSinceCompact) return;
  deadSinceCompact = false;
  auto dead = [](Component* c) { return !c->IsAlive(); };
  // The test reads each component, so these lists must be cleaned before the components are freed
  // below.
  for (auto* list : {&components, &updaters, &lateUpdaters, &fixedUpdaters, &unstarted}) std::erase_if(*list, dead);
  for (auto& list : byKind) std::erase_if(list, dead);
  std::erase_if(destroyQueue, [](GameObject* g) { return !g->IsAlive(); });
  std::erase_if(componentDestroyQueue, dead);
  std::erase_if(objectList, [](GameObject* g) { return !g->IsAlive(); });
  // Components removed from live objects, before the dead objects go with theirs.
  for (GameObject* go : lostComponents)
    if (go->IsAlive()) std::erase_if(go->components_, [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
  lostComponents.clear();
  std::erase_if(objects, [](const std::unique_ptr<GameObject>& g) { return !g->IsAlive(); });
}

void World::Clear(bool includePersistent) {
  // Objects made by an OnDestroy while the scene goes are part of it too; the passes are
  // bounded in case every OnDestroy makes a new object that makes another.
  for (int pass = 0; pass < 8; ++pass) {
    // Only roots are gathered, as children go with them; persistent roots stay unless
    // includePersistent is set.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* go : objectList)
      if (go->IsAlive() && !go->transform->parent_ && (includePersistent || !go->ddol_)) roots.emplace_back(go);
    if (roots.empty()) break;
    for (auto& r : roots)
      if (GameObject* go = r.get()) DestroyNow(go);
  }
  // Runs once after all passes; until then dead objects remain in objectList and the IsAlive test
  // above passes over them.
  Compact();
}

}  // namespace engine
