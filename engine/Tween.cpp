#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {
namespace detail {

namespace {
// Frame times summed in double still miss 0.2 s by a hair; closer than this counts as there.
constexpr double kEps = 1e-6;
constexpr double kInf = std::numeric_limits<double>::infinity();
}  // namespace

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // ---- settings ----
  Object* target = nullptr;
  std::shared_ptr<LifeToken> token;
  float delay = 0;
  float duration = 0;  // one loop; for speed-based tweens the speed until the start
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  EaseFunction customEase;
  bool relative = false;
  bool speedBased = false;
  std::function<void()> onStart, onUpdate, onComplete;

  // ---- state ----
  int createdFrame = 0;
  bool nested = false;   // a member of a sequence, driven by it
  bool started = false;  // start values taken, OnStart fired
  bool complete = false;
  bool killed = false;
  bool paused = false;
  double elapsed = 0;  // top level: game time since the first update
  double lastPos = -1;  // where Goto last showed the tween
  int lastLoop = 0;
  double lastT = 0;

  void SetTarget(Object* t) {
    target = t;
    token = t ? t->lifeToken() : nullptr;
  }
  bool OwnTargetAlive() const { return !token || token->alive; }
  virtual bool TargetsAlive() const { return OwnTargetAlive(); }
  virtual double LoopDuration() { return duration; }
  double FullDuration() {
    if (loops < 0) return kInf;
    return delay + LoopDuration() * std::max(1, loops);
  }
  bool Active() const { return !complete && !killed; }

  float EaseAt(float n) const {
    if (customEase) {
      if (n <= 0) return 0;
      if (n >= 1) return 1;
      return customEase(n);
    }
    return EaseValue(ease, n);
  }
  // Loop-normalised progress, backwards on the odd loops of a yoyo.
  float Progress(int loop, double t) {
    double d = LoopDuration();
    float n = d > 0 ? static_cast<float>(t / d) : 1.0f;
    if (loopType == LoopType::Yoyo && loop % 2 == 1) n = 1 - n;
    return n;
  }

  void Fire(const std::function<void()>& fn) {
    if (!fn) return;
    const Component* where = dynamic_cast<const Component*>(OwnTargetAlive() ? target : nullptr);
    World::Guard("tween callback", where, fn);
  }

  // Takes the start values. Speed-based tweens fix their duration here.
  virtual void Startup() {}
  // Shows the tween at loop `loop`, loop time t (coming from lastLoop / lastT).
  virtual void Render(int loop, double t, bool silent) = 0;
  // Drops callbacks and members so that no cycle of handles outlives the tween.
  virtual void Release() {
    onStart = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
    customEase = nullptr;
  }
  virtual int KillTarget(const Object* t, const GameObject* go, bool completeIt);
  virtual bool Tweening(const Object* t, const GameObject* go) const { return Active() && Matches(t, go); }
  bool Matches(const Object* t, const GameObject* go) const {
    if (!target || !OwnTargetAlive()) return false;
    if (target == t) return true;
    if (go) {
      auto* c = dynamic_cast<const Component*>(target);
      return c && c->gameObject == go;
    }
    return false;
  }

  // Moves the tween to position p of its own timeline (delay included).
  void Goto(double p, bool silent) {
    if (inGoto) return;
    inGoto = true;
    Run(p, silent);
    inGoto = false;
    while (pendingComplete) {
      pendingComplete = false;
      const bool thenKill = std::exchange(pendingKill, false);
      Finish(thenKill);
    }
  }

  // Complete (and maybe kill). Asked from the tween's own callback, it waits until the
  // step that fired the callback is over, so that the step cannot undo it.
  void Finish(bool thenKill) {
    if (!Active()) return;
    if (inGoto) {
      pendingComplete = true;
      pendingKill = pendingKill || thenKill;
      return;
    }
    if (loops >= 0 && !nested) {
      inGoto = true;
      Run(FullDuration(), false);
      inGoto = false;
      complete = true;
    }
    if (thenKill) killed = true;
  }

