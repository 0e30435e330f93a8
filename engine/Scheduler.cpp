// Timed sequences and delayed calls.
#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {
namespace {
constexpr double kTimeEpsilon = 1e-6;  // a wait counts as reached within a microsecond

// The current sequence is set only while World::Resume runs one, so an await from any other
// coroutine ends here with an exception naming the awaited thing.
RoutineState* Current(const char* what) {
  RoutineState* s = World::Get().current;
  if (!s) throw std::logic_error(std::string(what) + " awaited outside a timed sequence");
  return s;
}
// Thrown into a parent whose nested sequence failed; the child has logged it already.
struct NestedSequenceFailed {};

// Only notes what the running sequence waits for; ResumeWaiting compares it later. The frame is
// noted so that a wait begun in this frame can be kept from ending in it.
void SetWait(RoutineState::Wait w, double until, const char* what) {
  RoutineState* s = Current(what);
  s->wait = w;
  s->until = until;
  s->setFrame = Time::frameCount;
}
}  // namespace

// ---------------------------------------------------------------- Routine

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    // A Routine owns its coroutine frame only until release() hands it to a RoutineState, so
    // whatever is still held here was never started.
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}
Routine::~Routine() {
  if (h_) h_.destroy();  // never started
}

void Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  // Returning leaves the coroutine suspended at its end with the frame still allocated;
  // SweepRoutines destroys it later, once nothing is running in it.
  if (RoutineState* s = h.promise().state) World::Get().Finished(s);
}

void Routine::promise_type::unhandled_exception() {
  // Set so that a parent awaiting this sequence throws in await_resume. If A awaits B and B awaits
  // C, an exception in C is logged once, for C; B and A fail through NestedSequenceFailed, which
  // is swallowed below.
  if (state) state->failed = true;
  std::string where = "engine";
  // The owner may have been destroyed while its sequence waited, so it is read only while its life
  // token says alive.
  if (state && state->owner && state->ownerToken && state->ownerToken->alive)
    where = state->owner->TypeName() + " on " + state->owner->transform->Path();
  try {
    throw;
  } catch (const NestedSequenceFailed&) {
  } catch (const std::exception& e) {
    Log::Error("Exception in timed sequence of " + where + ": " + e.what());
  } catch (...) {
    Log::Error("Unknown exception in timed sequence of " + where);
  }
}

bool Routine::await_suspend(std::coroutine_handle<> /*parent*/) {
  World& w = World::Get();
  RoutineState* parent = Current("A nested sequence");
  auto child = std::make_shared<RoutineState>();
  // Kept beside the state's entry in the world's list, since await_resume still reads the failed
  // flag after the child has ended and may have been swept.
  child_ = child;
  Handle h = release();
  h.promise().state = child.get();
  child->handle = h;
  child->owner = parent->owner;
  child->ownerToken = parent->ownerToken;
  // Find the parent's shared state to register it as a waiter.
  std::shared_ptr<RoutineState> parentShared;
  for (auto& r : w.routines)
    if (r.get() == parent) parentShared = r;
  // Other matches none of the timed or frame waits, so only the child's end wakes the parent. The
  // parent is registered as a waiter after the child's first run, because a child that ends at
  // once must not resume a parent that is still on its way into suspension.
  parent->wait = RoutineState::Wait::Other;
  parent->setFrame = Time::frameCount;
  w.routines.push_back(child);
  w.Resume(child);
  // Staying suspended hands control back to the Resume that runs the parent, which then destroys
  // the killed frame.
  if (parent->killed) return true;  // its owner went while the child ran
  if (child->done) {
    parent->wait = RoutineState::Wait::None;
    return false;  // ended at once: carry on without suspending
  }
  child->waiters.push_back(parentShared);
  return true;
}

void Routine::await_resume() const {
  if (child_ && child_->failed) throw NestedSequenceFailed{};
}

// ---------------------------------------------------------------- Coroutine

bool Coroutine::IsRunning() const { return s_ && !s_->done && !s_->killed; }
// Awaiting an empty, finished or stopped coroutine goes straight on without suspending.
bool Coroutine::await_ready() const noexcept { return !IsRunning(); }
bool Coroutine::await_suspend(std::coroutine_handle<>) const {
  World& w = World::Get();
  RoutineState* me = Current("A coroutine");
  for (auto& r : w.routines)
    if (r.get() == me) {
      s_->waiters.push_back(r);
      break;
    }
  me->wait = RoutineState::Wait::Other;
  me->setFrame = Time::frameCount;
  return true;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<>) const {
  SetWait(RoutineState::Wait::Seconds, Time::timeAsDouble + seconds, "WaitForSeconds");
}
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<>) const {
  SetWait(RoutineState::Wait::SecondsRealtime, Time::unscaledTimeAsDouble + seconds, "WaitForSecondsRealtime");
}
void NextFrame::await_suspend(std::coroutine_handle<>) const { SetWait(RoutineState::Wait::NextFrame, 0, "NextFrame"); }
void EndOfFrame::await_suspend(std::coroutine_handle<>) const { SetWait(RoutineState::Wait::EndOfFrame, 0, "EndOfFrame"); }
void WaitForFixedUpdate::await_suspend(std::coroutine_handle<>) const {
  SetWait(RoutineState::Wait::FixedUpdate, 0, "WaitForFixedUpdate");
}

