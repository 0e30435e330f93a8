#pragma once
// Skeletal animations, our own small runtime: an animation set names skins (the picture
// shown) and animations (a duration, and optional curves that move the picture), and a
// SkeletonAnimation plays them on tracks, on game time.
//
// An animation set ("Spine/SpineSymbol" reads "Spine/SpineSymbol.json"):
//   {"skins": {"default": {"sprite": "Textures/symbol/rainbow"},
//              "row0": {"sprite": "Textures/symbol/row0", "offset": [0, 0.1], "scale": 1.2}},
//    "animations": {"create": {"duration": 0.5, "curves": {"scale": [[0, 0], [0.5, 1]]}},
//                   "normal": {"duration": 1}}}
//
// Timing, as the game relies on it:
//  - A one-shot entry completes once, when its track time reaches the animation's length,
//    and then holds its last pose; a looping entry completes at the end of every loop.
//  - AddAnimation queues after the track's last entry. A delay above 0 starts it that many
//    seconds after the previous entry started; 0 or less starts it at the previous entry's
//    end plus the delay. Time past the switch is carried into the new entry.
//  - SetAnimation replaces what the track plays and drops what was queued; ClearTracks
//    empties every track. Neither calls Complete.
//  - On completion the entry's own callbacks run first, then the state-wide ones.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/UI.h"

namespace engine {

class SkinnedSpriteRenderer;

// The UI picture of a skeleton: drawn in its canvas's order like an image filling its
// rectangle, with the animation's pose on top (offset in canvas units).
class SkinnedGraphic : public Graphic {
 public:
  std::shared_ptr<const Sprite> sprite;
  Vector2 poseOffset;
  Vector2 poseScale{1, 1};
  float poseRotation = 0;
  float poseAlpha = 1;

 protected:
  bool Fill(DrawCommand& cmd) override;
};

class SkeletonData : public Asset {
 public:
  struct Skin {
    std::string spritePath;
    Vector2 offset;
    float scale = 1;
    mutable std::shared_ptr<const Sprite> sprite;  // loaded on first draw
    mutable bool loaded = false;
  };
  struct Animation {
    float duration = 0;
    PoseCurves curves;
  };
  std::map<std::string, Skin> skins;
  std::map<std::string, Animation> animations;

  const Animation* FindAnimation(const std::string& name) const;
  const Skin* FindSkin(const std::string& name) const;
  std::shared_ptr<const Sprite> SpriteOf(const Skin& skin) const;
  // Null and a log line when the text is not a valid animation set.
  static std::shared_ptr<SkeletonData> Parse(const std::string& text, const std::string& where);
};

class TrackEntry {
 public:
  using Callback = std::function<void(TrackEntry&)>;
  std::string animationName;
  float animationDuration = 0;
  bool loop = false;
  float delay = 0;      // on the previous entry's clock, when queued
  float timeScale = 1;
  int trackIndex = 0;
  double trackTime = 0;  // below 0 while an entry on an empty track waits for its delay
  bool complete() const { return completed_; }
  void OnComplete(Callback fn) { complete_.push_back(std::move(fn)); }

 private:
  friend class SkeletonAnimation;
  const SkeletonData::Animation* animation_ = nullptr;
  std::vector<Callback> complete_;
  bool completed_ = false;
};

class SkeletonAnimation : public Component {
 public:
  float timeScale = 1;
  std::string initialSkinName = "default";

  void SetSkeletonData(std::shared_ptr<SkeletonData> data);
  const std::shared_ptr<SkeletonData>& skeletonData() const { return data_; }

  // The picture shown; an unknown skin is logged and the current one kept.
  bool SetSkin(const std::string& name);
  const std::string& skinName() const { return skin_; }

  // Null (and a log line) for an animation the set does not have.
  std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
  std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop, float delay);
  std::shared_ptr<TrackEntry> GetCurrent(int track) const;
  void ClearTrack(int track);
  void ClearTracks();
  // Completion of any entry on any track.
  int AddCompleteListener(TrackEntry::Callback fn);
  void RemoveCompleteListener(int id);

  // What shows the skin, added in Awake when the object has none: a SkinnedSpriteRenderer,
  // or for a SkeletonGraphic a SkinnedGraphic.
  SkinnedSpriteRenderer* renderer() const { return renderer_.get(); }
  SkinnedGraphic* graphic() const { return graphic_.get(); }

  // Properties: "skeletonData" (path), "initialSkin", "animation" and "loop" (played on
  // track 0 at start), "timeScale".
  void Deserialize(const Json& j) override;
  void Awake() override;
  SkeletonAnimation();
  ~SkeletonAnimation() override;

  // One frame (the engine calls it in its animation phase).
  void Tick(float dt);

 private:
  struct Track {
    std::shared_ptr<TrackEntry> current;
    std::deque<std::shared_ptr<TrackEntry>> queue;
    uint64_t generation = 0;
  };
  std::shared_ptr<TrackEntry> MakeEntry(int track, const std::string& name, bool loop);
  bool Complete(TrackEntry& e, int track, uint64_t gen);  // false when the track changed
  void AdvanceTrack(int track, double dt);
  void ApplyPose();

  std::shared_ptr<SkeletonData> data_;
  std::string skin_;
  std::string startAnimation_;
  bool startLoop_ = true;
  std::map<int, Track> tracks_;
  std::map<int, TrackEntry::Callback> listeners_;
  int nextListener_ = 1;
  Ref<SkinnedSpriteRenderer> renderer_;
  Ref<SkinnedGraphic> graphic_;
};

// The same under a canvas: it shows its skin through a SkinnedGraphic.
class SkeletonGraphic : public SkeletonAnimation {};

}  // namespace engine
