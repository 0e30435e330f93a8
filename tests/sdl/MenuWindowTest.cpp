// The screens around the levels in the window under the offscreen driver, from the blank first
// scene as the game starts: the start screen's preload, the map, a level's start popup, and
// the whole way into level 1 and back with level 2's popup, clicked with the window's own
// mouse events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/GameDataManager.h"
#include "core/StartUp.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/sdl/SdlApp.h"
#include "level/LevelLoader.h"
#include "support/TempDir.h"
#include "tests/sdl/PictureSupport.h"
#include "ui/UIManager.h"

namespace {

using engine::sdl::RunWindowed;
using engine::sdl::WindowOptions;

// What the player does next: once `ready` has held for a moment, a click at the centre of
// the object (a path, or a bare name as the runner's click takes it); no object, no click.
struct Step {
  // Added to the done list when the step is taken, so comparing that list with the names expected
  // shows how far the play got.
  std::string what;
  // Asked again at each update until it has stayed true for kSettleFrames frames without a break.
  std::function<bool()> ready;
  // Left empty for a step that just waits for something to appear; such a step is still noted as
  // done.
  std::string click;
};

// A name with a slash is looked up as a path, a bare one such as "Level 1" by name. The click
// itself goes through BoxOf, which uses FindByPath for both forms, so a bare name to be clicked
// must be found that way too.
engine::GameObject* Target(const std::string& name) {
  if (name.find('/') != std::string::npos) return engine::EventSystem::FindByPath(name);
  return engine::GameObject::Find(name);
}

bool Up(const std::string& name) {
  engine::GameObject* go = Target(name);
  return go && go->activeInHierarchy();
}

// Plays the steps through SDL's event queue, as the mouse would: a press one frame, the
// release the next. It lives across scene changes.
class WindowPlayer : public engine::Component {
 public:
  // Both point at lists owned by Shoot and the fixture, which must outlive the window's loop.
  std::vector<Step>* steps = nullptr;
  std::vector<std::string>* done = nullptr;

  // Takes at most one step in a frame. A release still owed comes first, then the wait for the
  // step to be ready, then the wait for it to settle, and last the click.
  void Update() override {
    ++frame_;
    if (release_) {
      Push(SDL_MOUSEBUTTONUP, at_);
      release_ = false;
      return;
    }
    if (!steps || next_ >= steps->size()) return;
    const Step& s = (*steps)[next_];
    if (!s.ready()) {
      // A condition that drops out, even for one frame, starts the wait again from nothing.
      heldSince_ = -1;
      return;
    }
    // Panels slide and scale in: the click waits until they stand still.
    if (heldSince_ < 0) heldSince_ = frame_;
    // A step first ready at frame 100 is held back through frame 144 and taken at frame 145.
    if (frame_ - heldSince_ < kSettleFrames) return;
    heldSince_ = -1;
    ++next_;
    done->push_back(s.what);
    if (s.click.empty()) return;
    // The place is measured only now, after the panel has stopped moving. Picture pixels and SDL's
    // mouse positions both count y downward from the top, so the box's centre goes into the events
    // unchanged.
    const PictureBox b = BoxOf(s.click);
    at_ = {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
    // The motion is queued before the press, so the pointer is already over the target when the
    // button goes down.
    Push(SDL_MOUSEMOTION, at_);
    Push(SDL_MOUSEBUTTONDOWN, at_);
    release_ = true;
  }

 private:
  static constexpr int kSettleFrames = 45;
  struct Point {
    int x, y;
  };
  // SDL_Event is a union, so a motion and a button event each need their position in their own
  // member. SDL copies the event into its queue, which lets this one be a local.
  static void Push(Uint32 type, Point p) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = p.x;
      e.motion.y = p.y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = p.x;
      e.button.y = p.y;
    }
    SDL_PushEvent(&e);
  }
  // Frames are counted from 1, so -1 can mean that no step is being held.
  int frame_ = 0, heldSince_ = -1;
  size_t next_ = 0;
  bool release_ = false;
  Point at_{0, 0};
};

