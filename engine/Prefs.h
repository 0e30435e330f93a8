#pragma once
// The key-value preference store (ints, floats and texts by key), kept in
// "<data folder>/prefs.json". Changes are written at the end of the frame they were made in
// and on Save(); every write replaces the whole file safely.
#include <string>

namespace engine {

class PlayerPrefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();

  // Writes pending changes; the frame loop calls it once a frame. After a failed write it
  // waits for the next change, unless asked to retry (quit does).
  static void FlushIfDirty(bool retryFailed = false);
  // Forgets the in-memory state so the next access reads the file again (tests, restarts).
  static void Reload();
  // The whole store as JSON text, and a preload from such text (tests and support).
  static std::string Dump();
  static bool Load(const std::string& json);
  static std::string FilePath();
};

}  // namespace engine
