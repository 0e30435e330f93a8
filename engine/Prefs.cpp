/*
 * Holds the preferences as one JSON object in memory, read from disk at the first access through
 * Loaded(). Setters change that object and mark it dirty; FlushIfDirty or Save then writes all of
 * it. A failed write leaves the store dirty but sets writeFailed, which holds back the ordinary
 * flush until another change or an explicit retry.
 */
#include "engine/Prefs.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace engine {
namespace {
using json = nlohmann::ordered_json;
struct PrefsState {
  bool loaded = false;
  bool dirty = false;
  bool writeFailed = false;  // the frame's flush waits for the next change
  json values = json::object();
};
PrefsState& P() {
  static PrefsState p;
  return p;
}

// Text that fails to parse arrives as a discarded value, which is not an object and so fails here
// too. Booleans, nulls and nested values are refused.
bool ValidStore(const json& j) {
  if (!j.is_object()) return false;
  for (auto& [k, v] : j.items())
    if (!(v.is_number() || v.is_string())) return false;
  return true;
}

PrefsState& Loaded() {
  auto& p = P();
  if (!p.loaded) {
    // Set before reading, so a missing or damaged file is not tried again at every access.
    p.loaded = true;
    p.values = json::object();
    if (auto text = FileSystem::ReadFile(PlayerPrefs::FilePath())) {
      json j = json::parse(*text, nullptr, false);
      if (ValidStore(j)) {
        p.values = std::move(j);
      } else {
        // Keep the unreadable file for support rather than overwrite it silently.
        FileSystem::Rename(PlayerPrefs::FilePath(), PlayerPrefs::FilePath() + ".corrupt");
        Log::Error("Preferences file is damaged; kept as prefs.json.corrupt and started empty");
      }
    }
  }
  return p;
}
void Set(const std::string& key, json v) {
  auto& p = Loaded();
  p.values[key] = std::move(v);
  p.dirty = true;
  p.writeFailed = false;
}
}  // namespace

std::string PlayerPrefs::FilePath() { return Application::persistentDataPath() + "/prefs.json"; }

int PlayerPrefs::GetInt(const std::string& key, int def) {
  auto& p = Loaded();
  auto it = p.values.find(key);
  if (it == p.values.end() || !it->is_number_integer()) return def;
  return it->get<int>();
}
float PlayerPrefs::GetFloat(const std::string& key, float def) {
  auto& p = Loaded();
  auto it = p.values.find(key);
  // Types are not converted: an integer read as a float gives the default. A float set to 2 is
  // written as 2.0, so it is still a float after a reload.
  if (it == p.values.end() || !it->is_number_float()) return def;
  return it->get<float>();
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
  auto& p = Loaded();
  auto it = p.values.find(key);
  if (it == p.values.end() || !it->is_string()) return def;
  return it->get<std::string>();
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) {
  // Through the float's shortest text, so that the file holds 4.99 and not 4.98999977.
  char buf[32];
  // to_chars gives the shortest digits that restore the same float; reading them back as a double
  // gives the value nearest to that text.
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  double shortest = value;
  std::from_chars(buf, r.ptr, shortest);
  Set(key, json(shortest));
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().values.contains(key); }
void PlayerPrefs::DeleteKey(const std::string& key) {
  auto& p = Loaded();
  // Deleting an absent key changes nothing, so it causes no write.
  if (p.values.erase(key)) {
    p.dirty = true;
    p.writeFailed = false;
  }
}
void PlayerPrefs::DeleteAll() {
  auto& p = Loaded();
  p.values = json::object();
  p.dirty = true;
  p.writeFailed = false;
}
void PlayerPrefs::Save() {
  auto& p = Loaded();
  bool ok = FileSystem::WriteFileAtomic(FilePath(), p.values.dump(1));
  p.dirty = !ok;
  p.writeFailed = !ok;
}
// Looks at P() and not Loaded(), so the check made every frame never reads the file itself.
void PlayerPrefs::FlushIfDirty(bool retryFailed) {
  // A write that failed (a full disk) is not retried every frame, with a log line each.
  if (P().loaded && P().dirty && (retryFailed || !P().writeFailed)) Save();
}
void PlayerPrefs::Reload() {
  // Unsaved changes are lost here, since the next access replaces the values with the file's.
  P().loaded = false;
  P().dirty = false;
  P().writeFailed = false;
}
std::string PlayerPrefs::Dump() { return Loaded().values.dump(); }
bool PlayerPrefs::Load(const std::string& text) {
  json j = json::parse(text, nullptr, false);
  if (!ValidStore(j)) return false;
  // Loaded() has to run before the values are replaced; otherwise the first later access would
  // read the file over them. Invalid text has already returned, leaving the store as it was.
  auto& p = Loaded();
  p.values = std::move(j);
  p.dirty = true;
  p.writeFailed = false;
  return true;
}

}  // namespace engine
