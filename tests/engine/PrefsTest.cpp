/*
 * Checks that stored preferences survive a restart, an interrupted save and a damaged file. The
 * fixture points the store at a temporary folder, and Reload stands for the next start: it drops
 * what is in memory and reads the file again, so only what was saved comes back. Write failures
 * are injected through the FileSystem fault hook, which is told the step being taken and either
 * refuses it by returning false or breaks off by throwing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "engine/Prefs.h"
#include "support/TempDir.h"

using namespace engine;

namespace {
struct PrefsTest : ::testing::Test {
  testsupport::TempDir dir;
  std::string oldPath;
  // The old path is read before it is replaced, and the reload comes last so that values held from
  // the previous folder do not reach the test.
  void SetUp() override {
    oldPath = Application::persistentDataPath();
    Application::SetPersistentDataPath(dir.str());
    PlayerPrefs::Reload();
  }
  // The hook goes first: one test's hook refers to a local counter that no longer exists here. The
  // path is put back before the reload, so the reload reads the store that was in use before.
  void TearDown() override {
    FileSystem::SetFaultHook(nullptr);
    Application::SetPersistentDataPath(oldPath);
    PlayerPrefs::Reload();
  }
};
}  // namespace

TEST_F(PrefsTest, ValuesSurviveARestart) {
  PlayerPrefs::SetInt("/LEVEL_PROGRESS/", 7);
  PlayerPrefs::SetFloat("volume", 0.5f);
  PlayerPrefs::SetString("/LAST_DAY/", "2026-12-26");
  PlayerPrefs::Save();
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("/LEVEL_PROGRESS/"), 7);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("/LAST_DAY/"), "2026-12-26");
  // A key of another kind reads as the default, as on the device.
  EXPECT_EQ(PlayerPrefs::GetInt("/LAST_DAY/", -1), -1);
  // Floats are stored in their shortest form.
  PlayerPrefs::SetFloat("price", 4.99f);
  PlayerPrefs::Save();
  // The newline in the pattern rules out a longer form such as 4.989999771118164, which is what
  // 4.99f becomes when widened to double.
  EXPECT_NE(FileSystem::ReadFile(PlayerPrefs::FilePath()).value_or("").find("\"price\": 4.99\n"), std::string::npos);
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetFloat("price"), 4.99f);
}

TEST_F(PrefsTest, CrashBetweenWritingAndRenamingKeepsTheOldValuesWhole) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 1);
  PlayerPrefs::Save();
  PlayerPrefs::SetInt("a", 2);
  PlayerPrefs::SetInt("b", 2);
  // The process dies after the temporary file is complete, before it replaces the store.
  FileSystem::SetFaultHook([](WriteStep step, const std::string&) {
    if (step == WriteStep::Rename) throw std::runtime_error("power cut");
    return true;
  });
  EXPECT_THROW(PlayerPrefs::Save(), std::runtime_error);
  FileSystem::SetFaultHook(nullptr);
  PlayerPrefs::Reload();  // the next start
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 1);
  // After a good write both are new.
  PlayerPrefs::SetInt("a", 3);
  PlayerPrefs::SetInt("b", 3);
  PlayerPrefs::Save();
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("a") + PlayerPrefs::GetInt("b"), 6);
}

TEST_F(PrefsTest, FailedWriteKeepsTheFileAndLeavesNoTemporary) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::Save();
  PlayerPrefs::SetInt("a", 2);
  for (WriteStep failing : {WriteStep::Open, WriteStep::Write, WriteStep::Flush, WriteStep::Rename}) {
    // Only the chosen step fails, so the steps before it have really been carried out by the time
    // the save gives up.
    FileSystem::SetFaultHook([failing](WriteStep step, const std::string&) { return step != failing; });
    PlayerPrefs::Save();
    const std::filesystem::path file(PlayerPrefs::FilePath());
    // rfind from position 0 looks at the start of the name alone, so it returns 0 just for names
    // beginning with the store's own name plus ".tmp".
    for (auto& e : std::filesystem::directory_iterator(file.parent_path()))
      EXPECT_NE(e.path().filename().string().rfind(file.filename().string() + ".tmp", 0), 0u) << e.path();
  }
  FileSystem::SetFaultHook(nullptr);
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

TEST_F(PrefsTest, FailedFrameWriteWaitsForTheNextChangeOrQuit) {
  int attempts = 0;
  FileSystem::SetFaultHook([&](WriteStep step, const std::string&) {
    // Only Open is counted, so one save adds one however many steps it gets through.
    if (step == WriteStep::Open) ++attempts;
    return false;  // the disk is full
  });
  PlayerPrefs::SetInt("a", 1);
  Engine::RunFrames(10);
  EXPECT_EQ(attempts, 1);
  PlayerPrefs::SetInt("a", 2);
  Engine::RunFrames(10);
  EXPECT_EQ(attempts, 2);
  FileSystem::SetFaultHook(nullptr);
  // No value has changed since the second failure, so this write shows that the failed save was
  // still remembered as pending.
  Engine::SendApplicationQuit();  // the last chance: tried again
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
}

TEST_F(PrefsTest, DamagedStoreIsKeptAsideAndStartsEmpty) {
  ASSERT_TRUE(FileSystem::WriteFileAtomic(PlayerPrefs::FilePath(), "{\"a\": [1,"));
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(FileSystem::Exists(PlayerPrefs::FilePath() + ".corrupt"));
}
