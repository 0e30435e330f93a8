#pragma once
// The skeletal-animation pools, keyed by template path and skin: SpriteSpineManager for the
// board symbols ("Prefabs/SpineAnim/SpineSymbol"), SpineManager for every other skeletal
// object. A pooled object is hidden while it waits, and a second return of it does nothing,
// so that it is never handed to two owners at once.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace engine {
class SkeletonAnimation;
}

namespace game {

class SpinePoolObject : public engine::Component {
 public:
  std::string path;
  std::string skin;
  std::string animPlaying;
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;  // fetched on first need
  bool inPool = false;

  void Init(const std::string& path, const std::string& skin, const std::string& animation);
  void Start() override;
  void Update() override;
  // Back to the pool of the right manager.
  void Recircle();
  // animPlaying on track 0, looped.
  void SetAnimation();
  void SetAnimation(const std::string& animName, bool loop);

 private:
  engine::SkeletonAnimation* Skeleton();
};

class SpinePoolBase : public engine::Component {
 public:
  static constexpr const char* defaultSkinName = "default";
  std::map<std::string, std::map<std::string, std::deque<engine::Ref<engine::GameObject>>>> pools;
  std::vector<engine::Ref<engine::GameObject>> listObjectUsing;

  engine::GameObject* GetSpine(const std::string& path, const std::string& skin, const std::string& animation);
  void RecircleSpine(engine::GameObject* gameObject);
  void RecircleAllUsingSpineObject();
  size_t PooledCount(const std::string& path, const std::string& skin) const;

 protected:
  virtual void OnHandOut(engine::GameObject*) {}
  // The first instance is kept across scenes; a later copy destroys its own object.
  bool TakeSlot(engine::Ref<SpinePoolBase>& slot);
};

class SpineManager : public SpinePoolBase {
 public:
  // The first manager; one is made (kept across scenes) when none exists yet.
  static SpineManager* Instance();
  static bool Exists();
  void Awake() override;
};

class SpriteSpineManager : public SpinePoolBase {
 public:
  static constexpr const char* kSpineSymbol = "Prefabs/SpineAnim/SpineSymbol";
  static SpriteSpineManager* Instance();
  static bool Exists();
  void Awake() override;

 protected:
  void OnHandOut(engine::GameObject* go) override;
};

}  // namespace game
