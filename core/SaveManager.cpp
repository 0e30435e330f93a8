/*
 * Holds the settings records in memory and moves them to and from the preference store as JSON.
 * The first GetInstance call loads them; later changes stay in memory until SaveAll.
 */
#include "core/SaveManager.h"

#include <memory>

namespace game {
namespace {
std::unique_ptr<SaveManager>& Slot() {
  static std::unique_ptr<SaveManager> s;
  return s;
}
}  // namespace

void to_json(nlohmann::ordered_json& j, const AudioSettingData& d) {
  j = nlohmann::ordered_json{{"isSoundOn", d.isSoundOn}, {"isBGMOn", d.isBGMOn}};
}

void from_json(const nlohmann::json& j, AudioSettingData& d) {
  // On an array or a number, find would match nothing and give the defaults in silence. The throw
  // makes FromJson return none, so Load logs the damage.
  if (!j.is_object()) throw nlohmann::json::type_error::create(302, "settings are not an object", &j);
  if (auto it = j.find("isSoundOn"); it != j.end()) d.isSoundOn = it->get<bool>();
  if (auto it = j.find("isBGMOn"); it != j.end()) d.isBGMOn = it->get<bool>();
}

std::string AudioSettingData::ToJsonText() const { return SerializeHelper::ToJson(*this); }

SaveManager::SaveManager() : audioSettingData(Load<AudioSettingData>()) {}

SaveManager& SaveManager::GetInstance() {
  auto& s = Slot();
  // make_unique cannot reach the private constructor, hence the plain new.
  if (!s) s.reset(new SaveManager());
  return *s;
}

void SaveManager::Reset() { Slot().reset(); }

void SaveManager::SaveAll() {
  Save(audioSettingData);
  // Called when the app loses focus or is paused: it may be killed before the next frame.
  engine::PlayerPrefs::Save();
}

}  // namespace game