 private:
  bool inGoto = false;
  bool pendingComplete = false;
  bool pendingKill = false;

  void Run(double p, bool silent) {
    if (killed) return;
    if (!TargetsAlive()) {
      killed = true;
      return;
    }
    if (p < 0) p = 0;
    if (!started) {
      if (p < delay - kEps) return;
      started = true;
      Startup();
      if (!silent) Fire(onStart);
      if (killed || !TargetsAlive()) {
        killed = true;
        return;
      }
    }
    const double full = FullDuration();
    if (p >= full - kEps) p = full;
    // A member its sequence has passed (or not reached yet) stays put, so that it does not
    // keep writing over other tweens.
    if (p == lastPos) return;
    lastPos = p;
    const double d = LoopDuration();
    double play = std::max(0.0, p - delay);
    int loop = 0;
    double t = 0;
    if (d <= 0) {
      loop = loops < 0 ? 0 : std::max(1, loops) - 1;
      t = 0;
    } else if (loops >= 0 && play >= d * std::max(1, loops) - kEps) {
      loop = std::max(1, loops) - 1;
      t = d;
    } else {
      loop = static_cast<int>(play / d);
      t = play - loop * d;
    }
    Render(loop, t, silent);
    lastLoop = loop;
    lastT = t;
    if (killed) return;
    if (!silent) Fire(onUpdate);
    if (killed) return;
    const bool atEnd = loops >= 0 && p >= full;
    if (atEnd && !complete) {
      complete = true;
      if (!silent) Fire(onComplete);
    } else if (!atEnd) {
      complete = false;  // rewound by a looping sequence
    }
  }

};

int TweenCore::KillTarget(const Object* t, const GameObject* go, bool completeIt) {
  if (!Active() || !Matches(t, go)) return 0;
  if (completeIt) Finish(true);
  else killed = true;
  return 1;
}

// ---------------------------------------------------------------- value tweens

template <class T>
T Add(T a, T b) { return a + b; }
template <class T>
T Sub(T a, T b) { return a - b; }
template <class T>
T Mul(T a, float s) { return a * s; }
template <>
Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
template <>
Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
template <>
Color Mul(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
float Length(float v) { return std::fabs(v); }
float Length(Vector2 v) { return v.magnitude(); }
float Length(Vector3 v) { return v.magnitude(); }
float Length(Color c) { return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a); }

template <class T>
class ValueTween : public TweenCore {
 public:
  std::function<T()> get;
  std::function<void(T)> set;
  T endParam{};
  T start{}, end{};
  // Adjusts the end once the start is known (the short way round for rotations).
  std::function<void(const T& start, T& end)> adjust;

  void Startup() override {
    start = get();
    end = relative ? Add(start, endParam) : endParam;
    if (adjust) adjust(start, end);
    if (speedBased) {
      float speed = duration;
      duration = speed > 0 ? Length(Sub(end, start)) / speed : 0;
    }
  }
  void Render(int loop, double t, bool) override {
    if (!TargetsAlive()) {
      killed = true;
      return;
    }
    const float e = EaseAt(Progress(loop, t));
    T v;
    if (e == 1) v = end;  // exactly, whatever rounding the sum would bring
    else if (e == 0) v = start;
    else v = Add(start, Mul(Sub(end, start), e));
    if (loopType == LoopType::Incremental && loop > 0) v = Add(v, Mul(Sub(end, start), static_cast<float>(loop)));
    set(v);
  }
  void Release() override {
    TweenCore::Release();
    get = nullptr;
    set = nullptr;
    adjust = nullptr;
  }
};

// ---------------------------------------------------------------- punch and shake

// Both move an offset from the start value and put the start value back exactly at the end.
class OffsetTween : public TweenCore {
 public:
  std::function<Vector3()> get;
  std::function<void(Vector3)> set;
  bool snapping = false;
  Vector3 start{};

