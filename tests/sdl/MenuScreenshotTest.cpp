// The screens a new player meets before the first level, drawn through the window under the
// offscreen driver from the game's blank first scene: the start screen while it loads, then
// the level map with the first level open and the rest locked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/SaveManager.h"
#include "core/StartUp.h"
#include "core/StaticConfigManager.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/sdl/SdlApp.h"
#include "level/LevelLoader.h"
#include "support/TempDir.h"
#include "tests/sdl/PictureSupport.h"

namespace {

using engine::sdl::RunWindowed;
using engine::sdl::WindowOptions;

bool Green(Rgba c) { return c.g > 150 && c.r < 160 && c.b < 120; }
bool Blue(Rgba c) { return c.b > 170 && c.r < 110 && c.g < 125; }  // deeper than the sky
bool Grey(Rgba c) { return std::abs(c.r - c.g) < 16 && std::abs(c.g - c.b) < 24 && c.r > 90 && c.r < 200; }

class MenuScreenshot : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  std::string oldPath;
  std::string scene;  // the scene showing when the picture was taken

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    oldPath = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(dir.str());
    Clean();
    engine::Clock::Freeze(engine::DateTime::FromCivil(2026, 12, 26, 9, 30, 0));
    engine::Random::InitState(7);
  }
  void TearDown() override {
    Clean();
    engine::Clock::SetSource(nullptr);
    engine::Application::SetPersistentDataPath(oldPath);
    engine::PlayerPrefs::Reload();
  }
  static void Clean() {
    engine::Engine::Reset();
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::Log::Clear();
    engine::PlayerPrefs::Reload();
    game::SaveManager::Reset();
    game::StaticConfigManager::Reset();
    game::LevelLoader::Instance().level = 1;
    game::LevelLoader::Instance().loading = false;
  }
  // The game from its blank first scene, on a new player's data folder; `frames` later the
  // picture, with the names of the objects it shows still there to be found.
  Picture Shoot(int frames) {
    WindowOptions o;
    o.screenshotFile = dir.file("shot.png");
    o.frames = frames;
    const auto result = RunWindowed(o, [] {
      engine::SceneManager::LoadScene(game::EmptyScene::kSceneName);
      engine::SceneManager::ProcessPendingLoad();
    });
    EXPECT_EQ(result, engine::sdl::RunResult::Finished);
    EXPECT_FALSE(engine::Log::Contains("Missing font"));
    EXPECT_FALSE(engine::Log::Contains("Missing texture"));
    scene = engine::SceneManager::activeSceneName();
    Picture pic = LoadPng(o.screenshotFile);
    EXPECT_EQ(pic.w, 720);
    EXPECT_EQ(pic.h, 1280);
    return pic;
  }
};

TEST_F(MenuScreenshot, TheStartScreenShowsItsTitleAndItsLoadingBar) {
  Picture pic = Shoot(60);
  ASSERT_EQ(scene, "Splash");
  EXPECT_GT(Count(pic, BoxOf("Splash/Logo"), Gold), 3000) << "the title, in gold";
  EXPECT_GT(Count(pic, BoxOf("Splash/LoadBar"), Green), 500) << "the part of the bar loaded so far";
}

TEST_F(MenuScreenshot, TheMapShowsTheFirstLevelOpenTheNextLockedAndTheCoins) {
  Picture pic = Shoot(300);
  ASSERT_EQ(scene, "LevelSelect");
  const PictureBox first = BoxOf("Level 1"), second = BoxOf("Level 2");
  // The lower half of the first cell: the first chest stands over its top.
  const PictureBox firstLow{first.x0, (first.y0 + first.y1) / 2, first.x1, first.y1};
  EXPECT_GT(Count(pic, firstLow, Blue), 1200) << "the level to play";
  EXPECT_GT(Count(pic, first, White), 100) << "its number";
  EXPECT_LT(Count(pic, second, Blue), 100);
  EXPECT_GT(Count(pic, second, Grey), 2000) << "a locked level";
  EXPECT_GT(Count(pic, BoxOf("MapScreen/TopBar/Coin/Text"), White), 200) << "the coins";
}

}  // namespace