// ---------------------------------------------------------------- Component API

Coroutine Component::StartCoroutine(Routine routine) {
  if (!routine.valid()) return {};
  // The routine has not been released here, so its destructor frees the unstarted frame.
  if (!IsAlive() || !gameObject->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the game object '" + gameObject->name + "' is inactive");
    return {};
  }
  auto s = std::make_shared<RoutineState>();
  auto h = routine.release();
  // The state must be attached before the first resume, because the end of the coroutine and its
  // exception handler both reach it through the promise. The sequence may already be over when
  // StartRoutine returns.
  h.promise().state = s.get();
  s->handle = h;
  s->owner = this;
  s->ownerToken = lifeToken();
  World::Get().StartRoutine(s);
  return Coroutine(s);
}

void Component::StopCoroutine(const Coroutine& c) {
  if (c.state() && c.state()->owner == this) World::Get().KillRoutine(c.state());
}
void Component::StopAllCoroutines() { World::Get().KillRoutines(this); }

void Component::Invoke(const std::string& name, float delay) {
  if (!HasMethod(name)) {
    Log::Error("Invoke: " + TypeName() + " has no method \"" + name + "\"");
    return;
  }
  auto& w = World::Get();
  // A rate of -1 marks a single call. InvokeRepeating raises its rate to at least 0.001 seconds,
  // so a repeating entry is never taken for one. A negative delay counts as 0.
  w.invokes.push_back({this, lifeToken(), name, Time::timeAsDouble + std::max(0.0f, delay), -1, w.invokeSeq++});
}
void Component::InvokeRepeating(const std::string& name, float delay, float rate) {
  if (!HasMethod(name)) {
    Log::Error("InvokeRepeating: " + TypeName() + " has no method \"" + name + "\"");
    return;
  }
  auto& w = World::Get();
  w.invokes.push_back(
      {this, lifeToken(), name, Time::timeAsDouble + std::max(0.0f, delay), std::max(1e-3, double(rate)), w.invokeSeq++});
}
bool Component::IsInvoking(const std::string& name) const {
  for (auto& e : World::Get().invokes)
    if (e.target == this && !e.cancelled && e.token->alive && e.name == name) return true;
  return false;
}
bool Component::IsInvoking() const {
  for (auto& e : World::Get().invokes)
    if (e.target == this && !e.cancelled && e.token->alive) return true;
  return false;
}
void Component::CancelInvoke(const std::string& name) {
  // Entries are marked, not erased, because this may be called from a method that RunInvokes is
  // calling; RunInvokes erases them at its end.
  for (auto& e : World::Get().invokes)
    if (e.target == this && e.name == name) e.cancelled = true;
}
void Component::CancelInvoke() {
  for (auto& e : World::Get().invokes)
    if (e.target == this) e.cancelled = true;
}

// ---------------------------------------------------------------- World: sequences

void World::StartRoutine(const std::shared_ptr<RoutineState>& s) {
  routines.push_back(s);
  Resume(s);  // runs at once up to its first wait
}

void World::Resume(const std::shared_ptr<RoutineState>& s) {
  if (s->done || s->killed || s->running) return;
  // Resumes nest: a parent starts a child, or an ending sequence wakes its waiters. The previous
  // current is restored so that the outer sequence's next await is noted on its own state.
  RoutineState* prev = current;
  current = s.get();
  s->running = true;
  // Cleared before the resume, not after, or the wait that the body sets would be lost.
  s->wait = RoutineState::Wait::None;
  auto keep = s;  // the frame may drop the last other reference
  s->handle.resume();
  s->running = false;
  current = prev;
  // A sequence stopped from within its own run cannot have its frame destroyed under it.
  // KillRoutine only marks it, and the frame goes here, once control has left it.
  if (s->killed && s->handle) {
    s->handle.destroy();
    s->handle = nullptr;
  }
}

void World::Finished(RoutineState* s) {
  s->done = true;
  // Moved out first, as resumed waiters run arbitrary code. The check for Other skips a waiter
  // that has meanwhile been given a different wait.
  auto waiters = std::move(s->waiters);
  s->waiters.clear();
  for (auto& w : waiters)
    if (w && !w->done && !w->killed && w->wait == RoutineState::Wait::Other) Resume(w);
}