  virtual Vector3 Offset(float e) const = 0;
  void Startup() override { start = get(); }
  void Render(int loop, double t, bool) override {
    if (!TargetsAlive()) {
      killed = true;
      return;
    }
    const float e = EaseAt(Progress(loop, t));
    if (e >= 1 || e <= 0) {
      set(start);
      return;
    }
    Vector3 v = start + Offset(e);
    if (snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
    set(v);
  }
  void Release() override {
    TweenCore::Release();
    get = nullptr;
    set = nullptr;
  }
};

class PunchTween : public OffsetTween {
 public:
  Vector3 punch{};
  int vibrato = 10;
  float elasticity = 1;
  Vector3 Offset(float e) const override {
    // vibrato half-swings under a linear decay; the backswings are scaled by elasticity.
    float w = std::sin(Mathf::PI * static_cast<float>(vibrato) * e);
    if (w < 0) w *= elasticity;
    return punch * ((1 - e) * w);
  }
};

class ShakeTween : public OffsetTween {
 public:
  std::vector<Vector3> points;  // offsets, first and last zero
  Vector3 Offset(float e) const override {
    const int segs = static_cast<int>(points.size()) - 1;
    float s = e * static_cast<float>(segs);
    int k = std::clamp(static_cast<int>(s), 0, segs - 1);
    return Vector3::Lerp(points[k], points[k + 1], s - static_cast<float>(k));
  }
};

// ---------------------------------------------------------------- paths

class PathTween : public TweenCore {
 public:
  std::function<Vector3()> get;
  std::function<void(Vector3)> set;
  std::vector<Vector3> waypoints;
  PathType type = PathType::Linear;

  std::vector<Vector3> pts;    // start, then the waypoints
  std::vector<Vector3> samples;  // the curve, sampled
  std::vector<float> cum;        // distance along the path at each sample
  static constexpr int kSubdivisions = 16;

  Vector3 CatmullRom(int seg, float u) const {
    const int n = static_cast<int>(pts.size());
    Vector3 p1 = pts[seg], p2 = pts[seg + 1];
    Vector3 p0 = seg > 0 ? pts[seg - 1] : p1 * 2 - p2;
    Vector3 p3 = seg + 2 < n ? pts[seg + 2] : p2 * 2 - p1;
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
  }

  void Startup() override {
    Vector3 s = get();
    pts.assign(1, s);
    for (Vector3 w : waypoints) pts.push_back(relative ? s + w : w);
    samples.clear();
    cum.clear();
    auto add = [this](Vector3 p) {
      cum.push_back(samples.empty() ? 0 : cum.back() + Vector3::Distance(samples.back(), p));
      samples.push_back(p);
    };
    add(pts[0]);
    for (size_t seg = 0; seg + 1 < pts.size(); ++seg) {
      if (type == PathType::CatmullRom)
        for (int i = 1; i < kSubdivisions; ++i)
          add(CatmullRom(static_cast<int>(seg), static_cast<float>(i) / kSubdivisions));
      add(pts[seg + 1]);  // the waypoints themselves, exactly
    }
    if (speedBased) {
      float speed = duration;
      duration = speed > 0 ? cum.back() / speed : 0;
    }
  }
  Vector3 At(float e) const {
    if (e <= 0) return samples.front();
    if (e >= 1 || cum.back() <= 0) return samples.back();
    const float d = e * cum.back();
    size_t i = std::upper_bound(cum.begin(), cum.end(), d) - cum.begin();
    i = std::clamp<size_t>(i, 1, cum.size() - 1);
    const float len = cum[i] - cum[i - 1];
    const float f = len > 0 ? (d - cum[i - 1]) / len : 1;
    return Vector3::Lerp(samples[i - 1], samples[i], f);
  }
  void Render(int loop, double t, bool) override {
    if (!TargetsAlive()) {
      killed = true;
      return;
    }
    set(At(EaseAt(Progress(loop, t))));
  }
  void Release() override {
    TweenCore::Release();
    get = nullptr;
    set = nullptr;
  }
};

// ---------------------------------------------------------------- sequences

class SequenceCore : public TweenCore {
 public:
  enum class Kind { Append, Join, Insert, Interval, AppendCallback, InsertCallback };
  struct Item {
    Kind kind;
    std::shared_ptr<TweenCore> tween;  // tween items
    std::function<void()> fn;          // callback items
    float at = 0;                      // Insert / InsertCallback position; Interval length
    double start = 0;                  // resolved position in the sequence
  };
  std::vector<Item> items;
  bool laidOut = false;
  double layoutDuration = 0;
  double local = -1;  // where the members were last shown; -1 = before the start