class MenuWindow : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  std::vector<std::string> done;

  void SetUp() override {
    // SDL reads the driver names when it starts, so they must be set before RunWindowed.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Clean();
    engine::Application::SetPersistentDataPath(dir.str());
  }
  void TearDown() override {
    // GoogleTest destroys the fixture's members after TearDown, so the temporary folder still
    // exists while this runs.
    Clean();
    engine::Application::SetPersistentDataPath("");
  }
  static void Clean() {
    engine::Engine::Reset();
    engine::Input::Reset();
    engine::EventSystem::Reset();
    // Shoot searches the log for missing fonts and textures, and lines left by an earlier test
    // would fail it.
    engine::Log::Clear();
  }
  // The game from its blank first scene, the steps played, the picture after `frames`.
  Picture Shoot(int frames, std::vector<Step> steps = {}, bool debugPanel = false) {
    WindowOptions o;
    o.screenshotFile = dir.file("shot.png");
    o.frames = frames;
    const auto result = RunWindowed(o, [&] {
      engine::SceneManager::LoadScene(game::EmptyScene::kSceneName);
      // Carries out the load asked for above at once, so the first scene is in place before the
      // record is looked up and the player is made.
      engine::SceneManager::ProcessPendingLoad();
      if (debugPanel)
        if (game::GameDataManager* record = game::GameDataManager::Instance()) record->useCheatUI = true;
      engine::GameObject* go = engine::GameObject::Create("WindowPlayer");
      // Without this the first scene change would destroy the player along with the steps it has
      // left.
      engine::DontDestroyOnLoad(go);
      auto* player = go->AddComponent<WindowPlayer>();
      player->steps = &steps;
      player->done = &done;
    });
    EXPECT_EQ(result, engine::sdl::RunResult::Finished);
    EXPECT_FALSE(engine::Log::Contains("Missing font"));
    EXPECT_FALSE(engine::Log::Contains("Missing texture"));
    return LoadPng(o.screenshotFile);
  }
  static std::string Scene() { return engine::SceneManager::activeSceneName(); }
  static bool PanelOpen(game::UIType t) {
    game::UIManager* ui = game::UIManager::Existing();
    return ui && ui->GetPanel(t) != nullptr;
  }
  // The scene's name is tested first, so the loading manager is not asked for until the map is the
  // active scene. Its pending load must also be over and the first cell active before a click can
  // count.
  static bool OnMap() { return Scene() == "LevelSelect" && !game::LoadingManager::Instance()->Pending() && Up("Level 1"); }
};

// Lets a threshold follow the size of the object. A missing object gives an empty box, where area
// and count are both 0, so a check such as count > area / 4 still fails.
int Area(PictureBox b) { return (b.x1 - b.x0) * (b.y1 - b.y0); }
bool Green(Rgba c) { return c.g > 150 && c.r < 150 && c.b < 120; }
// The gap between blue and green does the sorting: (110, 145, 200) passes the first three limits
// but is refused, since 200 - 145 is only 55.
bool Blue(Rgba c) { return c.b > 170 && c.r < 120 && c.g < 150 && c.b - c.g > 60; }  // the open cell, not the sky
bool Grey(Rgba c) { return std::abs(c.r - c.g) < 16 && std::abs(c.g - c.b) < 24 && c.r > 90 && c.r < 200; }

TEST_F(MenuWindow, TheStartScreenFillsItsBarWhileItPreloads) {
  Picture pic = Shoot(40);
  ASSERT_EQ(pic.w, 720);
  ASSERT_EQ(pic.h, 1280);
  EXPECT_EQ(Scene(), "Splash");
  EXPECT_GT(Count(pic, BoxOf("Splash/Logo"), Gold), 3000) << "the title, in gold";
  const PictureBox bar = BoxOf("Splash/LoadBar");
  const int filled = Count(pic, bar, Green);
  EXPECT_GT(filled, 300) << "some of the list is loaded";
  // The upper limit matters as much as the lower one: a bar drawn full from the start would pass
  // the check above.
  EXPECT_LT(filled, Area(bar) / 2) << "and not yet all of it";
}

