// The play scene drawn through the window under the offscreen driver: its bars, the win panel
// and the out-of-moves panel, with the counters' numbers drawn in the interface's lettering.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "board/Board.h"
#include "board/PlayHarness.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/sdl/SdlApp.h"
#include "support/TempDir.h"
#include "tests/sdl/PictureSupport.h"

namespace {

using engine::sdl::RunWindowed;
using engine::sdl::WindowOptions;

class InLevelScreenshot : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  game::PlayHarness h;
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Clean();
  }
  void TearDown() override { Clean(); }
  static void Clean() {
    engine::Engine::Reset();
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::Log::Clear();
  }
  // Level 1 in the window, `then` done to its board, `frames` later the picture.
  Picture Shoot(int frames, const std::function<void(game::Board&)>& then) {
    WindowOptions o;
    o.screenshotFile = dir.file("shot.png");
    o.frames = frames;
    const auto result = RunWindowed(o, [&] {
      game::PlayOptions p;
      p.level = 1;
      p.seed = 7;
      ASSERT_TRUE(h.Open(p)) << h.error();
      if (then) then(*h.board());
    });
    EXPECT_EQ(result, engine::sdl::RunResult::Finished);
    EXPECT_FALSE(engine::Log::Contains("Missing font"));
    EXPECT_FALSE(engine::Log::Contains("Missing texture"));
    return LoadPng(o.screenshotFile);
  }
};

TEST_F(InLevelScreenshot, ThePlaySceneShowsItsBarsWithTheirNumbers) {
  Picture pic = Shoot(200, nullptr);
  ASSERT_EQ(pic.w, 720);
  ASSERT_EQ(pic.h, 1280);
  EXPECT_GT(Count(pic, BoxOf("CanvasUI2/UITop/Moves/Text"), White), 200) << "the moves left, in white";
  EXPECT_GT(Count(pic, BoxOf("CanvasUI2/UITarget/ItemContainer/TargetItem/Text"), White), 50) << "the goal's count";
  EXPECT_GT(Count(pic, BoxOf("CanvasUI2/Booster/BoosterSingle"), [](Rgba c) { return c.a > 0; }), 1000);
}

TEST_F(InLevelScreenshot, TheWinPanelShowsItsStarsAndTheCoinsPaid) {
  Picture pic = Shoot(260, [](game::Board& b) { b.OneKeyPassGame(); });
  EXPECT_TRUE(h.IsShown("UIWin"));
  EXPECT_GT(Count(pic, BoxOf("CanvasUI2/Panels/UIWin/Content/FloatCoin/TextNumber"), Gold), 150) << "the coins, in gold";
  EXPECT_GT(Count(pic, BoxOf("CanvasUI2/Panels/UIWin/Content/Stars/Star2"), Gold), 1000) << "the middle star";
  EXPECT_GT(Count(pic, BoxOf("CanvasUI2/Panels/UIWin/Content/Title"), White), 300) << "the title";
}

TEST_F(InLevelScreenshot, TheOutOfMovesPanelShowsItsPriceAndTheCoins) {
  Picture pic = Shoot(260, [](game::Board& b) {
    b.SetMoveLeft(0);
    b.OnLevelFailed();
  });
  EXPECT_TRUE(h.IsShown("UIOutOfMove"));
  EXPECT_GT(Count(pic, BoxOf("CanvasUI2/Panels/UIOutOfMove/Content/ButtonBuy/Price/Text"), Gold), 100) << "the price";
  EXPECT_GT(Count(pic, BoxOf("CanvasUI2/Panels/UIOutOfMove/Content/ButtonCoin/Text"), Gold), 100) << "the coins";
}

}  // namespace
