/*
 * Advances the clocks and drives everything that happens in a frame. Step is the core and the
 * other stepping calls are loops around it. Component lists, routines and delayed calls live in
 * the World singleton, while callbacks registered by engine modules and the unspent physics time
 * sit in a static here. A new component waits in the unstarted list until StartPending puts it on
 * the three update lists; RunPhase later drops it from a list whose callback it is flagged as
 * lacking.
 */
#include "engine/Engine.h"

#include <vector>

#include "engine/Log.h"
#include "engine/Messenger.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {
namespace {
struct Systems {
  // Indexed by the EnginePhase value, so the size has to grow with the enum.
  std::vector<std::function<void()>> byPhase[5];
  std::vector<std::function<void()>> onReset;
  // Game time not yet used up by fixed steps. At 1/60 s a frame, the first leaves 0.0167 and runs
  // no 0.02 s step; the second reaches 0.0333, runs one and leaves 0.0133.
  double fixedAccumulator = 0;
};
Systems& Sys() {
  static Systems s;
  return s;
}
void RunSystems(EnginePhase p) {
  for (auto& fn : Sys().byPhase[static_cast<int>(p)]) World::Guard("engine system", nullptr, fn);
}

// Application events go to every live, awake, active and enabled component.
template <class F>
void ForAllComponents(const char* what, F call) {
  auto& list = World::Get().components;
  // Components added by a handler do not get this event; the live size is tested as well in case a
  // handler shrinks the list.
  const size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    if (!c->IsAlive() || c->destroyPending() || !c->awoken() || !c->isActiveAndEnabled()) continue;
    World::Guard(what, c, [&] { call(c); });
  }
}

}  // namespace

void World::RunPhase(std::vector<Component*>& list, uint8_t lacksFlag, const char* what, void (Component::*callback)()) {
  // Components that start during the phase join the list for the next frame.
  const size_t n = list.size();
  bool lacking = false;
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    if (!c->IsAlive() || c->destroyPending_ || !c->isActiveAndEnabled()) continue;
    Guard(what, c, [&] { (c->*callback)(); });
    // Read after the call, so a flag set during the callback counts at once.
    lacking = lacking || (c->lacks_ & lacksFlag);
  }
  // Erased only after the walk, since removing inside the loop would shift the next component into
  // the current slot and skip it.
  if (lacking) std::erase_if(list, [lacksFlag](Component* c) { return c->lacks_ & lacksFlag; });
}

// Keeps unstarted sorted by order_, with startQueued_ barring a second entry while one is pending.
// During StartPending an insert at or before the cursor shifts the current component up by one, so
// the cursor moves with it: cursor 3 and an insert at 1 give cursor 4.
void World::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
  auto at = unstarted.empty() || unstarted.back()->order_ < c->order_
                ? unstarted.end()
                : std::upper_bound(unstarted.begin(), unstarted.end(), c, byOrder);
  // One older than the component starting now waits for the next frame, as it always did.
  if (startCursor != SIZE_MAX && static_cast<size_t>(at - unstarted.begin()) <= startCursor) ++startCursor;
  unstarted.insert(at, c);
}

