// The record manager as a scene component: one instance, kept across scenes, writes once a
// frame and at once when the app is paused or quits.
#include <gtest/gtest.h>

#include "core/GameDataManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "tests/core/RecordSupport.h"

using namespace game;
using engine::Engine;
using engine::FileSystem;
using engine::GameObject;
using recordtest::RecordFixture;

namespace {
struct GameDataManagerTest : RecordFixture {
  int writes = 0;
  void SetUp() override {
    RecordFixture::SetUp();
    Engine::Reset();
  }
  void TearDown() override {
    // The engine goes first: its reset removes the manager, which still writes a pending record on
    // the way out, so the record fixture has to outlive it.
    Engine::Reset();
    RecordFixture::TearDown();
  }
  // Builds the manager from a scene node, so its fields are filled from JSON as in a loaded scene.
  // The settings are merged over the component's own entry, and an empty object leaves the
  // defaults.
  GameDataManager* Make(const engine::Json& settings = engine::Json::object()) {
    engine::Json node = {{"name", "GameDataManager"},
                         {"components", engine::Json::array({engine::Json{{"type", "GameDataManager"}}})}};
    node["components"][0].update(settings);
    GameObject* go = engine::InstantiateNode(node);
    return go->GetComponent<GameDataManager>();
  }
  void CountWrites() {
    FileSystem::SetFaultHook([this](engine::WriteStep s, const std::string&) {
      // One write passes through several steps; counting only Open makes each attempt count once.
      // Returning true lets the step go ahead.
      if (s == engine::WriteStep::Open) ++writes;
      return true;
    });
  }
};
}  // namespace

TEST_F(GameDataManagerTest, FirstManagerKeepsTheRecordASecondOneDestroysItself) {
  // Set to values the manager must change, so that 60 and 0 below prove it did so.
  engine::Application::targetFrameRate = 30;
  engine::Application::vSyncCount = 1;
  GameDataManager* first = Make();
  ASSERT_EQ(GameDataManager::Instance(), first);
  EXPECT_TRUE(first->gameObject->dontDestroyOnLoad());
  EXPECT_EQ(engine::Application::targetFrameRate, 60);
  EXPECT_EQ(engine::Application::vSyncCount, 0);
  first->SetCoinCount(77);
  Engine::Step();

  // Asks for a new game, so a second manager that got as far as loading would wipe the 77 coins.
  // The Ref turns false once the object is destroyed, where a raw pointer would dangle.
  engine::Ref<GameObject> second(Make({{"startNewGame", true}})->gameObject);
  Engine::Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(GameDataManager::Instance(), first);
  EXPECT_EQ(first->CoinCount(), 77);
  EXPECT_EQ(OnDisk()->coinCount, 77);  // the second one never wiped anything
}

TEST_F(GameDataManagerTest, SceneSettingsAreRead) {
  GameDataManager* m = Make({{"useLocalSaveFile", false}, {"useTestScreen", true}, {"disableRank", false},
                             {"totalLevelNum", 120}, {"TestMode", true}});
  EXPECT_FALSE(m->useLocalSaveFile);
  EXPECT_TRUE(m->useTestScreen);
  EXPECT_FALSE(m->disableRank);
  EXPECT_TRUE(m->TestMode);
  EXPECT_EQ(m->totalLevelNum, 120);
  // No setter has run, so this balance comes from starting with these settings.
  EXPECT_EQ(m->CoinCount(), 99999);
}

TEST_F(GameDataManagerTest, ABurstOfSettersInOneFrameIsOneWriteAtTheFrameEnd) {
  GameDataManager* m = Make();
  CountWrites();
  for (int i = 1; i <= 10; ++i) m->SetCoinCount(i);
  // Setters only mark the record as changed. The frame end then writes the state as it stands, so
  // the last value, 10, is the one on disk.
  EXPECT_EQ(writes, 0);
  Engine::Step();
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(OnDisk()->coinCount, 10);
  // A frame without changes must not write again.
  Engine::Step();
  EXPECT_EQ(writes, 1);
}

TEST_F(GameDataManagerTest, PendingWriteLandsBeforeASceneChangePauseOrQuit) {
  GameDataManager* m = Make();
  engine::SceneManager::RegisterScene("Next", [] {});
  m->SetCoinCount(11);
  engine::SceneManager::LoadScene("Next");
  Engine::Step();
  EXPECT_EQ(GameDataManager::Instance(), m);  // kept across scenes
  EXPECT_EQ(OnDisk()->coinCount, 11);

  m->SetCoinCount(12);
  // No frame is stepped between the setter and the pause, so only the pause can have written 12.
  // The same holds for 13 at the quit and 14 at the reset.
  Engine::SendApplicationPause(true);
  EXPECT_EQ(OnDisk()->coinCount, 12);
  m->SetCoinCount(13);
  Engine::SendApplicationQuit();
  EXPECT_EQ(OnDisk()->coinCount, 13);
  m->SetCoinCount(14);
  Engine::Reset();  // the manager goes
  EXPECT_EQ(OnDisk()->coinCount, 14);
  EXPECT_EQ(GameDataManager::Instance(), nullptr);
}

TEST_F(GameDataManagerTest, AFailingDiskIsTriedAgainAtTheNextChangeOrPauseNotEveryFrame) {
  GameDataManager* m = Make();
  // Fails at Flush, after Open has been counted, so the counter shows attempts and not successes.
  FileSystem::SetFaultHook([this](engine::WriteStep s, const std::string&) {
    if (s == engine::WriteStep::Open) ++writes;
    return s != engine::WriteStep::Flush;
  });
  m->SetCoinCount(21);
  // Five frames give one attempt: a failed write stays pending, but a new frame alone does not
  // start another.
  Engine::RunFrames(5);
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(m->writePending());
  FileSystem::SetFaultHook(nullptr);
  // With the hook gone the pause retries and succeeds, and the 21 set before the failure has not
  // been lost.
  Engine::SendApplicationPause(true);
  EXPECT_FALSE(m->writePending());
  EXPECT_EQ(OnDisk()->coinCount, 21);
}
