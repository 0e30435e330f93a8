// The whole start-up: the blank first scene and its services in their order, the first scene
// moving on once, the driver saving the settings at every interruption for the next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "core/GameDataManager.h"
#include "core/ResMgr.h"
#include "core/SaveManager.h"
#include "core/StartUp.h"
#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "tests/core/RecordSupport.h"

using namespace game;
using engine::Engine;
using engine::GameObject;
using engine::SceneManager;

namespace {

struct StartUpTest : recordtest::RecordFixture {
  std::vector<std::string> built;  // scenes built, in order

  void SetUp() override {
    RecordFixture::SetUp();
    Engine::Reset();
    for (const char* name : {"Splash", "Play"})
      SceneManager::RegisterScene(name, [this, name] { built.push_back(name); });
  }
  // The first step is static and would carry over into the next test if it were not cleared.
  void TearDown() override {
    EmptyScene::SetFirstStep(nullptr);
    Engine::Reset();
    RecordFixture::TearDown();
  }
  // The load is carried out at once, without a frame, so a test can look at the services before
  // any time has passed.
  static void Boot() {
    SceneManager::LoadScene(EmptyScene::kSceneName);
    SceneManager::ProcessPendingLoad();
  }
};

TEST_F(StartUpTest, TheFirstSceneBringsUpTheServicesInOrderAndLoadsSplashOnceAfterHalfASecond) {
  Boot();
  const std::vector<std::string> order = {"ResMgr",     "GameDataManager", "AndroidSDKManager", "GameDriver",
                                          "UIManager",  "SpineManager",    "SpriteSpineManager"};
  // A name is kept only if its object is found and marked to outlive a scene change, so a missing
  // service shows as a gap in the comparison.
  std::vector<std::string> persistent;
  for (const std::string& name : order)
    if (GameObject* go = GameObject::Find(name); go && go->dontDestroyOnLoad()) persistent.push_back(name);
  EXPECT_EQ(persistent, order);
  EXPECT_TRUE(ResMgr::Exists());
  EXPECT_TRUE(GameDataManager::Instance());
  EXPECT_TRUE(engine::FileSystem::Exists(saveDir() + "/GameData.sav")) << "the starting record is written";

  int framesToSplash = 0;
  // The limit ends the loop if Splash never loads; at 60 frames a second it is well past the half
  // second.
  while (built.empty() && framesToSplash < 100) {
    Engine::Step();
    ++framesToSplash;
  }
  EXPECT_EQ(built, (std::vector<std::string>{"Splash"}));
  EXPECT_GE(engine::Time::time, 0.5f - 1e-4f);
  // At 1/60 s a frame, 30 frames make 0.5 s. The bound of about 0.542 s allows frames 31 and 32
  // but not 33, at 0.55 s; the 1e-4 above absorbs rounding in the summed time.
  EXPECT_LT(engine::Time::time, 0.5f + 2.5f / 60);
  // Two more seconds give a repeated load time to show itself.
  Engine::Advance(2);
  EXPECT_EQ(built.size(), 1u) << "Splash loads once";
  // The services outlived the scene change, one copy each.
  EXPECT_TRUE(GameDriver::Instance() && GameDriver::Instance()->gameStartupCompleted);
  EXPECT_EQ(GameObject::FindObjectsOfType<GameDataManager>().size(), 1u);
  EXPECT_TRUE(AudioManager::Instance()->inited) << "the sounds registered with the loader up";
}

TEST_F(StartUpTest, PauseFocusAndQuitSaveTheSoundSettingsForTheNextStart) {
  Boot();
  Engine::Step();
  SaveMgr::AudioSettingData().isSoundOn = false;  // as the pause panel's switch does
  EXPECT_EQ(engine::PlayerPrefs::GetString("AudioSettingData"), "") << "a toggle alone is not saved";
  int saves = 0;
  for (auto event : {0, 1, 2, 3}) {
    if (event == 0) Engine::SendApplicationPause(true);
    if (event == 1) Engine::SendApplicationPause(false);
    if (event == 2) Engine::SendApplicationFocus(false);
    if (event == 3) Engine::SendApplicationQuit();
    // A true comparison adds one, so the total of 4 means the stored text was right after each
    // event.
    saves += engine::PlayerPrefs::GetString("AudioSettingData") == R"({"isSoundOn":false,"isBGMOn":true})";
  }
  EXPECT_EQ(saves, 4);

  // The next run reads them back: the audio manager starts with sound off.
  Engine::Reset();
  // The settings held in memory are dropped as well as the engine's state, so what the second
  // start sees has to come from the stored preferences.
  SaveManager::Reset();
  engine::PlayerPrefs::Reload();
  Boot();
  Engine::Step();
  EXPECT_TRUE(AudioManager::Instance()->SoundOff());
  // Music was left on, so this shows that the two switches are restored separately.
  EXPECT_FALSE(AudioManager::Instance()->BgmOff());
}

TEST_F(StartUpTest, TheFirstStepCanOpenAnotherScene) {
  EmptyScene::SetFirstStep([] { LoadingManager::Instance()->LoadScene("Play"); });
  Boot();
  // 1.5 s is well past the moment Splash would open, so a list with Play alone shows that the step
  // replaced the usual move.
  Engine::Advance(1.5f);
  EXPECT_EQ(built, (std::vector<std::string>{"Play"}));
}


}  // namespace
