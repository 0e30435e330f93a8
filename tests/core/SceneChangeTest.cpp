// Scene changes behind the loading manager's canvas, with callbacks and re-entrant changes,
// and the camera fit. The blank first scene is tried with the whole game (tests/tools).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StartUp.h"
#include "engine/Camera.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "tests/core/RecordSupport.h"

using namespace game;
using engine::Engine;
using engine::GameObject;
using engine::SceneManager;

namespace {

struct SceneChangeTest : recordtest::RecordFixture {
  std::vector<std::string> built;  // scenes built, in order

  void SetUp() override {
    RecordFixture::SetUp();
    Engine::Reset();
    // The menus stand in by name: only the scene change is under test here.
    for (const char* name : {"Splash", "LevelSelect", "Play"})
      SceneManager::RegisterScene(name, [this, name] {
        built.push_back(name);
        GameObject::Create(std::string(name) + "Root");
      });
  }
  void TearDown() override {
    EmptyScene::SetFirstStep(nullptr);
    Engine::Reset();
    RecordFixture::TearDown();
  }
};

// ---- scene changes

struct LoadingTest : SceneChangeTest {
  void SetUp() override {
    SceneChangeTest::SetUp();
    SceneManager::LoadScene("Splash");
    // LoadScene only asks for the change; this call carries it out without the loading canvas.
    // Clearing built then leaves Splash out of what the tests count.
    SceneManager::ProcessPendingLoad();
    built.clear();
  }
};

TEST_F(LoadingTest, TheCanvasCoversTheWaitAndTheCallbackRunsOnceForItsScene) {
  std::vector<std::string> called;
  LoadingManager::Instance()->LoadScene("LevelSelect", [&](const std::string& scene, int) { called.push_back(scene); });
  ASSERT_TRUE(LoadingManager::Instance()->canvas());
  EXPECT_EQ(LoadingManager::Instance()->canvas()->name, "CanvasLoading(Clone)");
  // 0.45 s stops just short of the wait, and the further 0.1 s passes it at 0.55 s.
  Engine::Advance(0.45f);
  EXPECT_TRUE(built.empty()) << "the scene waits 0.5 s behind the canvas";
  Engine::Advance(0.1f);
  EXPECT_EQ(built, (std::vector<std::string>{"LevelSelect"}));
  EXPECT_EQ(called, (std::vector<std::string>{"LevelSelect"}));
  EXPECT_FALSE(LoadingManager::Instance()->canvas());
  LoadingManager::Instance()->LoadScene("Splash");
  Engine::Advance(1);
  EXPECT_EQ(called.size(), 1u) << "not called again by a later change";
  EXPECT_TRUE(engine::Log::Contains("LoadScene(string name): name=Splash"));
}

TEST_F(LoadingTest, ASecondChangeWhileOneWaitsReplacesIt) {
  std::vector<std::string> called;
  LoadingManager::Instance()->LoadScene("LevelSelect", [&](const std::string& s, int) { called.push_back("first " + s); });
  Engine::Advance(0.2f);
  LoadingManager::Instance()->LoadScene("Play", [&](const std::string& s, int) { called.push_back("second " + s); });
  // Long enough for both waits to run out, so a first change that was not cancelled would show up
  // in built.
  Engine::Advance(1.5f);
  EXPECT_EQ(built, (std::vector<std::string>{"Play"}));
  EXPECT_EQ(called, (std::vector<std::string>{"second Play"}));
  EXPECT_FALSE(LoadingManager::Instance()->canvas()) << "one canvas, gone with the load";
}

TEST_F(LoadingTest, ASceneThatDoesNotExistIsLoggedAndNothingChanges) {
  LoadingManager::Instance()->LoadScene("Nowhere");
  Engine::Advance(1);
  EXPECT_TRUE(built.empty());
  EXPECT_EQ(SceneManager::activeSceneName(), "Splash");
  EXPECT_FALSE(LoadingManager::Instance()->canvas());
  EXPECT_TRUE(engine::Log::Contains("LoadScene: no scene \"Nowhere\"; staying on \"Splash\""));
}

// ---- camera

TEST(GameCameraTest, ANarrowScreenWidensTheCameraToTheBoardWidth) {
  struct Case {
    int width, height;
    float size, expected;
  };
  // At 1080x2340 a size of 6.4 shows only about 5.9 units across, so it grows to about 13.87 to
  // show 12.8. At 2340x1080 the view is already wider than that, and 6.4 stays.
  for (Case c : {Case{1080, 2340, 6.4f, 12.8f / (2 * 1080.0f / 2340)}, Case{2340, 1080, 6.4f, 6.4f}}) {
    Engine::Reset();
    engine::Screen::width = c.width;
    engine::Screen::height = c.height;
    GameObject* go = GameObject::Create("Main Camera");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographicSize = c.size;
    GameObject* bg = GameObject::Create("Background");
    auto* fit = go->AddComponent<GameCamera>();
    fit->background = bg;
    Engine::Step();
    EXPECT_NEAR(cam->orthographicSize, c.expected, 1e-3) << c.width << "x" << c.height;
    // The background grows by the same factor as the camera, about 2.17 in the narrow case, so it
    // still fills the view.
    EXPECT_NEAR(bg->transform->localScale().x, c.expected / c.size, 1e-3);
  }
  // The screen size is static and would carry over into later tests.
  engine::Screen::width = 720;
  engine::Screen::height = 1280;
  Engine::Reset();
}

}  // namespace
