/*
 * Loads resources by name, either at once or through a queue, and keeps the results in one cache.
 * LoadAsset answers from the cache, joins a request for the same name that is already running or
 * waiting, or queues a new one. Update ends the loads that are done, through Finish, and then
 * starts waiting ones in the freed places. LoadAssetSync shares the cache but does not look at the
 * queue, so a name can be loaded both ways at the same time.
 */
#include "core/ResMgr.h"

#include <algorithm>
#include <thread>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/SpriteRenderer.h"

namespace game {
namespace {
engine::Ref<ResMgr>& Current() {
  static engine::Ref<ResMgr> r;
  return r;
}
int& Processors() {
  static int n = 1;
  return n;
}
}  // namespace

void ResMgr::ResLoadRequest::AddListener(const std::shared_ptr<ILoadListeners>& l) {
  if (!l) return;
  // A listener that joins the same request twice is still told once.
  if (std::find(m_LstListeners.begin(), m_LstListeners.end(), l) == m_LstListeners.end()) m_LstListeners.push_back(l);
}

ResMgr* ResMgr::GetInstance() {
  // A loader already marked for destruction is passed over, so the caller gets a new one that
  // outlives this frame.
  if (ResMgr* r = Current().get(); r && !r->destroyPending()) return r;
  engine::GameObject* go = engine::GameObject::Create("ResMgr");
  return go->AddComponent<ResMgr>();
}

bool ResMgr::Exists() { return Current().get() != nullptr; }

int ResMgr::ProcessorCount() { return Processors(); }
void ResMgr::SetProcessorCount(int count) { Processors() = std::clamp(count, 1, 8); }

void ResMgr::Awake() {
  // hardware_concurrency may give 0 when the number is unknown; the clamp turns that into 1, and
  // 16 into 8.
  SetProcessorCount(static_cast<int>(std::thread::hardware_concurrency()));
  // The newest loader takes the slot; an older one keeps running its own queue.
  Current() = this;
  engine::DontDestroyOnLoad(gameObject);
}

void ResMgr::OnDestroy() {
  // Only the loader in the slot may clear it. An older one that is destroyed after a newer one
  // took over must leave the newer in place.
  if (Current().raw() == this) Current().reset();
}

ResMgr::AssetType ResMgr::KindOfPath(const std::string& path) {
  static const std::type_index kinds[] = {typeid(engine::Template), typeid(engine::Sprite), typeid(engine::AudioClip),
                                          typeid(engine::SkeletonData), typeid(engine::TextAsset)};
  for (const auto& k : kinds)
    if (engine::Resources::Exists(k, path)) return k;
  return std::nullopt;
}

void ResMgr::LogMissing(const std::string& assetName) {
  if (missingLogged_.insert(assetName).second) engine::Log::Warning("Resource missing: " + assetName);
}

// The entry is stored with its keep flag set, so ReleaseAsset drops it only when told to release
// kept assets. A cache hit ignores assetType; the typed overload then gives null if the cached
// asset is of another kind.
std::shared_ptr<engine::Asset> ResMgr::LoadAssetSync(const std::string& assetName, AssetType assetType) {
  if (auto it = m_DicLoadedAsset.find(assetName); it != m_DicLoadedAsset.end()) return it->second.m_Asset;
  AssetType kind = assetType ? assetType : KindOfPath(assetName);
  std::shared_ptr<engine::Asset> asset;
  if (kind && engine::Resources::Exists(*kind, assetName)) asset = engine::Resources::LoadKind(*kind, assetName);
  if (!asset) LogMissing(assetName);
  // A name that found nothing stays none for the run: it is not looked for again.
  m_DicLoadedAsset[assetName] = AssetPack{assetType, true, asset};
  return asset;
}

// A listener can be told before this call returns (empty name or cached name) or from a later
// Update, so callers must be ready for both.
void ResMgr::LoadAsset(const std::string& assetName, std::shared_ptr<ILoadListeners> loadListeners, AssetType assetType,
                       bool isKeepInMemory) {
  if (assetName.empty()) {
    if (loadListeners) loadListeners->Failure();
    return;
  }
  if (auto it = m_DicLoadedAsset.find(assetName); it != m_DicLoadedAsset.end()) {
    if (loadListeners) {
      if (it->second.m_Asset) loadListeners->Success(it->second.m_Asset);
      else loadListeners->Failure();
    }
    return;
  }
  for (auto& r : m_LstLoadingAsset)
    if (r->m_AssetName == assetName) {
      // The request keeps the type and keep flag of its first caller; those of a joining call are
      // not used.
      r->AddListener(loadListeners);
      return;
    }
  for (auto& r : m_QueWaitLoadAsset)
    if (r->m_AssetName == assetName) {
      r->AddListener(loadListeners);
      return;
    }
  auto r = std::make_unique<ResLoadRequest>();
  r->m_AssetName = assetName;
  r->m_AssetType = assetType;
  r->m_IsKeepInMemory = isKeepInMemory;
  r->AddListener(loadListeners);
  m_QueWaitLoadAsset.push_back(std::move(r));
}

void ResMgr::Finish(ResLoadRequest& request) {
  std::shared_ptr<engine::Asset> asset = request.Asset();
  if (!asset) LogMissing(request.m_AssetName);
  for (auto& l : request.m_LstListeners) {
    if (!l) continue;
    if (asset) {
      l->Success(asset);
      // The first listener's pass fills the cache and later ones find the entry there. An entry
      // that a synchronous load made in the meantime stays as it is, with its own keep flag.
      if (!m_DicLoadedAsset.count(request.m_AssetName))
        m_DicLoadedAsset[request.m_AssetName] = AssetPack{request.m_AssetType, request.m_IsKeepInMemory, asset};
    } else {
      l->Failure();
    }
  }
}

void ResMgr::Update() {
  // Last to first, as loads that end in the same frame are told in that order.
  for (size_t i = m_LstLoadingAsset.size(); i-- > 0;) {
    if (!m_LstLoadingAsset[i]->IsLoadedDone()) continue;
    // The request leaves the list before its listeners run. A listener that asks for the same name
    // again then cannot join this request and grow the listener list while Finish walks it.
    std::unique_ptr<ResLoadRequest> done = std::move(m_LstLoadingAsset[i]);
    // Going from the back, an erase moves only entries that were already visited.
    m_LstLoadingAsset.erase(m_LstLoadingAsset.begin() + static_cast<long>(i));
    Finish(*done);
  }
  // With a limit of 2 and five names waiting, the first Update starts two; once both are done, a
  // later Update ends them and starts the next two. A missing name also holds a place until the
  // next Update.
  while (static_cast<int>(m_LstLoadingAsset.size()) < ProcessorCount() && !m_QueWaitLoadAsset.empty()) {
    std::unique_ptr<ResLoadRequest> r = std::move(m_QueWaitLoadAsset.front());
    m_QueWaitLoadAsset.pop_front();
    AssetType kind = r->m_AssetType ? r->m_AssetType : KindOfPath(r->m_AssetName);
    if (kind && engine::Resources::Exists(*kind, r->m_AssetName))
      r->m_Request = engine::Resources::LoadAsyncKind(*kind, r->m_AssetName);
    else
      r->m_Missing = true;  // it ends at the next frame step, as a load would
    m_LstLoadingAsset.push_back(std::move(r));
  }
}

void ResMgr::ReleaseAsset(const std::string& assetName, bool canRealseKeepInMemory) {
  auto it = m_DicLoadedAsset.find(assetName);
  if (it == m_DicLoadedAsset.end()) return;
  if (it->second.m_IsKeepInMemory && !canRealseKeepInMemory) return;
  // The cache's own reference goes first, so that it does not keep the asset in use during the
  // unload.
  m_DicLoadedAsset.erase(it);
  engine::Resources::UnloadUnusedAssets();
}

void ResMgr::ReleaseAllAsset() {
  // Kept entries go too, and so do names remembered as missing, which are then looked up again but
  // not logged again. Running and waiting requests are untouched and can still fill the cache
  // later.
  m_DicLoadedAsset.clear();
  engine::Resources::UnloadUnusedAssets();
}

}  // namespace game
