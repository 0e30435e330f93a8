#include "engine/Skeleton.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {
namespace {
// Frame times are floats summed in doubles: a time within this of a mark has reached it.
constexpr double kEps = 1e-6;
constexpr int kMaxStepsPerFrame = 64;

std::vector<SkeletonAnimation*>& All() {
  static std::vector<SkeletonAnimation*> all;
  return all;
}

void TickAll() {
  TickLive(All(), "SkeletonAnimation", [](SkeletonAnimation* s) { s->Tick(Time::deltaTime); });
}

struct SkeletonInit {
  SkeletonInit() {
    Engine::AddSystem(EnginePhase::Animation, TickAll);
    Resources::RegisterKind(typeid(SkeletonData), {".json"},
                            [](const std::string& file, const std::string& path) -> std::shared_ptr<Asset> {
                              auto text = FileSystem::ReadFile(file);
                              if (!text) return nullptr;
                              return SkeletonData::Parse(*text, path);
                            });
  }
} g_skeletonInit;
}  // namespace

// ---------------------------------------------------------------- SkeletonData

const SkeletonData::Animation* SkeletonData::FindAnimation(const std::string& name) const {
  auto it = animations.find(name);
  return it == animations.end() ? nullptr : &it->second;
}
const SkeletonData::Skin* SkeletonData::FindSkin(const std::string& name) const {
  auto it = skins.find(name);
  return it == skins.end() ? nullptr : &it->second;
}
std::shared_ptr<const Sprite> SkeletonData::SpriteOf(const Skin& skin) const {
  if (!skin.loaded) {
    skin.loaded = true;  // a missing picture is logged once, not every frame
    if (!skin.spritePath.empty()) skin.sprite = Resources::Load<Sprite>(skin.spritePath);
  }
  return skin.sprite;
}

std::shared_ptr<SkeletonData> SkeletonData::Parse(const std::string& text, const std::string& where) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<SkeletonData> {
    Log::Error("Animation set " + where + ": " + why);
    return nullptr;
  };
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  auto d = std::make_shared<SkeletonData>();
  if (auto sk = j.find("skins"); sk != j.end()) {
    if (!sk->is_object()) return fail("\"skins\" is not an object");
    for (auto& [name, sj] : sk->items()) {
      if (!sj.is_object()) return fail("skin \"" + name + "\" is not an object");
      Skin s;
      if (auto p = sj.find("sprite"); p != sj.end() && p->is_string()) s.spritePath = p->get<std::string>();
      if (auto o = sj.find("offset"); o != sj.end()) {
        if (!o->is_array() || o->size() != 2 || !(*o)[0].is_number() || !(*o)[1].is_number())
          return fail("the offset of skin \"" + name + "\" is not two numbers");
        s.offset = {(*o)[0].get<float>(), (*o)[1].get<float>()};
      }
      if (auto sc = sj.find("scale"); sc != sj.end() && sc->is_number()) s.scale = sc->get<float>();
      d->skins[name] = std::move(s);
    }
  }
  auto an = j.find("animations");
  if (an == j.end() || !an->is_object() || an->empty()) return fail("no animations");
  for (auto& [name, aj] : an->items()) {
    if (!aj.is_object()) return fail("animation \"" + name + "\" is not an object");
    auto du = aj.find("duration");
    if (du == aj.end() || !du->is_number() || du->get<float>() < 0 || !std::isfinite(du->get<float>()))
      return fail("animation \"" + name + "\" has no duration of 0 or more seconds");
    Animation a;
    a.duration = du->get<float>();
    if (auto cv = aj.find("curves"); cv != aj.end()) a.curves = PoseCurves::Parse(*cv, "Animation set " + where + " " + name);
    d->animations[name] = std::move(a);
  }
  return d;
}

// ---------------------------------------------------------------- SkeletonAnimation

SkeletonAnimation::SkeletonAnimation() { All().push_back(this); }
SkeletonAnimation::~SkeletonAnimation() { std::erase(All(), this); }

void SkeletonAnimation::Deserialize(const Json& j) {
  if (auto it = j.find("timeScale"); it != j.end() && it->is_number()) timeScale = it->get<float>();
  if (auto it = j.find("initialSkin"); it != j.end() && it->is_string()) initialSkinName = it->get<std::string>();
  if (auto it = j.find("animation"); it != j.end() && it->is_string()) startAnimation_ = it->get<std::string>();
  startLoop_ = j.value("loop", startLoop_);
  if (auto it = j.find("skeletonData"); it != j.end() && it->is_string())
    SetSkeletonData(Resources::Load<SkeletonData>(it->get<std::string>()));
}

