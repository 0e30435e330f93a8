#pragma once
// The resource loader: every resource the game names goes through it by path. A synchronous
// load caches what it finds for the whole run; an asynchronous queue runs at most
// ProcessorCount() loads at once and tells each request's listeners when it ends. The cache is
// keyed by the name alone: a name cached as one kind answers every later request for it.
//
// A name that finds nothing is remembered as missing and logged once (the game goes on with
// none); the queue then tells its listeners Failure, never Success with nothing.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"

namespace game {

class ResMgr : public engine::Component {
 public:
  using AssetType = std::optional<std::type_index>;  // empty: whatever kind the path holds

  class ILoadListeners {
   public:
    virtual ~ILoadListeners() = default;
    virtual void Success(const std::shared_ptr<engine::Asset>& asset) = 0;
    virtual void Failure() = 0;
  };

  class LoadListener : public ILoadListeners {
   public:
    using SuccessDelegate = std::function<void(const std::shared_ptr<engine::Asset>&)>;
    using FailureDelegate = std::function<void()>;
    explicit LoadListener(SuccessDelegate onSuccess = nullptr, FailureDelegate onFailure = nullptr)
        : OnSuccess(std::move(onSuccess)), OnFailure(std::move(onFailure)) {}
    void Success(const std::shared_ptr<engine::Asset>& asset) override {
      if (OnSuccess) OnSuccess(asset);
    }
    void Failure() override {
      if (OnFailure) OnFailure();
    }
    SuccessDelegate OnSuccess;
    FailureDelegate OnFailure;
  };

  struct ResLoadRequest {
    std::string m_AssetName;
    AssetType m_AssetType;
    std::vector<std::shared_ptr<ILoadListeners>> m_LstListeners;
    std::shared_ptr<engine::ResourceRequest> m_Request;
    bool m_IsKeepInMemory = false;
    bool m_Missing = false;  // started for a path that holds nothing: done at once, with none
    bool IsLoadedDone() const { return m_Missing || (m_Request && m_Request->isDone()); }
    std::shared_ptr<engine::Asset> Asset() const { return m_Request ? m_Request->asset() : nullptr; }
    void AddListener(const std::shared_ptr<ILoadListeners>& l);
  };

  struct AssetPack {
    AssetType m_AssetType;
    bool m_IsKeepInMemory = false;
    std::shared_ptr<engine::Asset> m_Asset;  // none for a name that found nothing
  };

  // The newest loader; one is made (kept across scenes) when a call comes before the first
  // scene's loader exists, so that no load is lost.
  static ResMgr* GetInstance();
  // True while a loader exists (the audio manager registers its sounds only then).
  static bool Exists();

  static int ProcessorCount();
  static void SetProcessorCount(int count);  // kept within 1..8

  std::shared_ptr<engine::Asset> LoadAssetSync(const std::string& assetName, AssetType assetType = std::nullopt);
  template <class T>
  std::shared_ptr<T> LoadAssetSync(const std::string& assetName) {
    return std::dynamic_pointer_cast<T>(LoadAssetSync(assetName, std::type_index(typeid(T))));
  }
  void LoadAsset(const std::string& assetName, std::shared_ptr<ILoadListeners> loadListeners,
                 AssetType assetType = std::nullopt, bool isKeepInMemory = false);
  void ReleaseAsset(const std::string& assetName, bool canRealseKeepInMemory);
  void ReleaseAllAsset();

  bool IsCached(const std::string& assetName) const { return m_DicLoadedAsset.count(assetName) > 0; }
  size_t RunningCount() const { return m_LstLoadingAsset.size(); }
  size_t WaitingCount() const { return m_QueWaitLoadAsset.size(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The kind a path holds, for loads that name none: the first of template, sprite, audio
  // clip, skeleton, text whose file exists; none when there is no such resource.
  static AssetType KindOfPath(const std::string& path);

 private:
  void Finish(ResLoadRequest& request);
  void LogMissing(const std::string& assetName);

  std::vector<std::unique_ptr<ResLoadRequest>> m_LstLoadingAsset;
  std::deque<std::unique_ptr<ResLoadRequest>> m_QueWaitLoadAsset;
  std::map<std::string, AssetPack> m_DicLoadedAsset;
  std::set<std::string> missingLogged_;
};

}  // namespace game