  SequenceCore() { ease = Ease::Linear; }

  double Layout() {
    if (laidOut) return layoutDuration;
    double dur = 0, last = 0;
    for (Item& it : items) {
      switch (it.kind) {
        case Kind::Append:
          it.start = dur;
          dur += it.tween->FullDuration();
          last = it.start;
          break;
        case Kind::Join:
          it.start = last;
          dur = std::max(dur, it.start + it.tween->FullDuration());
          break;
        case Kind::Insert:
          it.start = it.at;
          dur = std::max(dur, it.start + it.tween->FullDuration());
          last = it.start;
          break;
        case Kind::Interval:
          it.start = dur;
          last = dur;
          dur += it.at;
          break;
        case Kind::AppendCallback:
          it.start = dur;
          last = dur;
          break;
        case Kind::InsertCallback:
          it.start = it.at;
          dur = std::max(dur, it.start);
          last = it.start;
          break;
      }
    }
    layoutDuration = dur;
    return dur;
  }
  double LoopDuration() override { return Layout(); }

  bool TargetsAlive() const override {
    if (!OwnTargetAlive()) return false;
    for (const Item& it : items)
      if (it.tween && !it.tween->complete && !it.tween->killed && !it.tween->TargetsAlive()) return false;
    return true;
  }

  void Startup() override {
    for (Item& it : items)
      if (it.tween) {
        if (it.tween->loops < 0) it.tween->loops = 1;
        it.tween->speedBased = false;
      }
    Layout();
    laidOut = true;
    // Members run in order of their start; ties keep the order they were added in.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
  }

  // Moves the members from `local` to `to`, firing the callbacks passed on the way.
  void RenderTo(double to, bool silent) {
    const double from = local;
    local = to;
    if (to >= from) {
      for (size_t i = 0; i < items.size() && !killed; ++i) {
        Item& it = items[i];
        if (!it.tween) {
          if (it.kind == Kind::Interval) continue;
          if (!silent && from < it.start && it.start <= to) Fire(it.fn);
        } else if (to >= it.start - kEps || it.tween->started) {
          it.tween->Goto(to - it.start, silent);
        }
      }
    } else {
      for (size_t i = items.size(); i-- > 0 && !killed;) {
        Item& it = items[i];
        if (!it.tween) {
          if (it.kind == Kind::Interval) continue;
          if (!silent && to <= it.start && it.start < from) Fire(it.fn);
        } else if (it.tween->started) {
          it.tween->Goto(to - it.start, silent);
        }
      }
    }
  }
  double LocalAt(int loop, double t) {
    return Layout() * static_cast<double>(EaseAt(Progress(loop, t)));
  }
  void Render(int loop, double t, bool silent) override {
    const double d = Layout();
    const bool restart = loopType != LoopType::Yoyo;
    int k = lastLoop;
    while (k < loop && !killed) {
      RenderTo(LocalAt(k, d), silent);
      ++k;
      if (restart && !killed) RenderTo(-1, true);
    }
    while (k > loop && !killed) {
      RenderTo(LocalAt(k, 0), silent);
      --k;
      if (restart && !killed) {
        RenderTo(d, true);
      }
    }
    if (!killed) RenderTo(LocalAt(loop, t), silent);
  }

