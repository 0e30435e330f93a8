/*
 * Finds, loads and caches assets by kind and path. LoadKind looks in the overrides, then in the
 * cache, and only then has FindFile try the kind's extensions under the asset folder and passes
 * the file to that kind's loader. The kinds, the cache and the overrides share the ResState behind
 * R(), which registers the built-in kinds on first use. Both maps are keyed by type and path, so
 * one path can serve as a text and as a template at once.
 */
#include "engine/Resources.h"

#include "engine/Application.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Scene.h"

namespace engine {
namespace {
struct Kind {
  // Tried in this order; the first existing file wins.
  std::vector<std::string> extensions;
  Resources::Loader loader;
};
struct ResState {
  std::map<std::type_index, Kind> kinds;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> overrides;
  bool builtinsRegistered = false;
};
ResState& R() {
  static ResState r;
  if (!r.builtinsRegistered) {
    // Built-ins are entered before R() first returns, so a later RegisterKind for the same type
    // replaces the built-in one.
    r.builtinsRegistered = true;
    // The empty extension comes first, so "Data/levels.csv" is found as written, while
    // "Data/levels" goes on to ".txt" and the rest.
    r.kinds[typeid(TextAsset)] = Kind{{"", ".txt", ".json", ".csv", ".bytes"},
                                      [](const std::string& file, const std::string&) -> std::shared_ptr<Asset> {
                                        auto text = FileSystem::ReadFile(file);
                                        if (!text) return nullptr;
                                        auto a = std::make_shared<TextAsset>();
                                        a->text = std::move(*text);
                                        return a;
                                      }};
    r.kinds[typeid(Template)] = Kind{{".json"}, [](const std::string& file, const std::string&) -> std::shared_ptr<Asset> {
                                       auto text = FileSystem::ReadFile(file);
                                       if (!text) return nullptr;
                                       // With exceptions off, bad JSON comes back as a discarded
                                       // value, which the next check turns into a logged failure.
                                       Json j = Json::parse(*text, nullptr, false);
                                       if (j.is_discarded() || !j.is_object()) {
                                         Log::Error("Template is not valid JSON: " + file);
                                         return nullptr;
                                       }
                                       auto t = std::make_shared<Template>();
                                       t->root = std::make_shared<const Json>(std::move(j));
                                       return t;
                                     }};
    // A sprite is its PNG; a sidecar alone may cut it from another sheet.
    r.kinds[typeid(Sprite)] = Kind{{".png", ".sprite.json"}, [](const std::string& file, const std::string&) {
                                     return std::shared_ptr<Asset>(Sprite::LoadFile(file));
                                   }};
  }
  return r;
}
std::string LastElement(const std::string& path) {
  auto p = path.find_last_of('/');
  return p == std::string::npos ? path : path.substr(p + 1);
}
}  // namespace

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos)
    return false;
  size_t start = 0;
  // The bound is <= so that a trailing slash is seen as an empty last part: for "a/b/" start
  // reaches 4, the size, and the path is refused. "a/b" ends the loop with start at 4, past its
  // size of 3.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    auto part = path.substr(start, end - start);
    if (part == ".." || part == "." || part.empty()) return false;
    start = end + 1;
  }
  return true;
}

void Resources::RegisterKind(std::type_index kind, std::vector<std::string> extensions, Loader loader) {
  R().kinds[kind] = Kind{std::move(extensions), std::move(loader)};
}

std::string Resources::FindFile(std::type_index kind, const std::string& path) {
  auto& r = R();
  auto k = r.kinds.find(kind);
  if (k == r.kinds.end() || !IsSafePath(path)) return {};
  const std::string base = Application::assetPath() + "/" + path;
  for (auto& ext : k->second.extensions) {
    std::string file = base + ext;
    // Directories are passed over because the empty extension would otherwise match a folder of
    // the same name.
    if (FileSystem::Exists(file) && !FileSystem::IsDirectory(file)) return file;
  }
  return {};
}

bool Resources::Exists(std::type_index kind, const std::string& path) {
  // An override counts even when no file lies under the path.
  return R().overrides.count({kind, path}) || !FindFile(kind, path).empty();
}

std::shared_ptr<Asset> Resources::LoadKind(std::type_index kind, const std::string& path) {
  auto& r = R();
  // Overrides come before the cache and the path check, so they work for any path string, and a
  // null override makes the load return null.
  if (auto o = r.overrides.find({kind, path}); o != r.overrides.end()) return o->second;
  if (auto c = r.cache.find({kind, path}); c != r.cache.end()) return c->second;
  if (!IsSafePath(path)) {
    Log::Error("Resource path refused: \"" + path + "\"");
    return nullptr;
  }
  auto k = r.kinds.find(kind);
  if (k == r.kinds.end()) {
    Log::Error(std::string("No loader for resource kind ") + kind.name() + ": " + path);
    return nullptr;
  }
  std::string file = FindFile(kind, path);
  std::shared_ptr<Asset> asset;
  if (!file.empty()) {
    try {
      asset = k->second.loader(file, path);
    } catch (const std::exception& e) {
      // A loader that throws leaves asset null and ends in the same warning and null result as a
      // missing file.
      Log::Error("Resource failed to load: " + path + ": " + e.what());
    }
  }
  if (!asset) {
    Log::Warning("Resource not found: " + path);
    return nullptr;
  }
  // The path is always set to the requested one; name and source are filled in only where the
  // loader left them empty.
  asset->path = path;
  if (asset->name.empty()) asset->name = LastElement(path);
  if (asset->source.empty()) asset->source = file;
  // Only successes are cached, so a failed path is searched again, and warned about again, on the
  // next request.
  r.cache[{kind, path}] = asset;
  return asset;
}

void Resources::Override(std::type_index kind, const std::string& path, std::shared_ptr<Asset> asset) {
  if (asset) {
    asset->path = path;
    if (asset->name.empty()) asset->name = LastElement(path);
  }
  R().overrides[{kind, path}] = std::move(asset);
}
void Resources::OverrideText(const std::string& path, std::string text, std::string source) {
  auto a = std::make_shared<TextAsset>();
  a->text = std::move(text);
  a->source = std::move(source);
  // Applies to text loads only; a Template load of the same path still goes to its own override,
  // cache entry or file.
  Override(typeid(TextAsset), path, a);
}
// Cached assets are untouched, so a path loaded from its file before the override yields that same
// asset again.
void Resources::ClearOverrides() { R().overrides.clear(); }
// Assets still held elsewhere live on through their shared pointers, but the next load reads the
// file anew into a separate object.
void Resources::UnloadUnusedAssets() { R().cache.clear(); }

}  // namespace engine