void World::KillRoutine(const std::shared_ptr<RoutineState>& s) {
  if (s->done || s->killed) return;
  s->killed = true;
  auto waiters = std::move(s->waiters);
  if (!s->running && s->handle) {
    s->handle.destroy();
    s->handle = nullptr;
  }
  // A sequence waiting on this one goes on, as it would after a normal end.
  for (auto& w : waiters)
    if (w && !w->done && !w->killed && w->wait == RoutineState::Wait::Other) Resume(w);
}

void World::KillRoutines(const Component* owner) {
  std::vector<std::shared_ptr<RoutineState>> mine;
  for (auto& r : routines)
    if (r->owner == owner && !r->done && !r->killed) mine.push_back(r);
  // Mark all first so that none of them is resumed as a waiter of another.
  for (auto& r : mine) r->killed = true;
  for (auto& r : mine) {
    // A sequence of another owner waiting on one of these goes on in the next frame's
    // sequence phase, not in the middle of a destroy or a deactivation.
    for (auto& w : r->waiters)
      if (w && !w->done && !w->killed && w->wait == RoutineState::Wait::Other) {
        w->wait = RoutineState::Wait::NextFrame;
        w->setFrame = Time::frameCount;
      }
    r->waiters.clear();
    if (!r->running && r->handle) {
      r->handle.destroy();
      r->handle = nullptr;
    }
  }
}

void World::ResumeWaiting(RoutineState::Wait kind, bool frameMustAdvance) {
  // Only sequences that were waiting when the phase began; those that wait again wait on.
  std::vector<std::shared_ptr<RoutineState>> due;
  for (auto& r : routines) {
    if (r->done || r->killed || r->running || r->wait != kind) continue;
    // With this flag, a wait begun in frame 10 is first due in frame 11.
    if (frameMustAdvance && r->setFrame >= Time::frameCount) continue;
    // A wait until 2.5 is reached at 2.4999995, since adding the epsilon passes 2.5; this keeps
    // rounding in the summed time from costing an extra frame.
    if (kind == RoutineState::Wait::Seconds && Time::timeAsDouble + kTimeEpsilon < r->until) continue;
    if (kind == RoutineState::Wait::SecondsRealtime && Time::unscaledTimeAsDouble + kTimeEpsilon < r->until) continue;
    due.push_back(r);
  }
  for (auto& r : due) {
    if (!r->ownerToken->alive) {
      KillRoutine(r);
      continue;
    }
    // An earlier sequence in this batch may have changed this one's wait; Resume itself passes
    // over those that are done, killed or running.
    if (r->wait == kind) Resume(r);
  }
}

void World::SweepRoutines() {
  // Frames of finished sequences are freed here. A killed one that is still running keeps its
  // entry until its Resume has destroyed the frame.
  for (auto& r : routines)
    if ((r->done || r->killed) && !r->running && r->handle) {
      r->handle.destroy();
      r->handle = nullptr;
    }
  std::erase_if(routines, [](const std::shared_ptr<RoutineState>& r) { return !r->handle && !r->running; });
}

// ---------------------------------------------------------------- World: delayed calls

void World::RunInvokes() {
  const double now = Time::timeAsDouble + kTimeEpsilon;
  std::vector<std::pair<double, uint64_t>> due;
  for (auto& e : invokes)
    if (!e.cancelled && e.due <= now) due.emplace_back(e.due, e.seq);
  // Ordered by due time, then by sequence number, so calls due at the same moment run in the order
  // they were asked for.
  std::sort(due.begin(), due.end());
  for (auto& [when, seq] : due) {
    // Look the entry up again: an earlier call may have cancelled it or added others.
    auto it = std::find_if(invokes.begin(), invokes.end(), [s = seq](const InvokeEntry& e) { return e.seq == s; });
    if (it == invokes.end() || it->cancelled || !it->token->alive) continue;
    // Updated before the call, so a method called once can Invoke itself again and IsInvoking no
    // longer counts the old entry. A repeating call due at 1.0 with rate 0.5, first seen at 2.2,
    // runs once and becomes due at 1.5, so it runs again next frame.
    if (it->rate < 0) it->cancelled = true;
    else
      it->due += it->rate;  // once a frame at the most; calls missed in a long frame follow in the next ones
    // Target and name are copied out because the method may add entries, which can move the
    // vector's storage and leave the iterator invalid.
    Component* t = it->target;
    std::string name = it->name;
    if (t->destroyPending_) continue;
    Guard(name.c_str(), t, [&] {
      if (!t->CallMethod(name)) Log::Error("Invoke: " + t->TypeName() + " has no method \"" + name + "\"");
    });
  }
  std::erase_if(invokes, [](const InvokeEntry& e) { return e.cancelled || !e.token->alive; });
}

}  // namespace engine
