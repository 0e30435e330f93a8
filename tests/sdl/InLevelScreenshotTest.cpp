// The play scene drawn through the window under the offscreen driver: its bars, the win panel
// and the out-of-moves panel, with the counters' numbers drawn in the interface's lettering;
// and a level played in the window from its goal banner to its end panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/PlayFixture.h"
#include "board/PlayHarness.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/sdl/SdlApp.h"
#include "support/TempDir.h"
#include "tests/sdl/PictureSupport.h"
#include "ui/UIBottom.h"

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

// ---- a level played in the window

// Plays as a player would, frame by frame inside the window's loop: a swap is a touch dragged
// over three frames once the board waits for one; an out-of-moves offer is declined. It notes
// each new number the bars show.
class WindowPlayer : public engine::Component {
 public:
  game::PlayHarness* h = nullptr;
  struct Move {
    int row, col;
    game::SwapDir dir;
  };
  std::vector<Move> moves;
  std::vector<std::string> movesShown, goalShown, coinsShown;
  std::vector<float> scoreFill;
  bool bannerBeforeFirstSwap = false;
  int swapsMade = 0;

  void Update() override {
    Note(movesShown, "CanvasUI2/UITop/Moves/Text");
    Note(goalShown, "CanvasUI2/UITarget/ItemContainer/TargetItem/Text");
    Note(coinsShown, "CanvasUI2/UITop/Coin/Text");
    if (auto* bottom = engine::GameObject::FindObjectOfType<game::UIBottom>(); bottom && bottom->progressBarScore) {
      const float f = bottom->progressBarScore->fillAmount();
      if (scoreFill.empty() || f != scoreFill.back()) scoreFill.push_back(f);
    }
    if (swapsMade == 0 && h->IsShown("UIPopupTarget")) bannerBeforeFirstSwap = true;
    if (h->IsShown("UIOutOfMove") && ++offerFrames_ == 45) engine::EventSystem::ClickButton("CanvasUI2/Panels/UIOutOfMove/Content/ButtonClose");
    game::Board* b = h->board();
    if (!b) return;
    if (step_ > 0) {
      Drag();
      return;
    }
    if (swapsMade < static_cast<int>(moves.size()) && h->Idle() && !h->IsShown("UIPopupTarget")) Drag();
  }

 private:
  int step_ = 0, offerFrames_ = 0;
  engine::Vector3 from_;
  void Drag() {
    const Move& m = moves[static_cast<size_t>(swapsMade)];
    const engine::Vector3 dir = m.dir == game::SwapDir::Up     ? engine::Vector3{0, 1, 0}
                                : m.dir == game::SwapDir::Down ? engine::Vector3{0, -1, 0}
                                : m.dir == game::SwapDir::Left ? engine::Vector3{-1, 0, 0}
                                                               : engine::Vector3{1, 0, 0};
    if (step_ == 0) {
      game::Node* n = h->board()->GetNode(m.row, m.col);
      from_ = n && n->item ? n->item->transform->position() : engine::Vector3{};
      engine::Input::InjectPointerDownAtWorld(from_);
    } else if (step_ == 1) {
      engine::Input::InjectPointerMoveAtWorld(from_ + dir * 0.3f);
    } else {
      engine::Input::InjectPointerUpAtWorld(from_ + dir * 0.3f);
      ++swapsMade;
      step_ = 0;
      return;
    }
    ++step_;
  }
  static void Note(std::vector<std::string>& seen, const std::string& path) {
    engine::GameObject* go = engine::EventSystem::FindByPath(path);
    engine::Text* t = go && go->activeInHierarchy() ? go->GetComponent<engine::Text>() : nullptr;
    if (t && (seen.empty() || seen.back() != t->text)) seen.push_back(t->text);
  }
};

// The swap at (2,2) up lines up the three 1s of the goal; nothing else matches, nothing refills.
const playtest::Picture kOneSwapWins{
    "# 2 3 4",
    "1 1 5 6",
    "2 3 1 4",
};

struct WindowCase {
  const char* name;
  int moves;
  int goal;                  // 1s to collect
  const char* endPanel;      // shown at the last frame
  const char* endTitlePath;  // a white title on it
  std::vector<std::string> movesShown, goalShown;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class WindowPlay : public InLevelScreenshot, public testing::WithParamInterface<WindowCase> {};

TEST_P(WindowPlay, FromTheGoalBannerToTheEndPanelWithTheBarsCounting) {
  const WindowCase& c = GetParam();
  WindowOptions o;
  o.screenshotFile = dir.file("play.png");
  o.frames = 1000;  // the level ends by frame 850, its panel then fully shown
  WindowPlayer* player = nullptr;
  const auto result = RunWindowed(o, [&] {
    game::PlayOptions p;
    p.level = playtest::kLevel;
    const auto level = playtest::Level().Spawners({}).Moves(c.moves).ColourGoal(1, c.goal).Board(kOneSwapWins);
    p.levelText = level.Text();
    p.hideText = level.HideText();
    p.seed = 7;
    p.reshuffle = false;
    ASSERT_TRUE(h.Open(p)) << h.error();
    player = engine::GameObject::Create("Player")->AddComponent<WindowPlayer>();
    player->h = &h;
    player->moves = {{2, 2, game::SwapDir::Up}};
  });
  ASSERT_EQ(result, engine::sdl::RunResult::Finished);
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->bannerBeforeFirstSwap) << "the goal banner opens the level";
  EXPECT_EQ(player->swapsMade, 1);
  EXPECT_EQ(player->movesShown, c.movesShown);
  EXPECT_EQ(player->goalShown, c.goalShown);
  ASSERT_GE(player->scoreFill.size(), 3u) << "the score bar rises frame by frame";
  EXPECT_GT(player->scoreFill.back(), player->scoreFill.front());
  EXPECT_TRUE(h.IsShown(c.endPanel));
  Picture pic = LoadPng(o.screenshotFile);
  EXPECT_GT(Count(pic, BoxOf(c.endTitlePath), White), 300) << "its title, drawn";
  engine::Resources::ClearOverrides();
}

INSTANTIATE_TEST_SUITE_P(
    Levels, WindowPlay,
    testing::Values(
        // The goal met with moves to spare: the bonus phase spends them, then the win panel.
        WindowCase{"Won", 3, 3, "UIWin", "CanvasUI2/Panels/UIWin/Content/Title", {"3", "2", "1", "0"}, {"3", "2", "1"}},
        // The only move spent short of the goal: the offer, declined, then the failure panel.
        WindowCase{"Lost", 1, 30, "UIFailed", "CanvasUI2/Panels/UIFailed/Content/Title", {"1", "0"}, {"30", "29", "28", "27"}}),
    [](const testing::TestParamInfo<WindowCase>& i) { return std::string(i.param.name); });

}  // namespace