void World::StartPending() {
  // Components made or enabled during Start start in the same phase when they come later in
  // creation order. One that may not start now is dropped: awaking or enabling it queues it
  // again.
  bool any = false;
  for (startCursor = 0; startCursor < unstarted.size(); ++startCursor) {
    Component* c = unstarted[startCursor];
    any = true;
    // Cleared before the checks, so a dropped component can be queued again. If that happens
    // within this pass it has two entries, and the started_ test skips the second one next time.
    c->startQueued_ = false;
    if (c->started_ || !c->IsAlive() || c->destroyPending_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
    // Set before Start runs, so a Start that queues its own component again cannot cause a second
    // Start.
    c->started_ = true;
    // From now on the phases call it, in creation order.
    for (auto* list : {&fixedUpdaters, &updaters, &lateUpdaters}) {
      if (list->empty() || list->back()->order_ < c->order_)
        list->push_back(c);
      else
        list->insert(std::upper_bound(list->begin(), list->end(), c,
                                      [](const Component* a, const Component* b) { return a->order_ < b->order_; }),
                     c);
    }
    // The component is already on the lists, so its first Update can follow in this same frame;
    // FixedUpdate has to wait for a later one, as this frame's fixed steps are over.
    Guard("Start", c, [c] { c->Start(); });
  }
  startCursor = SIZE_MAX;
  // Entries inserted behind the cursor still have startQueued_ set and stay for the next frame.
  if (any) std::erase_if(unstarted, [](Component* c) { return !c->startQueued_; });
}

// Callbacks of a phase run in the order they were added, and Reset does not remove them.
void Engine::AddSystem(EnginePhase phase, std::function<void()> fn) {
  Sys().byPhase[static_cast<int>(phase)].push_back(std::move(fn));
}

void Engine::AddResetHandler(std::function<void()> fn) { Sys().onReset.push_back(std::move(fn)); }

void Engine::Step(float dt) {
  World& w = World::Get();
  if (dt < 0) dt = 0;
  Time::frameCount += 1;
  Time::unscaledDeltaTime = dt;
  Time::unscaledTimeAsDouble += dt;
  Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
  Time::realtimeAsDouble += dt;
  Time::realtimeSinceStartup = static_cast<float>(Time::realtimeAsDouble);
  // The cap and the time scale affect game time only; the unscaled and realtime clocks above take
  // the full dt.
  float scaled = std::min(dt, Time::maximumDeltaTime) * Time::timeScale;
  Time::deltaTime = scaled;
  // Summed in double and then copied to float, so rounding does not pile up over a long run.
  Time::timeAsDouble += scaled;
  Time::time = static_cast<float>(Time::timeAsDouble);

  // Physics steps of 0.02 s of game time.
  auto& s = Sys();
  s.fixedAccumulator += scaled;
  // The small tolerance lets a step run when rounding leaves the sum a hair short.
  while (s.fixedAccumulator + 1e-9 >= Time::fixedDeltaTime) {
    s.fixedAccumulator -= Time::fixedDeltaTime;
    Time::fixedStepCount += 1;
    w.RunPhase(w.fixedUpdaters, Component::kLacksFixedUpdate, "FixedUpdate", &Component::FixedUpdate);
    w.ResumeWaiting(RoutineState::Wait::FixedUpdate, false);
  }

  RunSystems(EnginePhase::Input);

  w.StartPending();
  w.RunPhase(w.updaters, Component::kLacksUpdate, "Update", &Component::Update);
  w.ResumeWaiting(RoutineState::Wait::NextFrame, true);
  w.ResumeWaiting(RoutineState::Wait::Seconds, true);
  w.ResumeWaiting(RoutineState::Wait::SecondsRealtime, true);
  w.RunInvokes();
  RunSystems(EnginePhase::Tweens);
  RunSystems(EnginePhase::Animation);
  w.RunPhase(w.lateUpdaters, Component::kLacksLateUpdate, "LateUpdate", &Component::LateUpdate);
  w.DestroyDue();
  RunSystems(EnginePhase::Draw);
  w.ResumeWaiting(RoutineState::Wait::EndOfFrame, false);
  w.DestroyDue();
  w.SweepRoutines();
  RunSystems(EnginePhase::FrameEnd);
  // Left until the phases are over, so that no component list is being walked when the scene
  // changes.
  SceneManager::ProcessPendingLoad();
  PlayerPrefs::FlushIfDirty();
}

void Engine::RunFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

void Engine::Advance(float seconds, float dt) {
  // The tolerance saves a surplus frame: 0.01f is slightly less than 0.01, so 100 such frames fall
  // just short of 1 s.
  const double target = Time::timeAsDouble + seconds - 1e-6;
  // Ends the loop when game time stands still, as with a time scale of 0.
  int guard = 0;
  while (Time::timeAsDouble < target && guard++ < 10000000) Step(dt);
}

// The predicate is tested before the first frame and again after the last. There is no frame
// limit, so either game time must move or the predicate must come true.
bool Engine::AdvanceUntil(const std::function<bool()>& done, float maxSeconds, float dt) {
  const double end = Time::timeAsDouble + maxSeconds - 1e-6;
  while (true) {
    if (done()) return true;
    if (Time::timeAsDouble >= end) return false;
    Step(dt);
  }
}

void Engine::SendApplicationFocus(bool focus) {
  ForAllComponents("OnApplicationFocus", [focus](Component* c) { c->OnApplicationFocus(focus); });
}
void Engine::SendApplicationPause(bool paused) {
  ForAllComponents("OnApplicationPause", [paused](Component* c) { c->OnApplicationPause(paused); });
}
void Engine::SendApplicationQuit() {
  ForAllComponents("OnApplicationQuit", [](Component* c) { c->OnApplicationQuit(); });
  PlayerPrefs::FlushIfDirty(true);
}

void Engine::Reset() {
  World& w = World::Get();
  w.Clear(true);
  for (auto& r : w.routines) {
    // A coroutine may only be destroyed while suspended, so one that is running is just marked as
    // killed.
    r->killed = true;
    if (!r->running && r->handle) {
      r->handle.destroy();
      r->handle = nullptr;
    }
  }
  w.routines.clear();
  w.invokes.clear();
  Messenger::Cleanup();
  // Handlers run before the clocks are cleared and stay registered for the next Reset.
  for (auto& fn : Sys().onReset) fn();
  Sys().fixedAccumulator = 0;
  Time::time = 0;
  Time::timeAsDouble = 0;
  Time::deltaTime = 0;
  Time::unscaledTime = 0;
  Time::unscaledTimeAsDouble = 0;
  Time::realtimeSinceStartup = 0;
  Time::realtimeAsDouble = 0;
  Time::timeScale = 1;
  Time::frameCount = 0;
  Time::fixedStepCount = 0;
}

}  // namespace engine