  void Release() override {
    TweenCore::Release();
    for (Item& it : items)
      if (it.tween) it.tween->Release();
    items.clear();
  }
  int KillTarget(const Object* t, const GameObject* go, bool completeIt) override {
    if (!Active()) return 0;
    if (Matches(t, go)) return TweenCore::KillTarget(t, go, completeIt);
    int n = 0;
    for (Item& it : items)
      if (it.tween) n += it.tween->KillTarget(t, go, false);
    return n;
  }
  bool Tweening(const Object* t, const GameObject* go) const override {
    if (!Active()) return false;
    if (Matches(t, go)) return true;
    for (const Item& it : items)
      if (it.tween && it.tween->Tweening(t, go)) return true;
    return false;
  }
};

// ---------------------------------------------------------------- the manager

namespace {
struct Manager {
  std::vector<std::shared_ptr<TweenCore>> active;
  std::vector<std::shared_ptr<TweenCore>> scratch;
  bool updating = false;

  Manager() {
    Engine::AddSystem(EnginePhase::Tweens, [this] { Update(); });
    Engine::AddResetHandler([this] { KillAll(); });
  }

  void Update() {
    const float dt = Time::deltaTime;
    scratch = active;  // tweens made by callbacks join next frame
    updating = true;
    for (auto& t : scratch) {
      if (!t->Active() || t->nested || t->paused) continue;
      if (t->createdFrame == Time::frameCount) continue;
      if (!t->TargetsAlive()) {
        t->killed = true;
        continue;
      }
      t->elapsed += dt;
      // A getter or setter that throws ends its own tween; the others go on.
      const Component* where = dynamic_cast<const Component*>(t->OwnTargetAlive() ? t->target : nullptr);
      if (!World::Guard("tween", where, [&] { t->Goto(t->elapsed, false); })) t->killed = true;
    }
    updating = false;
    scratch.clear();
    Sweep();
  }
  void Sweep() {
    std::erase_if(active, [](const std::shared_ptr<TweenCore>& t) {
      if (t->nested) return true;  // its sequence holds it now
      if (t->Active()) return false;
      t->Release();
      return true;
    });
  }
  void KillAll() {
    if (updating) {  // from a callback: the sweep lets go of them after the loop
      for (auto& t : active) t->killed = true;
      return;
    }
    auto all = std::move(active);
    active.clear();
    for (auto& t : all) {
      t->killed = true;
      t->Release();
    }
  }
};

Manager& Mgr() {
  static Manager m;
  return m;
}

template <class C>
std::shared_ptr<C> Make(Object* target, float duration) {
  auto c = std::make_shared<C>();
  c->SetTarget(target);
  c->duration = std::max(0.0f, duration);
  c->createdFrame = Time::frameCount;
  Mgr().active.push_back(c);
  return c;
}

template <class T>
Tween MakeValue(Object* target, std::function<T()> get, std::function<void(T)> set, T end, float duration) {
  auto c = Make<ValueTween<T>>(target, duration);
  c->get = std::move(get);
  c->set = std::move(set);
  c->endParam = end;
  return Tween(c);
}
}  // namespace

}  // namespace detail

using detail::Mgr;
using detail::SequenceCore;
using detail::TweenCore;

// ---------------------------------------------------------------- Tween handle

bool Tween::IsActive() const { return core_ && core_->Active(); }
bool Tween::IsComplete() const { return core_ && core_->complete; }
float Tween::Duration() const { return core_ ? static_cast<float>(core_->LoopDuration()) : 0; }
float Tween::FullDuration() const {
  if (!core_) return 0;
  double f = core_->FullDuration();
  return std::isinf(f) ? -1.0f : static_cast<float>(f);
}
float Tween::Elapsed() const { return core_ ? static_cast<float>(core_->elapsed) : 0; }
Object* Tween::target() const { return core_ && core_->OwnTargetAlive() ? core_->target : nullptr; }

