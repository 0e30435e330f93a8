#pragma once
// The engine's internal state: every object, the running sequences and the delayed calls.
// Only engine sources include this.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/GameObject.h"

namespace engine {

struct RoutineState {
  enum class Wait { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, FixedUpdate, Other };
  std::coroutine_handle<> handle;
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> ownerToken;
  Wait wait = Wait::None;
  double until = 0;
  int64_t setFrame = 0;
  std::vector<std::shared_ptr<RoutineState>> waiters;  // resumed when this one ends
  bool done = false;
  bool failed = false;  // ended by an exception
  bool running = false;
  bool killed = false;
};

struct InvokeEntry {
  Component* target;
  std::shared_ptr<LifeToken> token;
  std::string name;
  double due;
  double rate;  // < 0: once
  uint64_t seq;
  bool cancelled = false;
};

// Engine components that per-frame paths look up (the draw, the pointer's hit test, the main
// camera), kept apart so that no frame scans every object or casts.
enum class EngineKind { Camera, Renderer, Collider, Count };

class World {
 public:
  static World& Get();

  // Objects in creation order.
  std::vector<std::unique_ptr<GameObject>> objects;
  std::vector<GameObject*> objectList;
  std::vector<Component*> components;  // in creation order
  // The phases' lists: started components in creation order. A component leaves a list once
  // it turns out not to override that callback.
  std::vector<Component*> updaters, lateUpdaters, fixedUpdaters;
  // Components that may start (awoken or enabled since they were last looked at), in creation
  // order, and the place of the one starting now.
  std::vector<Component*> unstarted;
  size_t startCursor = SIZE_MAX;
  // By kind, in the order FindObjectsOfType gives: objects by creation, then their components.
  std::vector<Component*> byKind[static_cast<int>(EngineKind::Count)];
  uint64_t nextOrder = 1;
  uint64_t nextComponentOrder = 1;
  // Changes whenever a component the UI's table lists is made, attached, enabled, disabled
  // or destroyed.
  uint64_t uiVersion = 1;
  void MarkUiIndexed(Component* c) {
    c->uiIndexed_ = true;
    ++uiVersion;
  }
  void TouchUi(const Component* c) {
    if (c->uiIndexed_) ++uiVersion;
  }
  bool pendingDestroys = false;
  // Something died since the lists were last cleaned, and the live objects that lost a
  // component of their own.
  bool deadSinceCompact = false;
  std::vector<GameObject*> lostComponents;
  // Objects with a destroy asked for (now or later) and components destroyed on their own.
  std::vector<GameObject*> destroyQueue;
  std::vector<Component*> componentDestroyQueue;

  // Sequences in start order, and the one running now.
  std::vector<std::shared_ptr<RoutineState>> routines;
  RoutineState* current = nullptr;
  std::vector<InvokeEntry> invokes;
  uint64_t invokeSeq = 0;

  GameObject* NewObject(const std::string& name);
  void RegisterComponent(Component* c);
  void Awake(Component* c);
  void Enable(Component* c);
  void Disable(Component* c);
  // Calls fn inside the catch-log-continue guard; false when it threw. A template, so that
  // guarding a call allocates nothing.
  template <class F>
  static bool Guard(const char* what, const Component* c, F&& fn) {
    try {
      fn();
      return true;
    } catch (const std::exception& e) {
      LogGuarded(what, c, e.what());
    } catch (...) {
      LogGuarded(what, c, nullptr);
    }
    return false;
  }
  static void LogGuarded(const char* what, const Component* c, const char* error);

  // Start for the components that have not started and may; they join the phases' lists.
  void StartPending();
  void QueueStart(Component* c);
  // One per-frame phase over its list; components found to lack the callback leave it.
  void RunPhase(std::vector<Component*>& list, uint8_t lacksFlag, const char* what, void (Component::*callback)());

  // The live members of a kind on active objects (or on any object), in FindObjectsOfType order.
  template <class T>
  void Live(EngineKind kind, bool includeInactive, std::vector<T*>& out) const {
    out.clear();
    for (Component* c : byKind[static_cast<int>(kind)]) {
      const GameObject* go = c->gameObject;
      if (!c->IsAlive() || c->destroyPending_ || go->destroyPending_) continue;
      if (!includeInactive && !go->activeInHierarchy()) continue;
      out.push_back(static_cast<T*>(c));
    }
  }

  void StartRoutine(const std::shared_ptr<RoutineState>& s);
  void Resume(const std::shared_ptr<RoutineState>& s);
  void Finished(RoutineState* s);
  void KillRoutines(const Component* owner);
  void KillRoutine(const std::shared_ptr<RoutineState>& s);
  void ResumeWaiting(RoutineState::Wait kind, bool frameMustAdvance);
  void SweepRoutines();

  void RunInvokes();
  void RequestDestroy(GameObject* obj, float delay);
  void RequestDestroy(Component* c);
  void KeepAcrossScenes(GameObject* obj);
  void DestroyDue();
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  // Sets the cached active flags of the object's subtree after an activation or a new parent.
  static void RefreshActive(GameObject* go);
  void OnActiveChanged(GameObject* go, bool wasActive);
  void Compact();

  void Clear(bool includePersistent);
};

// A list for one call that keeps its buffer for the next call, so that a per-frame path does
// not allocate; a call made inside another gets a list of its own.
template <class T>
class ScratchList {
 public:
  explicit ScratchList(std::vector<T>& spare) : spare_(spare) { list.swap(spare_); }
  ~ScratchList() {
    list.clear();
    if (spare_.capacity() < list.capacity()) spare_.swap(list);
  }
  ScratchList(const ScratchList&) = delete;
  ScratchList& operator=(const ScratchList&) = delete;
  std::vector<T> list;

 private:
  std::vector<T>& spare_;
};

// Ticks every component of a module's list that is alive, awake, active and enabled, each
// inside the guard. It runs over a copy: a tick may add or destroy components. Objects are
// freed only between phases, so the copy may hold plain pointers.
template <class T, class F>
void TickLive(const std::vector<T*>& all, const char* what, F tick) {
  static std::vector<T*> spare;
  ScratchList<T*> snapshot(spare);
  snapshot.list.assign(all.begin(), all.end());
  for (T* c : snapshot.list) {
    if (!c->IsAlive() || !c->awoken() || !c->isActiveAndEnabled()) continue;
    World::Guard(what, c, [&] { tick(c); });
  }
}

}  // namespace engine