bool SkinnedGraphic::Fill(DrawCommand& cmd) {
  if (!sprite) return false;
  cmd.kind = DrawCommand::Kind::Sprite;
  cmd.sprite = sprite;
  cmd.position = transform->TransformPoint({poseOffset.x, poseOffset.y, 0});
  cmd.scale = {cmd.scale.x * poseScale.x, cmd.scale.y * poseScale.y};
  cmd.rotation += poseRotation;
  cmd.color.a *= poseAlpha;
  return true;
}

void SkeletonAnimation::Awake() {
  if (dynamic_cast<SkeletonGraphic*>(this)) {
    auto* g = gameObject->GetComponent<SkinnedGraphic>();
    if (!g) g = gameObject->AddComponent<SkinnedGraphic>();
    graphic_ = g;
  } else {
    auto* r = gameObject->GetComponent<SkinnedSpriteRenderer>();
    if (!r) r = gameObject->AddComponent<SkinnedSpriteRenderer>();
    renderer_ = r;
  }
  if (data_ && !startAnimation_.empty()) SetAnimation(0, startAnimation_, startLoop_);
  ApplyPose();
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<SkeletonData> data) {
  data_ = std::move(data);
  tracks_.clear();
  skin_.clear();
  if (!data_) return;
  if (data_->FindSkin(initialSkinName)) skin_ = initialSkinName;
  else if (!data_->skins.empty()) skin_ = data_->skins.begin()->first;
}

