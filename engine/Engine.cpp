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
  std::vector<std::function<void()>> byPhase[5];
  std::vector<std::function<void()>> onReset;
  double fixedAccumulator = 0;
};
Systems& Sys() {
  static Systems s;
  return s;
}
void RunSystems(EnginePhase p) {
  for (auto& fn : Sys().byPhase[static_cast<int>(p)]) World::Guard("engine system", nullptr, fn);
}

template <class F>
void ForEachComponent(std::vector<Component*>& list, bool needStarted, const char* what, F call) {
  // Components added during the phase wait for the next frame.
  const size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    if (!c->IsAlive() || c->destroyPending() || !c->awoken() || (needStarted && !c->started())) continue;
    if (!c->isActiveAndEnabled()) continue;
    World::Guard(what, c, [&] { call(c); });
  }
}
}  // namespace

void World::DropLacking(std::vector<Component*>& list, uint8_t flag) {
  std::erase_if(list, [flag](Component* c) { return c->IsAlive() && (c->lacks_ & flag); });
}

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
  float scaled = std::min(dt, Time::maximumDeltaTime) * Time::timeScale;
  Time::deltaTime = scaled;
  Time::timeAsDouble += scaled;
  Time::time = static_cast<float>(Time::timeAsDouble);

  // Physics steps of 0.02 s of game time.
  auto& s = Sys();
  s.fixedAccumulator += scaled;
  while (s.fixedAccumulator + 1e-9 >= Time::fixedDeltaTime) {
    s.fixedAccumulator -= Time::fixedDeltaTime;
    Time::fixedStepCount += 1;
    ForEachComponent(w.fixedUpdaters, true, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
    World::DropLacking(w.fixedUpdaters, Component::kLacksFixedUpdate);
    w.ResumeWaiting(RoutineState::Wait::FixedUpdate, false);
  }

  RunSystems(EnginePhase::Input);

  // Start: components made during Start start in the same phase.
  bool startedAny = false;
  for (size_t i = 0; i < w.unstarted.size(); ++i) {
    Component* c = w.unstarted[i];
    if (c->started_ || !c->IsAlive() || c->destroyPending_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    startedAny = true;
    World::Guard("Start", c, [c] { c->Start(); });
  }
  if (startedAny) std::erase_if(w.unstarted, [](Component* c) { return c->started_; });

  ForEachComponent(w.updaters, true, "Update", [](Component* c) { c->Update(); });
  World::DropLacking(w.updaters, Component::kLacksUpdate);
  w.ResumeWaiting(RoutineState::Wait::NextFrame, true);
  w.ResumeWaiting(RoutineState::Wait::Seconds, true);
  w.ResumeWaiting(RoutineState::Wait::SecondsRealtime, true);
  w.RunInvokes();
  RunSystems(EnginePhase::Tweens);
  RunSystems(EnginePhase::Animation);
  ForEachComponent(w.lateUpdaters, true, "LateUpdate", [](Component* c) { c->LateUpdate(); });
  World::DropLacking(w.lateUpdaters, Component::kLacksLateUpdate);
  w.DestroyDue();
  RunSystems(EnginePhase::Draw);
  w.ResumeWaiting(RoutineState::Wait::EndOfFrame, false);
  w.DestroyDue();
  w.SweepRoutines();
  RunSystems(EnginePhase::FrameEnd);
  SceneManager::ProcessPendingLoad();
  PlayerPrefs::FlushIfDirty();
}

void Engine::RunFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

void Engine::Advance(float seconds, float dt) {
  const double target = Time::timeAsDouble + seconds - 1e-6;
  int guard = 0;
  while (Time::timeAsDouble < target && guard++ < 10000000) Step(dt);
}

bool Engine::AdvanceUntil(const std::function<bool()>& done, float maxSeconds, float dt) {
  const double end = Time::timeAsDouble + maxSeconds - 1e-6;
  while (true) {
    if (done()) return true;
    if (Time::timeAsDouble >= end) return false;
    Step(dt);
  }
}

void Engine::SendApplicationFocus(bool focus) {
  ForEachComponent(World::Get().components, false, "OnApplicationFocus", [focus](Component* c) { c->OnApplicationFocus(focus); });
}
void Engine::SendApplicationPause(bool paused) {
  ForEachComponent(World::Get().components, false, "OnApplicationPause", [paused](Component* c) { c->OnApplicationPause(paused); });
}
void Engine::SendApplicationQuit() {
  ForEachComponent(World::Get().components, false, "OnApplicationQuit", [](Component* c) { c->OnApplicationQuit(); });
  PlayerPrefs::FlushIfDirty(true);
}

void Engine::Reset() {
  World& w = World::Get();
  w.Clear(true);
  for (auto& r : w.routines) {
    r->killed = true;
    if (!r->running && r->handle) {
      r->handle.destroy();
      r->handle = nullptr;
    }
  }
  w.routines.clear();
  w.invokes.clear();
  Messenger::Cleanup();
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