Tween& Tween::SetEase(Ease e) {
  if (core_) {
    core_->ease = e;
    core_->customEase = nullptr;
  }
  return *this;
}
Tween& Tween::SetEase(EaseFunction curve) {
  if (core_) core_->customEase = std::move(curve);
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (core_ && !core_->started) core_->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (core_ && !core_->started) {
    core_->loops = loops < 0 ? -1 : std::max(1, loops);
    core_->loopType = type;
  }
  return *this;
}
Tween& Tween::SetRelative(bool on) {
  if (core_ && !core_->started) core_->relative = on;
  return *this;
}
Tween& Tween::SetSpeedBased(bool on) {
  if (core_ && !core_->started) core_->speedBased = on;
  return *this;
}
Tween& Tween::SetTarget(Object* t) {
  if (core_) core_->SetTarget(t);
  return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
  if (IsActive()) core_->onStart = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (IsActive()) core_->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (IsActive()) core_->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::Pause() {
  if (core_) core_->paused = true;
  return *this;
}
Tween& Tween::Play() {
  if (core_) core_->paused = false;
  return *this;
}
void Tween::Kill(bool complete) {
  if (!IsActive()) return;
  if (complete) core_->Finish(true);
  else core_->killed = true;
}
void Tween::Complete() {
  if (core_) core_->Finish(false);
}

// ---------------------------------------------------------------- Sequence handle

Sequence Sequence::Create() {
  auto c = std::make_shared<SequenceCore>();
  c->createdFrame = Time::frameCount;
  Mgr().active.push_back(c);
  return Sequence(c);
}

namespace {
bool Adoptable(const std::shared_ptr<TweenCore>& seq, const Tween& t) {
  const auto& c = t.core();
  if (!seq || !seq->Active() || seq->started) {
    if (seq) Log::Warning("A tween was added to a sequence that has already started or ended; it was ignored");
    return false;
  }
  if (!c || !c->Active() || c->started || c->nested || c == seq) {
    Log::Warning("A tween that has started, ended or belongs to a sequence cannot join another; it was ignored");
    return false;
  }
  if (c->speedBased) Log::Warning("A speed-based tween in a sequence takes its speed as a duration");
  return true;
}
void AddItem(const std::shared_ptr<TweenCore>& seq, SequenceCore::Kind kind, const Tween* t,
             std::function<void()> fn, float at) {
  auto* s = static_cast<SequenceCore*>(seq.get());
  SequenceCore::Item item{kind, nullptr, std::move(fn), std::max(0.0f, at), 0};
  if (t) {
    item.tween = t->core();
    item.tween->nested = true;
  }
  s->items.push_back(std::move(item));
}
}  // namespace

Sequence& Sequence::Append(const Tween& t) {
  if (Adoptable(core_, t)) AddItem(core_, SequenceCore::Kind::Append, &t, nullptr, 0);
  return *this;
}
Sequence& Sequence::Join(const Tween& t) {
  if (Adoptable(core_, t)) AddItem(core_, SequenceCore::Kind::Join, &t, nullptr, 0);
  return *this;
}
Sequence& Sequence::Insert(float at, const Tween& t) {
  if (Adoptable(core_, t)) AddItem(core_, SequenceCore::Kind::Insert, &t, nullptr, at);
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (core_ && core_->Active() && !core_->started) AddItem(core_, SequenceCore::Kind::Interval, nullptr, nullptr, seconds);
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (core_ && core_->Active() && !core_->started)
    AddItem(core_, SequenceCore::Kind::AppendCallback, nullptr, std::move(fn), 0);
  return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (core_ && core_->Active() && !core_->started)
    AddItem(core_, SequenceCore::Kind::InsertCallback, nullptr, std::move(fn), at);
  return *this;
}

// ---------------------------------------------------------------- Tweens

int Tweens::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  auto* go = dynamic_cast<const GameObject*>(target);
  auto list = Mgr().active;
  int n = 0;
  for (auto& t : list)
    if (!t->nested) n += t->KillTarget(target, go, complete);
  return n;
}
bool Tweens::IsTweening(const Object* target) {
  if (!target) return false;
  auto* go = dynamic_cast<const GameObject*>(target);
  for (auto& t : Mgr().active)
    if (!t->nested && t->Tweening(target, go)) return true;
  return false;
}
void Tweens::KillAll() { Mgr().KillAll(); }
int Tweens::ActiveCount() {
  int n = 0;
  for (auto& t : Mgr().active)
    if (!t->nested && t->Active()) ++n;
  return n;
}

