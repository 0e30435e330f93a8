/*
 * Plays the states of a JSON controller on an object and its children. Each tick first looks for a
 * transition, then Advance moves the time on and sends the events it passes, and ApplyPose writes
 * the curve values. Parse checks the state names a controller refers to, so the player can look
 * them up without failing. States are entered through Enter, which raises generation_; FireEvents
 * compares that number to notice that a receiver has changed the state under it.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/UI.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {
namespace {
// Frame times are floats summed in doubles: a time within this of a mark has reached it.
constexpr double kEps = 1e-6;
// Bounds the state ends passed in one Advance. Two zero-length states that lead to each other
// would otherwise go round for ever; at the limit the time left over is dropped.
constexpr int kMaxStepsPerFrame = 64;

// Raw pointers, kept valid by the constructor adding each animator and the destructor removing it.
std::vector<Animator*>& All() {
  static std::vector<Animator*> all;
  return all;
}
std::function<void(GameObject&, float)>& AlphaHandler() {
  static std::function<void(GameObject&, float)> h;
  return h;
}

void TickAll() {
  TickLive(All(), "Animator", [](Animator* a) { a->Tick(a->useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); });
}

// The constructor of the global below runs during static initialisation, so the tick and the
// ".json" loader are registered without a call from elsewhere.
struct AnimatorInit {
  AnimatorInit() {
    Engine::AddSystem(EnginePhase::Animation, TickAll);
    Resources::RegisterKind(typeid(AnimatorController), {".json"},
                            [](const std::string& file, const std::string& path) -> std::shared_ptr<Asset> {
                              auto text = FileSystem::ReadFile(file);
                              if (!text) return nullptr;
                              return AnimatorController::Parse(*text, path);
                            });
  }
} g_animatorInit;

// A value of the wrong type counts as absent and gives the fallback, where a plain get would
// throw.
float Number(const Json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return (it != j.end() && it->is_number()) ? it->get<float>() : fallback;
}
std::string TextOf(const Json& j, const char* key) {
  auto it = j.find(key);
  return (it != j.end() && it->is_string()) ? it->get<std::string>() : std::string();
}
}  // namespace

// ---------------------------------------------------------------- AnimatorController

const AnimatorController::State* AnimatorController::Find(const std::string& name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

// Any fault in the states or transitions logs a reason and gives null for the whole controller; a
// malformed curve is dropped alone.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text, const std::string& where) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<AnimatorController> {
    Log::Error("Animator controller " + where + ": " + why);
    return nullptr;
  };
  // The last argument turns exceptions off, so bad text comes back as a discarded value.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  auto c = std::make_shared<AnimatorController>();
  auto states = j.find("states");
  if (states == j.end() || !states->is_array() || states->empty()) return fail("no states");
  for (auto& sj : *states) {
    if (!sj.is_object()) return fail("a state is not an object");
    State s;
    s.name = TextOf(sj, "name");
    if (s.name.empty()) return fail("a state has no name");
    // Lookups by name return the first match, so a second state of the same name could not be
    // reached.
    if (c->Find(s.name)) return fail("state \"" + s.name + "\" appears twice");
    s.duration = std::max(0.0f, Number(sj, "duration", 1));
    s.loop = sj.value("loop", false);
    s.speed = std::max(0.0f, Number(sj, "speed", 1));
    s.next = TextOf(sj, "next");
    s.rest = sj.value("rest", false);
    if (auto ev = sj.find("events"); ev != sj.end() && ev->is_array()) {
      for (auto& ej : *ev) {
        Event e;
        e.method = ej.is_object() ? TextOf(ej, "method") : std::string();
        if (e.method.empty()) return fail("an event of \"" + s.name + "\" names no method");
        e.arg = TextOf(ej, "arg");
        auto t = ej.find("time");
        // An event without a numeric time belongs to the end of the state. Other times are clamped
        // into it, so time 3 in a state of 2 s fires at 2 and is not lost.
        e.atEnd = t == ej.end() || !t->is_number();
        e.time = e.atEnd ? s.duration : std::clamp(t->get<float>(), 0.0f, s.duration);
        s.events.push_back(std::move(e));
      }
      // FireEvents walks the list in order; a stable sort keeps events of equal time in the order
      // of the file.
      std::stable_sort(s.events.begin(), s.events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    }
    if (auto cv = sj.find("curves"); cv != sj.end()) {
      auto add = [&](const Json& one) {
        CurveTarget t;
        t.path = TextOf(one, "path");
        t.curves = PoseCurves::Parse(one, "Animator controller " + where + " state " + s.name);
        if (!t.curves.empty()) s.curves.push_back(std::move(t));
      };
      // A state may give one curve object or a list of them.
      if (cv->is_array())
        for (auto& one : *cv) add(one);
      else
        add(*cv);
    }
    c->states.push_back(std::move(s));
  }
  // Checked once all states are read, since a state may go on to one that stands later in the
  // file.
  for (auto& s : c->states)
    if (!s.next.empty() && !c->Find(s.next)) return fail("state \"" + s.name + "\" goes on to unknown \"" + s.next + "\"");
  c->defaultState = TextOf(j, "defaultState");
  if (c->defaultState.empty()) c->defaultState = c->states.front().name;
  if (!c->Find(c->defaultState)) return fail("unknown default state \"" + c->defaultState + "\"");
  if (auto b = j.find("bools"); b != j.end() && b->is_object())
    for (auto& [k, v] : b->items())
      if (v.is_boolean()) c->boolDefaults[k] = v.get<bool>();
  if (auto tr = j.find("transitions"); tr != j.end() && tr->is_array()) {
    for (auto& tj : *tr) {
      if (!tj.is_object()) return fail("a transition is not an object");
      Transition t;
      t.from = TextOf(tj, "from");
      if (t.from.empty()) t.from = "Any";
      t.to = TextOf(tj, "to");
      t.duration = std::max(0.0f, Number(tj, "duration", 0));
      if (!c->Find(t.to)) return fail("a transition goes to unknown \"" + t.to + "\"");
      if (t.from != "Any" && !c->Find(t.from)) return fail("a transition comes from unknown \"" + t.from + "\"");
      // A transition may name both a trigger and a bool; it then needs both.
      if (auto tg = TextOf(tj, "trigger"); !tg.empty()) t.conditions.push_back({true, tg, true});
      if (auto bn = TextOf(tj, "bool"); !bn.empty()) t.conditions.push_back({false, bn, tj.value("value", true)});
      // A transition needs a condition: one without would fire on every frame.
      if (t.conditions.empty()) return fail("the transition to \"" + t.to + "\" has no trigger or bool");
      c->transitions.push_back(std::move(t));
    }
  }
  return c;
}

// ---------------------------------------------------------------- Animator

Animator::Animator() { All().push_back(this); }
Animator::~Animator() { std::erase(All(), this); }

void Animator::SetAlphaHandler(std::function<void(GameObject&, float)> handler) { AlphaHandler() = std::move(handler); }

void Animator::Deserialize(const Json& j) {
  speed = Number(j, "speed", speed);
  useUnscaledTime = j.value("unscaledTime", useUnscaledTime);
  if (auto path = TextOf(j, "controller"); !path.empty()) SetController(Resources::Load<AnimatorController>(path));
}

// Bools set earlier win over the controller's defaults, so SetBool may come before the controller.
// A null controller leaves state_ at -1, which makes Tick do nothing.
void Animator::SetController(std::shared_ptr<AnimatorController> c) {
  controller_ = std::move(c);
  state_ = -1;
  transitionLeft_ = 0;
  if (!controller_) return;
  for (auto& [k, v] : controller_->boolDefaults)
    if (!bools_.count(k)) bools_[k] = v;
  Enter(IndexOf(controller_->defaultState), 0, true);
}

// An animator switched back on starts its default state from the beginning; its bools and waiting
// triggers are kept.
void Animator::OnEnable() {
  if (wasDisabled_ && controller_) {
    transitionLeft_ = 0;
    Enter(IndexOf(controller_->defaultState), 0, true);
  }
  wasDisabled_ = false;
}
void Animator::OnDisable() { wasDisabled_ = true; }

int Animator::IndexOf(const std::string& name) const {
  if (!controller_) return -1;
  for (size_t i = 0; i < controller_->states.size(); ++i)
    if (controller_->states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Restarts all the clocks of a state. fresh says that the events at time 0 are still to be sent.
// transitionLeft_ is not touched, so callers set it themselves. A state marked rest first puts
// back the values that curves had changed.
void Animator::Enter(int state, double time, bool fresh) {
  if (state >= 0 && controller_->states[static_cast<size_t>(state)].rest) RestorePose();
  state_ = state;
  time_ = time;
  overflow_ = 0;
  loops_ = 0;
  fresh_ = fresh;
  ended_ = false;
  ++generation_;
}

void Animator::Play(const std::string& state, float normalizedTime) {
  if (!controller_) return;
  int n = IndexOf(state);
  if (n < 0) {
    Log::Warning("Animator.Play: no state \"" + state + "\" on " + transform->Path());
    return;
  }
  // NaN stands for no given time: the state already playing goes on undisturbed, another one
  // starts at 0.
  if (std::isnan(normalizedTime)) {
    if (n == state_) return;
    normalizedTime = 0;
  }
  const auto& s = controller_->states[static_cast<size_t>(n)];
  double t = std::clamp(static_cast<double>(normalizedTime), 0.0, 1.0) * s.duration;
  transitionLeft_ = 0;
  // Starting part-way skips what lies behind: at 0.5 of a 2 s state the time is 1, and events at
  // 0.4 or at 1 are not sent.
  Enter(n, t, t <= kEps);
}

void Animator::CrossFade(const std::string& state, float seconds) {
  if (!controller_) return;
  int n = IndexOf(state);
  if (n < 0) {
    Log::Warning("Animator.CrossFade: no state \"" + state + "\" on " + transform->Path());
    return;
  }
  // Unlike Play with a time, this does not restart the current state.
  if (n == state_) return;
  Enter(n, 0, true);
  // Set after Enter, and only counted down in Tick: ApplyPose does not blend the old pose with the
  // new.
  transitionLeft_ = std::max(0.0f, seconds);
}

// A trigger stays set, through state changes too, until a transition uses it or ResetTrigger
// removes it.
void Animator::SetTrigger(const std::string& name) { triggers_[name] = true; }
void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }
bool Animator::IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }
bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  return state_ >= 0 ? controller_->states[static_cast<size_t>(state_)].name : none;
}

// Counts whole loops and the time since the end: with a duration of 2, three loops and 0.5 s give
// 3.25, and a state that ended 1 s ago gives 1.5. A zero-length state jumps from 0 to 1.
float Animator::normalizedTime() const {
  if (state_ < 0) return 0;
  double d = controller_->states[static_cast<size_t>(state_)].duration;
  if (d <= 0) return ended_ ? 1.0f : 0.0f;
  return static_cast<float>((loops_ * d + time_ + overflow_) / d);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  AnimatorStateInfo info;
  if (state_ < 0) return info;
  const auto& s = controller_->states[static_cast<size_t>(state_)];
  info.name = s.name;
  info.normalizedTime = normalizedTime();
  info.length = s.duration;
  info.loop = s.loop;
  return info;
}

// Transitions come before the time step, so a trigger set since the last tick takes effect now and
// the new state receives this frame's time.
void Animator::Tick(float dt) {
  if (!controller_ || state_ < 0) return;
  if (transitionLeft_ > 0) transitionLeft_ = std::max(0.0f, transitionLeft_ - dt);
  EvaluateTransitions();
  if (state_ < 0) return;
  Advance(static_cast<double>(dt) * std::max(0.0f, speed) * controller_->states[static_cast<size_t>(state_)].speed);
  ApplyPose();
}

// Takes at most one change of state a tick, the first in file order within each pass.
void Animator::EvaluateTransitions() {
  auto c = controller_;
  const std::string current = currentStateName();
  // Transitions from any state are looked at first, then the current state's own.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& t : c->transitions) {
      if ((pass == 0) != (t.from == "Any")) continue;
      if (pass == 1 && t.from != current) continue;
      bool ok = true;
      for (auto& cond : t.conditions) {
        if (cond.isTrigger) ok = ok && IsTriggerSet(cond.name);
        else ok = ok && GetBool(cond.name) == cond.value;
      }
      if (!ok) continue;
      // Triggers are used up only when every condition holds; until then they wait.
      for (auto& cond : t.conditions)
        if (cond.isTrigger) triggers_.erase(cond.name);
      // A transition into the current state has used its triggers by now, but does not restart it,
      // and the search goes on.
      if (t.to == current) continue;
      Enter(IndexOf(t.to), 0, true);
      transitionLeft_ = t.duration;
      return;
    }
  }
}

// Sends the events after from, up to and including to; from itself counts only with includeFrom. A
// step from 0.3 to 0.5 sends an event at 0.5, and the next step, starting there, does not repeat
// it. False tells the caller to stop: the animator is gone, or its state or controller has
// changed.
bool Animator::FireEvents(double from, double to, bool includeFrom) {
  auto c = controller_;  // an event may swap the controller
  const auto& s = c->states[static_cast<size_t>(state_)];
  const uint64_t gen = generation_;
  Ref<Animator> self(this);
  for (auto& e : s.events) {
    bool reachedTo = to + kEps >= e.time;
    bool reachedFrom = from + kEps >= e.time;
    if (!reachedTo || (reachedFrom && !includeFrom)) continue;
    GameObject* go = gameObject;
    bool received = go->SendMessage(e.method, e.arg);
    // Tested before any member is read, because the receiver may have destroyed this object.
    if (!self) return false;
    if (!received)
      Log::Warning("Animator event \"" + e.method + "\" of state \"" + s.name + "\" has no receiver on " + transform->Path());
    if (generation_ != gen || controller_ != c) return false;
  }
  return true;
}

// Moves through as many states or loops as dt covers. In a looping state of 1 s at 0.9, a dt of
// 0.3 sends the events up to 1, counts a loop, sends those at 0 and stops at 0.2.
void Animator::Advance(double dt) {
  Ref<Animator> self(this);
  for (int step = 0; step < kMaxStepsPerFrame && self && state_ >= 0; ++step) {
    auto c = controller_;
    const auto& s = c->states[static_cast<size_t>(state_)];
    if (fresh_) {
      // Cleared before sending, so a receiver that plays a state anew can set it again.
      fresh_ = false;
      if (!FireEvents(0, 0, true)) return;
    }
    if (ended_) {
      // An ended state keeps counting, which lets normalizedTime() rise past 1.
      overflow_ += dt;
      return;
    }
    const double end = s.duration;
    const double target = time_ + dt;
    if (target + kEps < end) {
      double from = time_;
      // Stored before the events go out: a receiver reads the new time, and if it calls Play, its
      // choice is not overwritten.
      time_ = target;
      FireEvents(from, target, false);
      return;
    }
    const double rest = std::max(0.0, target - end);
    const double from = time_;
    time_ = end;
    if (!FireEvents(from, end, false)) return;
    // A zero-length loop would never use up dt, so it is treated like a state that does not loop.
    if (s.loop && end > 0) {
      time_ = 0;
      ++loops_;
      fresh_ = true;
      dt = rest;
      continue;
    }
    if (!s.next.empty()) {
      // The state's last pose stays when the next state moves nothing.
      ApplyPose();
      Enter(IndexOf(s.next), 0, true);
      dt = rest;  // the next state starts where this one ended, not at the next frame
      continue;
    }
    ended_ = true;
    overflow_ = rest;
    return;
  }
}

namespace {
// Second half of the key under which rest_ keeps a value; the first half is the child's path.
enum Prop { kPosition, kScale, kRotation, kAlpha };

// The alpha an "alpha" curve drives: the canvas group, else the graphic, else the sprite.
float* AlphaOf(GameObject& go) {
  if (auto* g = go.GetComponent<CanvasGroup>()) return &g->alpha;
  if (auto* gr = go.GetComponent<Graphic>()) return &gr->color.a;
  if (auto* sr = go.GetComponent<SpriteRenderer>()) return &sr->color.a;
  return nullptr;
}
}  // namespace

// Keeps the value a property had before a curve first wrote it. Later calls find the key and leave
// it, so an animated value does not replace the original. Alpha is stored in x.
void Animator::Capture(const std::string& path, Transform* tr, int prop) {
  auto key = std::make_pair(path, prop);
  if (rest_.count(key)) return;
  Vector3 v;
  switch (prop) {
    case kPosition: v = tr->localPosition(); break;
    case kScale: v = tr->localScale(); break;
    case kRotation: v = tr->localEulerAngles(); break;
    default: {
      float* a = AlphaOf(*tr->gameObject);
      if (!a || AlphaHandler()) return;  // a handler's alpha cannot be read back
      v.x = *a;
    }
  }
  rest_[key] = v;
}

void Animator::RestorePose() {
  // Emptied before the values go back, so the next curve to write a property captures it afresh.
  auto rest = std::move(rest_);
  rest_.clear();
  for (auto& [key, v] : rest) {
    Transform* tr = key.first.empty() ? transform : transform->Find(key.first);
    // A child that no longer exists under that path is skipped.
    if (!tr) continue;
    switch (key.second) {
      case kPosition: tr->SetLocalPosition(v); break;
      case kScale: tr->SetLocalScale(v); break;
      case kRotation: tr->SetLocalEulerAngles(v); break;
      default:
        if (float* a = AlphaOf(*tr->gameObject)) *a = v.x;
    }
  }
}

// Writes the pose for the current time. A state without curves changes nothing, so what the
// previous state left stays in place.
void Animator::ApplyPose() {
  if (state_ < 0) return;
  const auto& s = controller_->states[static_cast<size_t>(state_)];
  if (s.curves.empty()) return;
  // An ended state is held at its last instant.
  const float t = static_cast<float>(ended_ ? s.duration : time_);
  for (auto& target : s.curves) {
    Transform* tr = target.path.empty() ? transform : transform->Find(target.path);
    if (!tr) continue;
    const PoseCurves& p = target.curves;
    if (p.position) {
      Capture(target.path, tr, kPosition);
      Vector3 v = p.position->Evaluate(t);
      if (auto* rt = dynamic_cast<RectTransform*>(tr); rt && p.position->dims < 3) {
        rt->SetAnchoredPosition({v.x, v.y});  // UI positions count from the anchors
      } else {
        // A position of one or two values keeps the object's own depth.
        if (p.position->dims < 3) v.z = tr->localPosition().z;
        tr->SetLocalPosition(v);
      }
    }
    if (p.scale) {
      Capture(target.path, tr, kScale);
      tr->SetLocalScale(p.scale->Evaluate(t));
    }
    if (p.rotation) {
      Capture(target.path, tr, kRotation);
      // The curve turns the object about z; the other two angles are read back and kept.
      Vector3 e = tr->localEulerAngles();
      e.z = p.rotation->Evaluate(t).x;
      tr->SetLocalEulerAngles(e);
    }
    if (p.alpha) {
      Capture(target.path, tr, kAlpha);
      float a = p.alpha->Evaluate(t).x;
      // An installed handler takes over entirely: the component's own alpha is then not written.
      if (AlphaHandler()) AlphaHandler()(*tr->gameObject, a);
      else if (float* at = AlphaOf(*tr->gameObject)) *at = a;
    }
  }
}

}  // namespace engine