bool SkeletonAnimation::SetSkin(const std::string& name) {
  if (!data_ || !data_->FindSkin(name)) {
    Log::Warning("Skeleton on " + transform->Path() + " has no skin \"" + name + "\"");
    return false;
  }
  skin_ = name;
  ApplyPose();
  return true;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::MakeEntry(int track, const std::string& name, bool loop) {
  const SkeletonData::Animation* a = data_ ? data_->FindAnimation(name) : nullptr;
  if (!a) {
    Log::Error("Skeleton on " + transform->Path() + " has no animation \"" + name + "\"");
    return nullptr;
  }
  auto e = std::make_shared<TrackEntry>();
  e->animationName = name;
  e->animationDuration = a->duration;
  e->loop = loop;
  e->trackIndex = track;
  e->animation_ = a;
  return e;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
  auto e = MakeEntry(track, name, loop);
  if (!e) return nullptr;
  Track& t = tracks_[track];
  t.current = e;
  t.queue.clear();
  ++t.generation;
  return e;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::AddAnimation(int track, const std::string& name, bool loop, float delay) {
  auto e = MakeEntry(track, name, loop);
  if (!e) return nullptr;
  Track& t = tracks_[track];
  const TrackEntry* last = !t.queue.empty() ? t.queue.back().get() : t.current.get();
  if (!last) {
    // An empty track waits out the delay from now.
    e->delay = std::max(0.0f, delay);
    e->trackTime = -e->delay;
    t.current = e;
    ++t.generation;
    return e;
  }
  if (delay > 0) {
    e->delay = delay;
  } else {
    // A looping entry that already plays ends at its next loop's end.
    double end = last->animationDuration;
    if (last == t.current.get() && last->loop && end > 0)
      end *= std::max(1.0, std::ceil((last->trackTime + kEps) / end));
    e->delay = static_cast<float>(std::max(0.0, end + delay));
  }
  t.queue.push_back(e);
  return e;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::GetCurrent(int track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? nullptr : it->second.current;
}

void SkeletonAnimation::ClearTrack(int track) {
  auto it = tracks_.find(track);
  if (it == tracks_.end()) return;
  it->second.current.reset();
  it->second.queue.clear();
  ++it->second.generation;
}

void SkeletonAnimation::ClearTracks() {
  for (auto& [i, t] : tracks_) {
    t.current.reset();
    t.queue.clear();
    ++t.generation;
  }
  ApplyPose();
}

int SkeletonAnimation::AddCompleteListener(TrackEntry::Callback fn) {
  listeners_[nextListener_] = std::move(fn);
  return nextListener_++;
}
void SkeletonAnimation::RemoveCompleteListener(int id) { listeners_.erase(id); }

bool SkeletonAnimation::Complete(TrackEntry& e, int track, uint64_t gen) {
  Ref<SkeletonAnimation> self(this);
  auto keep = tracks_[track].current;  // the entry outlives its callbacks
  std::vector<TrackEntry::Callback> calls = e.complete_;
  for (auto& [id, fn] : listeners_) calls.push_back(fn);
  for (auto& fn : calls) {
    World::Guard("skeleton Complete", this, [&] { fn(e); });
    if (!self) return false;
  }
  auto it = tracks_.find(track);
  return it != tracks_.end() && it->second.generation == gen;
}

void SkeletonAnimation::AdvanceTrack(int track, double dt) {
  Ref<SkeletonAnimation> self(this);
  double from = 0;
  bool first = true;
  for (int step = 0; step < kMaxStepsPerFrame && self; ++step) {
    auto it = tracks_.find(track);
    if (it == tracks_.end() || !it->second.current) return;
    const uint64_t gen = it->second.generation;
    std::shared_ptr<TrackEntry> e = it->second.current;
    if (first) {
      from = e->trackTime;
      e->trackTime += dt * std::max(0.0f, e->timeScale);
      first = false;
    }
    const double d = e->animationDuration;
    const double to = e->trackTime;
    if (to + kEps >= 0) {
      if (e->loop && d > 0) {
        double a = std::floor((std::max(from, 0.0) + kEps) / d);
        double b = std::floor((to + kEps) / d);
        // A start exactly at 0 is no loop end.
        int crossings = static_cast<int>(std::min(b - a, 8.0));
        for (int k = 0; k < crossings; ++k) {
          e->completed_ = true;
          if (!Complete(*e, track, gen)) return;
        }
      } else if (!e->completed_ && to + kEps >= d) {
        e->completed_ = true;
        if (!Complete(*e, track, gen)) return;
      }
    }
    it = tracks_.find(track);
    if (it == tracks_.end() || it->second.current != e || it->second.queue.empty()) return;
    auto next = it->second.queue.front();
    if (e->trackTime + kEps < next->delay) return;
    it->second.queue.pop_front();
    next->trackTime = std::max(0.0, e->trackTime - next->delay);
    it->second.current = next;
    from = 0;
  }
}

void SkeletonAnimation::Tick(float dt) {
  if (!data_) return;
  const double step = static_cast<double>(dt) * std::max(0.0f, timeScale);
  std::vector<int> order;
  for (auto& [i, t] : tracks_) order.push_back(i);
  Ref<SkeletonAnimation> self(this);
  for (int i : order) {
    if (!self) return;
    AdvanceTrack(i, step);
  }
  if (self) ApplyPose();
}

void SkeletonAnimation::ApplyPose() {
  SkinnedSpriteRenderer* r = renderer_.get();
  SkinnedGraphic* g = graphic_.get();
  if (!r && !g) return;
  const SkeletonData::Skin* skin = data_ ? data_->FindSkin(skin_) : nullptr;
  auto sprite = skin ? data_->SpriteOf(*skin) : nullptr;
  Vector2 offset = skin ? skin->offset : Vector2{};
  Vector2 scale = skin ? Vector2{skin->scale, skin->scale} : Vector2{1, 1};
  float rotation = 0, alpha = 1;
  // Higher tracks are laid over lower ones.
  for (auto& [i, t] : tracks_) {
    if (!t.current || !t.current->animation_) continue;
    const TrackEntry& e = *t.current;
    const PoseCurves& c = e.animation_->curves;
    double d = e.animationDuration;
    double time = std::max(0.0, e.trackTime);
    if (e.loop && d > 0) time = std::fmod(time, d);
    else time = std::min(time, d);
    float at = static_cast<float>(time);
    if (c.position) {
      Vector3 p = c.position->Evaluate(at);
      offset = {offset.x + p.x, offset.y + p.y};
    }
    if (c.scale) {
      Vector3 s = c.scale->Evaluate(at);
      scale = {(skin ? skin->scale : 1) * s.x, (skin ? skin->scale : 1) * s.y};
    }
    if (c.rotation) rotation = c.rotation->Evaluate(at).x;
    if (c.alpha) alpha = c.alpha->Evaluate(at).x;
  }
  auto set = [&](auto* target) {
    if (!target) return;
    target->sprite = sprite;
    target->poseOffset = offset;
    target->poseScale = scale;
    target->poseRotation = rotation;
    target->poseAlpha = alpha;
  };
  set(r);
  set(g);
}

}  // namespace engine