// ---------------------------------------------------------------- generic

Tween To(Object* target, std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  return detail::MakeValue<float>(target, std::move(get), std::move(set), end, duration);
}
Tween To(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end,
         float duration) {
  return detail::MakeValue<Vector2>(target, std::move(get), std::move(set), end, duration);
}
Tween To(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
         float duration) {
  return detail::MakeValue<Vector3>(target, std::move(get), std::move(set), end, duration);
}
Tween To(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
  return detail::MakeValue<Color>(target, std::move(get), std::move(set), end, duration);
}
Tween ToColor(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
              float duration) {
  return To(target, std::move(get), std::move(set), end, duration);
}
Tween ToAlpha(Object* target, std::function<Color()> get, std::function<void(Color)> set, float endAlpha,
              float duration) {
  auto getAlpha = [get] { return get().a; };
  auto setAlpha = [get, set](float a) {
    Color c = get();
    c.a = Mathf::Clamp01(a);
    set(c);
  };
  return To(target, std::function<float()>(getAlpha), std::function<void(float)>(setAlpha), endAlpha, duration);
}

// ---------------------------------------------------------------- transforms

namespace {
Vector3 Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

Tween Vec(Transform* t, Vector3 end, float duration, Vector3 (Transform::*get)() const,
          void (Transform::*set)(Vector3), bool snapping) {
  return To(
      t, [t, get] { return (t->*get)(); },
      [t, set, snapping](Vector3 v) { (t->*set)(snapping ? Snap(v) : v); }, end, duration);
}
// One axis (0 = x, 1 = y); the other axes stay as they are at each step.
Tween Axis(Transform* t, int axis, float end, float duration, Vector3 (Transform::*get)() const,
           void (Transform::*set)(Vector3), bool snapping) {
  return To(
      t, [t, get, axis] { Vector3 p = (t->*get)(); return axis == 0 ? p.x : p.y; },
      [t, get, set, axis, snapping](float v) {
        Vector3 p = (t->*get)();
        if (snapping) v = std::round(v);
        (axis == 0 ? p.x : p.y) = v;
        (t->*set)(p);
      },
      end, duration);
}
Tween Path(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type, bool local) {
  auto c = detail::Make<detail::PathTween>(t, duration);
  if (local) {
    c->get = [t] { return t->localPosition(); };
    c->set = [t](Vector3 v) { t->SetLocalPosition(v); };
  } else {
    c->get = [t] { return t->position(); };
    c->set = [t](Vector3 v) { t->SetPosition(v); };
  }
  c->waypoints = std::move(waypoints);
  c->type = type;
  return Tween(c);
}
float Wrap180(float a) {
  a = std::fmod(a, 360.0f);
  if (a > 180) a -= 360;
  if (a < -180) a += 360;
  return a;
}
Tween Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode, bool local) {
  Tween tw = local ? Vec(t, endEuler, duration, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, false)
                   : Vec(t, endEuler, duration, &Transform::eulerAngles, &Transform::SetEulerAngles, false);
  auto* c = static_cast<detail::ValueTween<Vector3>*>(tw.core().get());
  c->adjust = [mode, c](const Vector3& s, Vector3& e) {
    if (mode != RotateMode::Fast || c->relative) return;
    e = {s.x + Wrap180(e.x - s.x), s.y + Wrap180(e.y - s.y), s.z + Wrap180(e.z - s.z)};
  };
  return tw;
}
template <class C>
std::shared_ptr<C> Offset(Transform* t, float duration, Vector3 (Transform::*get)() const,
                          void (Transform::*set)(Vector3), bool snapping) {
  auto c = detail::Make<C>(t, duration);
  c->get = [t, get] { return (t->*get)(); };
  c->set = [t, set](Vector3 v) { (t->*set)(v); };
  c->snapping = snapping;
  c->ease = Ease::Linear;
  return c;
}
Tween Punch(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity, bool snapping,
            Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3)) {
  auto c = Offset<detail::PunchTween>(t, duration, get, set, snapping);
  c->punch = punch;
  c->vibrato = std::max(1, vibrato);
  c->elasticity = Mathf::Clamp01(elasticity);
  return Tween(c);
}
Tween Shake(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool snapping,
            bool fadeOut, Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3)) {
  auto c = Offset<detail::ShakeTween>(t, duration, get, set, snapping);
  const int segs = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * std::max(0.0f, duration))));
  randomness = Mathf::Clamp(randomness, 0, 180);
  c->points.assign(1, Vector3{});
  float angle = Random::Range(0.0f, 360.0f);
  for (int i = 1; i < segs; ++i) {
    if (i > 1) angle += 180 + Random::Range(-randomness, randomness);
    const float fade = fadeOut ? 1 - static_cast<float>(i - 1) / static_cast<float>(segs - 1) : 1;
    const float rad = angle * Mathf::Deg2Rad;
    c->points.push_back({std::cos(rad) * strength.x * fade, std::sin(rad) * strength.y * fade, 0});
  }
  c->points.push_back(Vector3{});
  return Tween(c);
}
}  // namespace

