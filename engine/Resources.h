#pragma once
// Resources by path under the asset folder. A path has no extension and may hold dots
// ("Levels/Screens/level_001_007.hide"). Loads are cached by path and kind; a missing
// resource gives none and one log line.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;  // last path element
  std::string path;  // as requested
  std::string source;  // the file it was read from, or what supplied it in memory; may be empty
};

class TextAsset : public Asset {
 public:
  std::string text;  // the file's bytes, unconverted
};

// An asynchronous load. It completes a set number of frames after it was asked for (one by
// default), at the start of that frame, so that the frame's updates see it done; the load
// itself then happens on the main thread. A missing resource completes with no asset.
class ResourceRequest {
 public:
  ResourceRequest(std::type_index kind, std::string path) : kind(kind), path(std::move(path)) {}
  const std::type_index kind;
  const std::string path;
  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  const std::shared_ptr<Asset>& asset() const { return asset_; }
  template <class T>
  std::shared_ptr<T> Get() const {
    return std::dynamic_pointer_cast<T>(asset_);
  }
  // Called when the load completes, in the order added; at once when it already has.
  void OnCompleted(std::function<void(ResourceRequest&)> fn);

 private:
  friend class Resources;
  bool done_ = false;
  float progress_ = 0;
  int framesLeft_ = 0;
  int latency_ = 1;
  std::shared_ptr<Asset> asset_;
  std::vector<std::function<void(ResourceRequest&)>> completed_;
  void Complete();
};

class Resources {
 public:
  using Loader = std::function<std::shared_ptr<Asset>(const std::string& file, const std::string& path)>;

  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::dynamic_pointer_cast<T>(LoadKind(typeid(T), path));
  }
  static std::shared_ptr<Asset> LoadKind(std::type_index kind, const std::string& path);

  template <class T>
  static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path) {
    return LoadAsyncKind(typeid(T), path);
  }
  static std::shared_ptr<ResourceRequest> LoadAsyncKind(std::type_index kind, const std::string& path);
  // Frames until an asynchronous load completes: 1 by default; 0 completes within the call.
  static void SetAsyncLatencyFrames(int frames);
  static int asyncLatencyFrames();
  // Advances the pending loads by one frame (the frame loop calls it in its input phase).
  static void PollAsync();
  // Forgets the pending loads without completing them (tests, after Engine::Reset).
  static void CancelAsyncLoads();
  static int pendingAsyncLoads();

  // A kind is read from the first existing file of path + one of its extensions.
  static void RegisterKind(std::type_index kind, std::vector<std::string> extensions, Loader loader);

  // Supplies a resource from memory (tests, the runner's --file); it wins over the folder.
  static void Override(std::type_index kind, const std::string& path, std::shared_ptr<Asset> asset);
  static void OverrideText(const std::string& path, std::string text, std::string source = "");
  static void ClearOverrides();
  static void UnloadUnusedAssets();  // drops the cache

  // A path from data must stay inside the asset folder.
  static bool IsSafePath(std::string_view path);
  // The file a path of a kind resolves to, or empty.
  static std::string FindFile(std::type_index kind, const std::string& path);
  // True when the path of that kind can be loaded.
  static bool Exists(std::type_index kind, const std::string& path);
};

}  // namespace engine
