/*
 * Reuses skeletal-animation objects instead of instantiating one for each need. GetSpine takes a
 * waiting object for the path and skin, or instantiates the template that ResMgr loads, and notes
 * it in listObjectUsing. SpinePoolObject::Recircle picks the manager by path and gives the object
 * back through RecircleSpine. The path and skin stored on the object are its key on return, so
 * changing them while it is out changes the queue it goes to.
 */
#include "core/SpineManager.h"

#include <algorithm>

#include "core/ResMgr.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/SpriteRenderer.h"

namespace game {
namespace {
engine::Ref<SpinePoolBase>& SpineSlot() {
  static engine::Ref<SpinePoolBase> r;
  return r;
}
engine::Ref<SpinePoolBase>& SymbolSlot() {
  static engine::Ref<SpinePoolBase> r;
  return r;
}

template <class T>
T* InstanceOf(engine::Ref<SpinePoolBase>& slot, const char* name) {
  // The cast holds because each slot is filled only by the Awake of its own manager type; storing
  // another type there would break it.
  if (SpinePoolBase* m = slot.get(); m && !m->destroyPending()) return static_cast<T*>(m);
  engine::GameObject* go = engine::GameObject::Create(name);
  return go->AddComponent<T>();
}
}  // namespace

// ---------------------------------------------------------------- SpinePoolObject

engine::SkeletonAnimation* SpinePoolObject::Skeleton() {
  if (!skeletonAnimation) skeletonAnimation = GetComponent<engine::SkeletonAnimation>();
  return skeletonAnimation.get();
}

// Only stores the values; the skin reaches the skeleton in Start, and the animation when
// SetAnimation is called.
void SpinePoolObject::Init(const std::string& p, const std::string& s, const std::string& animation) {
  path = p;
  skin = s;
  animPlaying = animation;
  inPool = false;
}

void SpinePoolObject::Start() {
  engine::SkeletonAnimation* sa = Skeleton();
  if (!sa) return;
  sa->initialSkinName = skin;
  sa->SetSkin(skin);
  if (path == SpriteSpineManager::kSpineSymbol)
    if (auto* r = sa->renderer()) r->sortingOrder = 3;
}

void SpinePoolObject::Update() {
  // An animation set on an object that is marked as pooled is cleared at its next update.
  if (inPool)
    if (engine::SkeletonAnimation* sa = Skeleton()) sa->ClearTracks();
}

void SpinePoolObject::SetAnimation() { SetAnimation(animPlaying, true); }

void SpinePoolObject::SetAnimation(const std::string& animName, bool loop) {
  // An empty name leaves the current track as it is.
  if (engine::SkeletonAnimation* sa = Skeleton(); sa && !animName.empty()) sa->SetAnimation(0, animName, loop);
}

void SpinePoolObject::Recircle() {
  if (inPool) return;
  SpinePoolBase* manager = nullptr;
  if (path == SpriteSpineManager::kSpineSymbol) {
    if (gameObject->name != skin) gameObject->name = skin;
    // Exists is asked first, as Instance would make a new manager just to take the object back.
    if (SpriteSpineManager::Exists()) manager = SpriteSpineManager::Instance();
  } else if (SpineManager::Exists()) {
    manager = SpineManager::Instance();
  }
  // Set even when there is no manager; the object then stays under its parent and a second call
  // does nothing.
  inPool = true;
  if (engine::SkeletonAnimation* sa = Skeleton()) sa->ClearTracks();
  if (!manager) return;
  transform->SetParent(manager->transform, false);
  transform->SetLocalPosition({0, 0, 0});
  // Scale is not reset here; for symbols, OnHandOut sets it when the object goes out again.
  transform->SetLocalEulerAngles({0, 0, 0});
  manager->RecircleSpine(gameObject);
}

// ---------------------------------------------------------------- pools

bool SpinePoolBase::TakeSlot(engine::Ref<SpinePoolBase>& slot) {
  // The holder itself may come through here again without being destroyed.
  if (SpinePoolBase* first = slot.get(); first && first != this) {
    engine::Destroy(gameObject);
    return false;
  }
  slot = this;
  engine::DontDestroyOnLoad(gameObject);
  return true;
}

engine::GameObject* SpinePoolBase::GetSpine(const std::string& path, const std::string& skin,
                                            const std::string& animation) {
  engine::GameObject* go = nullptr;
  if (auto p = pools.find(path); p != pools.end())
    if (auto s = p->second.find(skin); s != p->second.end()) {
      auto& queue = s->second;
      // Objects that died while waiting are dropped as they are met. With a dead entry, then A,
      // then B in the queue, the dead one is popped, A is taken and B goes on waiting.
      while (!queue.empty() && !go) {
        go = queue.front().get();
        queue.pop_front();
        if (go && go->destroyPending()) go = nullptr;
      }
    }
  if (!go) {
    // The template comes from the loader's cache after the first call. Callers must expect null
    // when the path holds no template.
    auto t = ResMgr::GetInstance()->LoadAssetSync<engine::Template>(path);
    if (!t) return nullptr;
    go = engine::Instantiate(t);
    if (!go) return nullptr;
  }
  auto* spo = go->GetComponent<SpinePoolObject>();
  if (!spo) spo = go->AddComponent<SpinePoolObject>();
  spo->path = path;
  spo->skin = skin;
  // The animation is only noted here; the caller starts it with SetAnimation().
  spo->animPlaying = animation;
  spo->inPool = false;
  go->SetActive(true);
  // The skin shows from the first drawn frame, not only after the object's first update.
  if (auto* sa = go->GetComponent<engine::SkeletonAnimation>(); sa && !skin.empty() && sa->skinName() != skin) {
    sa->initialSkinName = skin;
    sa->SetSkin(skin);
  }
  // Runs after activation and the skin change, so an override has the last word on the object's
  // state.
  OnHandOut(go);
  listObjectUsing.push_back(go);
  return go;
}

void SpinePoolBase::RecircleSpine(engine::GameObject* gameObject) {
  if (!gameObject) return;
  auto* spo = gameObject->GetComponent<SpinePoolObject>();
  if (!spo) return;
  auto& queue = pools[spo->path][spo->skin];
  // The queue is searched instead of testing inPool, because Recircle sets that flag before it
  // calls here and a first return would be turned away.
  if (std::any_of(queue.begin(), queue.end(), [gameObject](auto& r) { return r.get() == gameObject; })) return;
  spo->inPool = true;
  gameObject->SetActive(false);
  queue.push_back(gameObject);
  std::erase_if(listObjectUsing, [gameObject](auto& r) { return r.raw() == gameObject; });
}

void SpinePoolBase::RecircleAllUsingSpineObject() {
  std::vector<engine::GameObject*> without;
  // Each Recircle can remove its object from this list, so the walk goes from the back: with A, B,
  // C, returning C leaves A and B at their indices.
  for (size_t i = listObjectUsing.size(); i-- > 0;) {
    if (i >= listObjectUsing.size()) continue;  // a return above took more than one entry
    engine::GameObject* go = listObjectUsing[i].get();
    if (!go) continue;
    if (auto* spo = go->GetComponent<SpinePoolObject>()) spo->Recircle();
    else without.push_back(go);
  }
  // Objects without a SpinePoolObject have no key to be pooled under; they are only dropped from
  // the list, neither hidden nor destroyed.
  std::erase_if(listObjectUsing, [&](auto& r) {
    return std::find(without.begin(), without.end(), r.get()) != without.end();
  });
}

size_t SpinePoolBase::PooledCount(const std::string& path, const std::string& skin) const {
  auto p = pools.find(path);
  if (p == pools.end()) return 0;
  auto s = p->second.find(skin);
  if (s == p->second.end()) return 0;
  // Entries whose object is gone stay queued until GetSpine meets them, so they are left out of
  // the count.
  return static_cast<size_t>(std::count_if(s->second.begin(), s->second.end(), [](auto& r) { return r.get() != nullptr; }));
}

SpineManager* SpineManager::Instance() { return InstanceOf<SpineManager>(SpineSlot(), "SpineManager"); }
bool SpineManager::Exists() { return SpineSlot().get() != nullptr; }
void SpineManager::Awake() { TakeSlot(SpineSlot()); }

SpriteSpineManager* SpriteSpineManager::Instance() {
  return InstanceOf<SpriteSpineManager>(SymbolSlot(), "SpriteSpineManager");
}
bool SpriteSpineManager::Exists() { return SymbolSlot().get() != nullptr; }
void SpriteSpineManager::Awake() { TakeSlot(SymbolSlot()); }
// Undoes any scaling by the previous user, which Recircle leaves in place.
void SpriteSpineManager::OnHandOut(engine::GameObject* go) { go->transform->SetLocalScale({1, 1, 1}); }

}  // namespace game