TEST_F(MenuWindow, TheMapShowsTheFirstLevelOpenAndTheNextLockedInTheGameItselfToo) {
  Picture pic = Shoot(300);
  ASSERT_EQ(Scene(), "LevelSelect");
  const PictureBox first = BoxOf("MapScreen/ScrollView/Viewport/Content/Level 1");
  const PictureBox second = BoxOf("MapScreen/ScrollView/Viewport/Content/Level 2");
  EXPECT_GT(Count(pic, first, Blue), Area(first) / 6) << "level 1 in the open cell's blue";
  EXPECT_GT(Count(pic, first, White), 100) << "with its number";
  EXPECT_GT(Count(pic, second, Grey), Area(second) / 4) << "level 2 locked in grey";
  EXPECT_EQ(Count(pic, second, Blue), 0);
  EXPECT_GT(Count(pic, BoxOf("MapScreen/TopBar/Coin/Text"), White), 200) << "the coins";
  // The game executable, started as a player starts it, comes to the same map.
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(MATCH3_GAME) + " --data-dir " +
                          dir.file("game") + " --screenshot " + dir.file("game.png") + " --frames 300 2>&1";
  std::string out;
  // Stays -1 if the command cannot be started, so the assertion below fails in that case too.
  int rc = -1;
  if (FILE* f = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, f)) out += buf;
    // The output has been read to its end by now, so the game cannot be stuck on a full pipe. The
    // result is 0 only for a normal exit with status 0.
    rc = pclose(f);
  }
  ASSERT_EQ(rc, 0) << out;
  EXPECT_EQ(out, "") << "a quiet terminal";
  Picture game = LoadPng(dir.file("game.png"));
  // The boxes were measured in this process's own map; they fit the other picture because both
  // runs draw the same map at the same size.
  EXPECT_GT(Count(game, first, Blue), Area(first) / 6);
  EXPECT_GT(Count(game, second, Grey), Area(second) / 4);
}

TEST_F(MenuWindow, AClickOnALevelOpensItsStartPopupWithItsGoalsAndPlayButton) {
  Picture pic = Shoot(420, {{"map", [] { return OnMap(); }, "Level 1"},
                            {"popup", [] { return Up("CanvasUI2/PanelLevelInfo/Content/ButtonPlay"); }, ""}});
  ASSERT_EQ(done, (std::vector<std::string>{"map", "popup"}));
  ASSERT_TRUE(PanelOpen(game::UIType::LevelInfo));
  EXPECT_EQ(game::LevelLoader::Instance().level, 1);
  const PictureBox play = BoxOf("CanvasUI2/PanelLevelInfo/Content/ButtonPlay");
  EXPECT_GT(Count(pic, play, Green), Area(play) / 4) << "the play button";
  EXPECT_GT(Count(pic, play, White), 100) << "with its word";
  const PictureBox level = BoxOf("MapScreen/ScrollView/Viewport/Content/Level 2");
  // The previous test finds more than a quarter of this cell grey with no popup open, so falling
  // below that shows the dimming.
  EXPECT_LT(Count(pic, level, Grey), Area(level) / 4) << "the map is dimmed behind the popup";
}

TEST_F(MenuWindow, TheMouseTakesTheGameFromTheMapThroughAWonLevelToTheNextLevelsPopup) {
  std::vector<Step> steps = {
      {"map", [] { return OnMap(); }, "Level 1"},
      {"popup", [] { return Up("CanvasUI2/PanelLevelInfo/Content/ButtonPlay"); }, "CanvasUI2/PanelLevelInfo/Content/ButtonPlay"},
      {"level", [] { return Scene() == "Play" && Up("ButtonPassGame"); }, "ButtonPassGame"},
      {"won", [] { return Up("CanvasUI2/Panels/UIWin/Content/ButtonQuit"); }, "CanvasUI2/Panels/UIWin/Content/ButtonQuit"},
      {"next", [] { return OnMap() && PanelOpen(game::UIType::LevelInfo) && Up("CanvasUI2/PanelLevelInfo/Content/ButtonPlay"); }, ""},
  };
  // The five steps spend at least 225 of these frames settling; the rest are for loading, the win
  // and the way back.
  Picture pic = Shoot(2400, steps, true);
  ASSERT_EQ(done, (std::vector<std::string>{"map", "popup", "level", "won", "next"}));
  EXPECT_EQ(game::LevelLoader::Instance().level, 2);
  game::GameDataManager* record = game::GameDataManager::Instance();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->LevelProgress(), 2);
  const PictureBox play = BoxOf("CanvasUI2/PanelLevelInfo/Content/ButtonPlay");
  EXPECT_GT(Count(pic, play, Green), Area(play) / 4) << "level 2's popup is drawn";
}

}  // namespace
