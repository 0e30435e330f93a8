#pragma once
// Game objects, components and transforms.
//
// Lifecycle (the order the game relies on):
//  - Awake runs when a component is added or its object instantiated, before that call
//    returns, whether or not the object is active; OnEnable follows when it is active.
//  - Start runs once, before the component's first Update, in the first frame in which its
//    object is active and it is enabled.
//  - Destroy takes effect at the end of the frame: children first, OnDestroy on each; until
//    then the object still answers, and afterwards every Ref to it reads as empty.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class GameObject;
class Transform;
using Json = nlohmann::json;

class Component : public Object {
 public:
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // The base versions do nothing and note that the component has no such callback, so the
  // frame loop stops asking it: an override never calls them.
  virtual void Update() { lacks_ |= kLacksUpdate; }
  virtual void LateUpdate() { lacks_ |= kLacksLateUpdate; }
  virtual void FixedUpdate() { lacks_ |= kLacksFixedUpdate; }
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}
  // Properties from a scene or template file, before Awake.
  virtual void Deserialize(const Json&) {}

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and on an active object.
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  bool awoken() const { return awoken_; }
  bool destroyPending() const { return destroyPending_; }
  // One of the UI's own kinds (canvas, group, mask, graphic), which its table lists.
  bool uiIndexed() const { return uiIndexed_; }

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

  // Timed sequences owned by this component.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& c);
  void StopAllCoroutines();

  // Methods callable by name: delayed calls, animation events and host callbacks.
  void RegisterMethod(const std::string& name, std::function<void()> fn);
  void RegisterMethod(const std::string& name, std::function<void(const std::string&)> fn);
  bool HasMethod(const std::string& name) const;
  // Calls a registered method; false (and no call) when the name is unknown.
  bool CallMethod(const std::string& name, const std::string& arg = "");
  void Invoke(const std::string& name, float delay);
  void InvokeRepeating(const std::string& name, float delay, float rate);
  bool IsInvoking(const std::string& name) const;
  bool IsInvoking() const;
  void CancelInvoke(const std::string& name);
  void CancelInvoke();

  // "Board", "Item": the class name, for log lines.
  std::string TypeName() const;

 private:
  friend class GameObject;
  friend class World;
  friend class Engine;
  static constexpr uint8_t kLacksUpdate = 1, kLacksLateUpdate = 2, kLacksFixedUpdate = 4;
  bool enabled_ = true;
  bool started_ = false;
  bool awoken_ = false;
  bool destroyPending_ = false;
  uint8_t lacks_ = 0;
  bool startQueued_ = false;
  bool uiIndexed_ = false;  // the UI's table of objects lists it
  uint64_t order_ = 0;  // attach order, across all objects
  struct Method {
    std::function<void()> plain;
    std::function<void(const std::string&)> withArg;
  };
  std::map<std::string, Method> methods_;
};

class Transform : public Component {
 public:
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }
  // Euler angles in degrees; drawing and the position maths use the z rotation.
  Vector3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vector3 e) { localEuler_ = e; }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Vector3 eulerAngles() const;
  void SetEulerAngles(Vector3 world);
  Vector3 lossyScale() const;
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  Transform* parent() const { return parent_; }
  // Keeps the world position by default, as the game expects when a piece changes cell.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A descendant by a path of names ("timer_bomb/bomb_timer_frame/num"), active or not.
  Transform* Find(const std::string& path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const;
  // "Root/Child/Leaf", for log lines.
  std::string Path() const;

 protected:
  // Lets a rect transform keep its layout in step with its parent.
  virtual void OnParentChanged(bool /*worldPositionStays*/) {}

 private:
  friend class GameObject;
  friend class World;
  Vector3 localPosition_{};
  Vector3 localScale_{1, 1, 1};
  Vector3 localEuler_{};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

class GameObject : public Object {
 public:
  // New objects join the current scene; pass a parent to place them under it.
  static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
  // The same with a transform of a derived kind (a rect transform for UI).
  template <class T>
  static GameObject* CreateWith(const std::string& name, Transform* parent = nullptr);

  Transform* transform = nullptr;
  std::string layer = "Default";  // object layer: decides which camera draws it

  bool activeSelf() const { return activeSelf_; }
  // Kept up to date on activation and parent changes: per-frame paths ask it of every object.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  template <class T, class... A> T* AddComponent(A&&... args);
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  // Self first, then descendants depth first.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The first active object of that name in creation order; "A/B" is a path from a root.
  static GameObject* Find(const std::string& nameOrPath);
  template <class T> static T* FindObjectOfType(bool includeInactive = false);
  template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

  bool dontDestroyOnLoad() const;
  bool destroyPending() const { return destroyPending_; }
  // The template node this object was built from, for copies.
  std::shared_ptr<const Json> sourceNode;

  // Sends a named method call with one text argument to every component that registered it.
  bool SendMessage(const std::string& method, const std::string& arg = "");

  ~GameObject() override;

  // Engine internals, for building objects from files.
  void ReplaceTransform(std::unique_ptr<Transform> t);
  void AttachComponent(std::unique_ptr<Component> c, bool awake);

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  GameObject() = default;
  template <class T> static void Collect(const Transform* t, bool includeInactive, std::vector<T*>& out, bool firstOnly);
  static const std::vector<GameObject*>& AllObjects();

  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool ddol_ = false;
  bool destroyPending_ = false;
  double destroyAt_ = -1;
  uint64_t order_ = 0;
};

// Scene-wide operations.
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* c);
void DestroyImmediate(GameObject* obj);
void DontDestroyOnLoad(GameObject* obj);

// ---- templates ----

template <class T>
GameObject* GameObject::CreateWith(const std::string& name, Transform* parent) {
  GameObject* go = Create(name, nullptr);
  go->ReplaceTransform(std::make_unique<T>());
  if (parent) go->transform->SetParent(parent, false);
  return go;
}

template <class T, class... A>
T* GameObject::AddComponent(A&&... args) {
  auto c = std::make_unique<T>(std::forward<A>(args)...);
  T* raw = c.get();
  AttachComponent(std::move(c), true);
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (!c->destroyPending_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (!c->destroyPending_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
void GameObject::Collect(const Transform* t, bool includeInactive, std::vector<T*>& out, bool firstOnly) {
  GameObject* go = t->gameObject;
  if (!includeInactive && !go->activeInHierarchy()) return;
  for (auto& c : go->components_) {
    if (c->destroyPending_) continue;
    if (auto* x = dynamic_cast<T*>(c.get())) {
      out.push_back(x);
      if (firstOnly) return;
    }
  }
  for (Transform* ch : t->children()) {
    Collect<T>(ch, includeInactive, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  Collect<T>(transform, includeInactive, out, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  Collect<T>(transform, includeInactive, out, false);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform; t; t = t->parent())
    if (T* c = t->gameObject->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
  for (GameObject* go : AllObjects()) {
    if (go->destroyPending_ || (!includeInactive && !go->activeInHierarchy())) continue;
    if (T* c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (GameObject* go : AllObjects()) {
    if (go->destroyPending_ || (!includeInactive && !go->activeInHierarchy())) continue;
    for (T* c : go->GetComponents<T>()) out.push_back(c);
  }
  return out;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
