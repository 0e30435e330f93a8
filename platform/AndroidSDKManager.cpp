#include "platform/AndroidSDKManager.h"

#include "core/GameDataManager.h"
#include "core/NotYet.h"
#include "engine/HostBridge.h"
#include "engine/Time.h"

namespace game {
namespace {
engine::Ref<AndroidSDKManager>& Current() {
  static engine::Ref<AndroidSDKManager> r;
  return r;
}

bool AdsRemoved() {
  GameDataManager* m = GameDataManager::Instance();
  return m && m->gameData.removeAds;
}
}  // namespace

AndroidSDKManager* AndroidSDKManager::Instance() {
  if (AndroidSDKManager* m = Current().get(); m && !m->destroyPending()) return m;
  engine::GameObject* go = engine::GameObject::Create("AndroidSDKManager");
  return go->AddComponent<AndroidSDKManager>();
}

void AndroidSDKManager::Deserialize(const engine::Json& j) { useSDK = j.value("useSDK", useSDK); }

void AndroidSDKManager::Awake() {
  if (AndroidSDKManager* first = Current().get(); first && first != this) {
    engine::Destroy(gameObject);
    return;
  }
  Current() = this;
  engine::DontDestroyOnLoad(gameObject);
  NotYet("host app calls beyond the banner and item use");
}

void AndroidSDKManager::ShowBanner() {
  if (AdsRemoved()) return;
  if (engine::Time::time < bannerShowTime) return;
  bannerShowTime = engine::Time::time + 120;
  engine::HostBridge::CallInstance("ShowBanner");
}

void AndroidSDKManager::Use(const std::string& name) { engine::HostBridge::CallInstance("Use", name); }

}  // namespace game
