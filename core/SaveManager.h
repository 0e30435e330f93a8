#pragma once
// The settings store: small settings records kept as JSON in the preference store under the
// short name of their type ("AudioSettingData"). The start-up driver saves them at every
// change of focus or pause and on quit, not at each toggle.
#include <string>

#include <nlohmann/json.hpp>

#include "core/SerializeHelper.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace game {

// Marker of the records the settings store keeps.
struct INeedSaveData {
  virtual ~INeedSaveData() = default;
};

struct SaveData : INeedSaveData {
  virtual std::string TypeName() const = 0;
  virtual std::string ToJsonText() const = 0;
};

struct AudioSettingData : SaveData {
  static constexpr const char* kTypeName = "AudioSettingData";
  bool isSoundOn = true;
  bool isBGMOn = true;

  std::string TypeName() const override { return kTypeName; }
  std::string ToJsonText() const override;
};
void to_json(nlohmann::ordered_json& j, const AudioSettingData& d);
// Absent keys keep their defaults; a value that is not true or false throws.
void from_json(const nlohmann::json& j, AudioSettingData& d);

class SaveManager {
 public:
  AudioSettingData audioSettingData;

  // Made on first use; loads the audio settings then.
  static SaveManager& GetInstance();
  // Forgets the instance, so the next use loads from the store again (tests, restarts).
  static void Reset();

  template <class T>
  void Save(const T& data) {
    engine::PlayerPrefs::SetString(T::kTypeName, SerializeHelper::ToJson(data));
  }
  // Under the short name of the object's own type.
  void Save(const SaveData& data) { engine::PlayerPrefs::SetString(data.TypeName(), data.ToJsonText()); }

  // The stored record, or a new one with its defaults when nothing is stored. A stored text
  // that does not read as the record also gives the defaults (with a log line): the start-up
  // driver must never stop on a damaged setting.
  template <class T>
  T Load() {
    const std::string text = engine::PlayerPrefs::GetString(T::kTypeName, "");
    if (text.empty()) return T{};
    if (auto r = SerializeHelper::FromJson<T>(text)) return *r;
    engine::Log::Error(std::string("settings \"") + T::kTypeName + "\" are damaged; using the defaults");
    return T{};
  }

  // Writes every settings record and makes the store durable.
  void SaveAll();

 private:
  SaveManager();
};

// The short facade the rest of the game uses.
struct SaveMgr {
  static SaveManager& GetInstance() { return SaveManager::GetInstance(); }
  static void SaveAll() { SaveManager::GetInstance().SaveAll(); }
  static struct AudioSettingData& AudioSettingData() { return SaveManager::GetInstance().audioSettingData; }
};

}  // namespace game
