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

class World {
 public:
  static World& Get();

  // Objects in creation order.
  std::vector<std::unique_ptr<GameObject>> objects;
  std::vector<GameObject*> objectList;
  std::vector<Component*> components;  // in creation order, for the phases
  uint64_t nextOrder = 1;
  bool pendingDestroys = false;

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
  // Calls fn inside the catch-log-continue guard; false when it threw.
  static bool Guard(const char* what, const Component* c, const std::function<void()>& fn);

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
  void DestroyDue(bool all);
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void OnActiveChanged(GameObject* go, bool wasActive);
  void Compact();

  void Clear(bool includePersistent);
};

// Ticks every component of a module's list that is alive, awake, active and enabled, each
// inside the guard. It runs over a copy: a tick may add or destroy components.
template <class T, class F>
void TickLive(const std::vector<T*>& all, const char* what, F tick) {
  std::vector<Ref<T>> snapshot(all.begin(), all.end());
  for (auto& r : snapshot) {
    T* c = r.get();
    if (!c || !c->awoken() || !c->isActiveAndEnabled()) continue;
    World::Guard(what, c, [&] { tick(c); });
  }
}

}  // namespace engine
