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
};

class TextAsset : public Asset {
 public:
  std::string text;  // the file's bytes, unconverted
};

class Resources {
 public:
  using Loader = std::function<std::shared_ptr<Asset>(const std::string& file, const std::string& path)>;

  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::dynamic_pointer_cast<T>(LoadKind(typeid(T), path));
  }
  static std::shared_ptr<Asset> LoadKind(std::type_index kind, const std::string& path);

  // A kind is read from the first existing file of path + one of its extensions.
  static void RegisterKind(std::type_index kind, std::vector<std::string> extensions, Loader loader);

  // Supplies a resource from memory (tests, the runner's --file); it wins over the folder.
  static void Override(std::type_index kind, const std::string& path, std::shared_ptr<Asset> asset);
  static void OverrideText(const std::string& path, std::string text);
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
