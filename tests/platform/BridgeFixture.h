#pragma once
// The bridge on a device played by a recording host, beside a player record in a private data
// folder, with the wall clock frozen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameDataManager.h"
#include "core/StaticConfigManager.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/HostBridge.h"
#include "engine/Log.h"
#include "engine/Messenger.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "platform/AndroidSDKManager.h"
#include "platform/KestleEventManager.h"
#include "support/TempDir.h"

namespace bridgetest {

inline const engine::DateTime kNow = engine::DateTime::FromCivil(2026, 12, 26, 9, 30, 0);

struct BridgeFixture : ::testing::Test {
  testsupport::TempDir dir;
  std::string oldPath;
  std::shared_ptr<engine::RecordingHost> host = std::make_shared<engine::RecordingHost>();
  game::GameDataManager* record = nullptr;
  game::AndroidSDKManager* sdk = nullptr;
  std::vector<game::RewardList> shown;  // what the reward panel was asked to show
  int refreshes = 0;                    // "UI_Refresh" broadcasts

  void SetUp() override {
    oldPath = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(dir.str());
    engine::Engine::Reset();
    engine::PlayerPrefs::Reload();
    engine::Clock::Freeze(kNow);
    engine::Log::Clear();
    game::StaticConfigManager::Reset();
    game::AndroidSDKManager::screens = {};
    game::AndroidSDKManager::screens.ShowRewardList = [this](const game::RewardList& l) {
      shown.push_back(l);
      return true;
    };
    engine::Json node = {{"name", "GameDataManager"},
                         {"components", engine::Json::array({engine::Json{{"type", "GameDataManager"}}})}};
    record = engine::InstantiateNode(node)->GetComponent<game::GameDataManager>();
    sdk = game::AndroidSDKManager::Instance();
    engine::HostBridge::Bind(host);
  }
  void TearDown() override {
    game::AndroidSDKManager::screens = {};
    engine::Engine::Reset();
    engine::Resources::ClearOverrides();
    game::StaticConfigManager::Reset();
    engine::Clock::SetSource(nullptr);
    engine::Application::SetPersistentDataPath(oldPath);
    engine::PlayerPrefs::Reload();
  }

  // Counts "UI_Refresh" from now on (the bus has no listener otherwise).
  void CountRefreshes() {
    engine::Messenger::AddListener("UI_Refresh", this, [this] { ++refreshes; });
  }
  // The instance calls and static calls the host saw, as "Method(args)".
  std::vector<std::string> Calls() const { return host->Lines(); }
  // The analytics tokens sent, by event name, in order.
  std::vector<std::string> EventsSent() const {
    std::vector<std::string> out;
    for (const auto& line : engine::Log::Lines())
      if (line.text.rfind("SendAdjustEvent:Name=", 0) == 0) {
        const size_t from = sizeof("SendAdjustEvent:Name=") - 1;
        out.push_back(line.text.substr(from, line.text.find(',', from) - from));
      }
    return out;
  }
};

}  // namespace bridgetest