Tween DOMove(Transform* t, Vector3 end, float duration, bool snapping) {
  return Vec(t, end, duration, &Transform::position, &Transform::SetPosition, snapping);
}
Tween DOMoveX(Transform* t, float end, float duration, bool snapping) {
  return Axis(t, 0, end, duration, &Transform::position, &Transform::SetPosition, snapping);
}
Tween DOMoveY(Transform* t, float end, float duration, bool snapping) {
  return Axis(t, 1, end, duration, &Transform::position, &Transform::SetPosition, snapping);
}
Tween DOLocalMove(Transform* t, Vector3 end, float duration, bool snapping) {
  return Vec(t, end, duration, &Transform::localPosition, &Transform::SetLocalPosition, snapping);
}
Tween DOLocalMoveX(Transform* t, float end, float duration, bool snapping) {
  return Axis(t, 0, end, duration, &Transform::localPosition, &Transform::SetLocalPosition, snapping);
}
Tween DOLocalMoveY(Transform* t, float end, float duration, bool snapping) {
  return Axis(t, 1, end, duration, &Transform::localPosition, &Transform::SetLocalPosition, snapping);
}
Tween DOPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type) {
  return Path(t, std::move(waypoints), duration, type, false);
}
Tween DOLocalPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type) {
  return Path(t, std::move(waypoints), duration, type, true);
}
Tween DOScale(Transform* t, Vector3 end, float duration) {
  return Vec(t, end, duration, &Transform::localScale, &Transform::SetLocalScale, false);
}
Tween DOScale(Transform* t, float end, float duration) { return DOScale(t, Vector3{end, end, end}, duration); }
Tween DORotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
  return Rotate(t, endEuler, duration, mode, false);
}
Tween DOLocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
  return Rotate(t, endEuler, duration, mode, true);
}
Tween DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity, bool snapping) {
  return Punch(t, punch, duration, vibrato, elasticity, snapping, &Transform::localPosition,
               &Transform::SetLocalPosition);
}
Tween DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Punch(t, punch, duration, vibrato, elasticity, false, &Transform::localScale, &Transform::SetLocalScale);
}
Tween DOPunchRotation(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Punch(t, punch, duration, vibrato, elasticity, false, &Transform::localEulerAngles,
               &Transform::SetLocalEulerAngles);
}
Tween DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
  return Shake(t, duration, strength, vibrato, randomness, snapping, fadeOut, &Transform::localPosition,
               &Transform::SetLocalPosition);
}
Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
  return DOShakePosition(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, snapping, fadeOut);
}
Tween DOShakeScale(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  return Shake(t, duration, strength, vibrato, randomness, false, fadeOut, &Transform::localScale,
               &Transform::SetLocalScale);
}
Tween DOShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return DOShakeScale(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

}  // namespace engine
