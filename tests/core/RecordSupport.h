#pragma once
// A private data folder, a frozen wall clock and a clean log for each record test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/IOHelper.h"
#include "core/RecordManager.h"
#include "core/SaveManager.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Messenger.h"
#include "engine/Prefs.h"
#include "support/TempDir.h"

namespace recordtest {

inline const engine::DateTime kNow = engine::DateTime::FromCivil(2026, 12, 26, 9, 30, 0);

struct RecordFixture : ::testing::Test {
  testsupport::TempDir dir;
  std::string oldPath;

  void SetUp() override {
    oldPath = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(dir.str());
    engine::PlayerPrefs::Reload();
    game::SaveManager::Reset();
    engine::Clock::Freeze(kNow);
    engine::Log::Clear();
    engine::Messenger::Cleanup();
    game::IOHelper::SetKey(game::IOHelper::kDefaultKey);
    game::RecordManager::androidLog = nullptr;
  }
  void TearDown() override {
    engine::FileSystem::SetFaultHook(nullptr);
    engine::Clock::SetSource(nullptr);
    engine::Messenger::Cleanup();
    game::IOHelper::SetKey(game::IOHelper::kDefaultKey);
    game::RecordManager::androidLog = nullptr;
    game::SaveManager::Reset();
    engine::Application::SetPersistentDataPath(oldPath);
    engine::PlayerPrefs::Reload();
  }

  std::string saveDir() const { return dir.str() + "/Save"; }
  std::string saveFile() const { return saveDir() + "/GameData.sav"; }

  // A manager started as the game starts it (save file on).
  static game::RecordManager Started() {
    game::RecordManager m;
    m.InitializeRecord();
    return m;
  }
  // What the file holds now, read the way the next start reads it.
  std::optional<game::GameData> OnDisk() const { return game::IOHelper::GetData(saveFile()).data; }
  // The temporary files of writes to the save file that are still there.
  std::vector<std::string> Temporaries() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(saveDir(), ec)) {
      const std::string name = e.path().filename().string();
      if (name == "GameData.sav.tmp" || name.rfind("GameData.sav.tmp.", 0) == 0) out.push_back(name);
    }
    return out;
  }
  void WriteRaw(const std::string& text) const {
    engine::FileSystem::CreateDirectories(saveDir());
    ASSERT_TRUE(engine::FileSystem::WriteFileAtomic(saveFile(), text));
  }
};

}  // namespace recordtest
