// The SDL2 backend under the offscreen video driver and the dummy audio driver: no display
// needed, so these run in CI. Each test opens its own window through RunWindowed.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sdl/DemoScene.h"
#include "core/Configure.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlRender.h"
#include "support/TempDir.h"
#include "tests/sdl/PictureSupport.h"

using namespace engine;
using engine::sdl::RunResult;
using engine::sdl::RunWindowed;
using engine::sdl::WindowOptions;

namespace {

// How many colours a picture shows, sampled every fourth pixel: a blank one shows one.
size_t DistinctColours(const Picture& pic) {
  std::set<uint32_t> colours;
  for (int y = 0; y < pic.h; y += 4)
    for (int x = 0; x < pic.w; x += 4) {
      Rgba c = pic.At(x, y);
      colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b));
    }
  return colours.size();
}

// A flat rectangle or a picture, for the tests' own scenes.
class Box : public Renderer {
 public:
  DrawCommand cmd;
  void Submit(std::vector<DrawCommand>& out) override {
    DrawCommand c = cmd;
    c.position = transform->position();
    out.push_back(c);
  }
};

void MakeCamera(Color background) {
  auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
  cam->orthographicSize = 6.4f;  // 100 design pixels per unit
  cam->backgroundColor = background;
}

struct WindowTest : ::testing::Test {
  testsupport::TempDir dir;
  void SetUp() override {
    // Never a real window, even on a desktop: the same as CI.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::Reset();
    Input::Reset();
    EventSystem::Reset();
    Log::Clear();
  }
  void TearDown() override {
    Engine::Reset();
    Input::Reset();
    EventSystem::Reset();
  }
  // Runs a scene for some frames and returns the last one.
  Picture Shoot(const std::function<void()>& build, int frames = 1) {
    WindowOptions o;
    o.screenshotFile = dir.file("shot.png");
    o.frames = frames;
    EXPECT_EQ(RunWindowed(o, build), RunResult::Finished);
    return LoadPng(o.screenshotFile);
  }
};

TEST_F(WindowTest, DemoSceneScreenshotIsPortraitAndNotBlank) {
  Picture pic = Shoot(game::demo::BuildDemoScene, 30);
  ASSERT_EQ(pic.w, 720);
  ASSERT_EQ(pic.h, 1280);
  EXPECT_GT(DistinctColours(pic), 1u);
  // The board's middle is drawn over the background (not just a cleared window).
  Rgba bg = pic.At(5, 5), board = pic.At(360, 580);
  EXPECT_FALSE(bg.r == board.r && bg.g == board.g && bg.b == board.b);
  EXPECT_TRUE(Log::Contains("Screenshot written: " + dir.file("shot.png")));
  EXPECT_FALSE(Log::Contains("Missing texture"));
}

TEST_F(WindowTest, MouseClickReachesTheDemoButton) {
  // The button sits at design (360, 150) from the bottom: 1130 from the window's top.
  Shoot(
      [] {
        game::demo::BuildDemoScene();
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
          SDL_Event e{};
          e.type = type;
          e.button.button = SDL_BUTTON_LEFT;
          e.button.x = 360;
          e.button.y = 1130;
          SDL_PushEvent(&e);
        }
      },
      3);
  EXPECT_EQ(game::demo::ButtonClicks(), 1);
}

// Records the frames in which Escape went down and where the pointer was.
class KeyWatcher : public Component {
 public:
  static inline std::vector<int> escapeFrames;
  static inline Vector3 pointer;
  void Update() override {
    if (Input::GetKeyDown(KeyCode::Escape)) escapeFrames.push_back(Time::frameCount);
    pointer = Input::mousePosition();
  }
};

TEST_F(WindowTest, EscapeIsTheBackKeyAndTheMouseIsInDesignPixelsFromTheBottom) {
  KeyWatcher::escapeFrames.clear();
  Shoot(
      [] {
        MakeCamera(Color::black());
        GameObject::Create("Watcher")->AddComponent<KeyWatcher>();
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&e);
        e.type = SDL_MOUSEMOTION;
        e.motion.x = 100;
        e.motion.y = 200;
        SDL_PushEvent(&e);
      },
      3);
  EXPECT_EQ(KeyWatcher::escapeFrames, std::vector<int>{1});
  EXPECT_FLOAT_EQ(KeyWatcher::pointer.x, 100);
  EXPECT_FLOAT_EQ(KeyWatcher::pointer.y, 1280 - 200);
}

// Records whether the pointer is held, frame by frame.
class PressWatcher : public Component {
 public:
  static inline std::vector<bool> held;
  void Update() override { held.push_back(Input::GetMouseButton(0)); }
};

TEST_F(WindowTest, LosingFocusReleasesAHeldPointer) {
  PressWatcher::held.clear();
  Shoot(
      [] {
        MakeCamera(Color::black());
        GameObject::Create("Watcher")->AddComponent<PressWatcher>();
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 100;
        e.button.y = 100;
        SDL_PushEvent(&e);
      },
      2);
  ASSERT_EQ(PressWatcher::held, (std::vector<bool>{true, true}));
  PressWatcher::held.clear();
  Shoot(
      [] {
        Engine::Reset();
        Input::Reset();
        MakeCamera(Color::black());
        GameObject::Create("Watcher")->AddComponent<PressWatcher>();
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        SDL_PushEvent(&e);
        e = SDL_Event{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&e);
      },
      2);
  // Down and up were applied in the same frame: held for no frame after it.
  EXPECT_EQ(PressWatcher::held, (std::vector<bool>{false, false}));
}

TEST(SdlKeys, MapToEngineKeys) {
  const std::pair<int, KeyCode> cases[] = {
      {SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},         {SDLK_0, KeyCode::Alpha0},
      {SDLK_9, KeyCode::Alpha9},      {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape},
      {SDLK_SPACE, KeyCode::Space},   {SDLK_UP, KeyCode::UpArrow},  {SDLK_RIGHT, KeyCode::RightArrow},
      {SDLK_F1, KeyCode::F1},         {SDLK_F12, KeyCode::F12},     {SDLK_CAPSLOCK, KeyCode::None},
  };
  for (auto [sdlKey, key] : cases) EXPECT_EQ(engine::sdl::KeyFromSdl(sdlKey), key) << SDL_GetKeyName(sdlKey);
}

TEST_F(WindowTest, SpritesTakeColourAlphaAndFlip) {
  // A 20 x 20 tile whose left half is red in the texture: flipped, the red is on the right.
  const std::string file = dir.file("half.png");
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    SDL_Rect left{0, 0, 10, 20};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->textureFile = file;
  sprite->rect = {0, 0, 20, 20};
  sprite->textureWidth = sprite->textureHeight = 20;
  sprite->pixelsPerUnit = 10;  // 2 x 2 units: 200 x 200 design pixels
  Picture pic = Shoot([&] {
    MakeCamera(Color::black());
    auto* plain = GameObject::Create("Plain")->AddComponent<Box>();
    plain->transform->SetPosition({-2, 0, 0});
    plain->cmd.sprite = sprite;
    auto* flipped = GameObject::Create("Flipped")->AddComponent<Box>();
    flipped->transform->SetPosition({2, 0, 0});
    flipped->cmd.sprite = sprite;
    flipped->cmd.flipX = true;
    flipped->cmd.color = {0, 1, 0, 0.5f};  // tints white to half green
  });
  ASSERT_EQ(pic.w, 720);
  // Turned half round (drawn as geometry, not a blit), a flip must still mirror the picture:
  // the unflipped one has its red on the right, the flipped one on the left.
  Picture turned = Shoot([&] {
    Engine::Reset();
    MakeCamera(Color::black());
    for (int i = 0; i < 2; ++i) {
      auto* b = GameObject::Create("Turned")->AddComponent<Box>();
      b->transform->SetPosition({i ? 2.0f : -2.0f, 0, 0});
      b->cmd.sprite = sprite;
      b->cmd.rotation = 180;
      b->cmd.flipX = i == 1;
      b->cmd.pivot = {0.25f, 0.5f};  // off centre: the flip turns about the pivot
    }
  });
  // Unflipped, pivot at (-2, 0) = x 160: turned, the rectangle spans x 10..210, red on 110..210.
  EXPECT_EQ(turned.At(180, 640).g, 0);
  EXPECT_EQ(turned.At(40, 640).g, 255);
  // Flipped, pivot at x 560: the mirror spans 510..710, and the red comes back to the left.
  EXPECT_EQ(turned.At(530, 640).g, 0);
  EXPECT_EQ(turned.At(530, 640).r, 255);
  EXPECT_EQ(turned.At(690, 640).g, 255);
  // Plain: centre x 160; red left of it, white right.
  EXPECT_EQ(pic.At(100, 640).r, 255);
  EXPECT_EQ(pic.At(100, 640).g, 0);
  EXPECT_EQ(pic.At(220, 640).g, 255);
  // Flipped and tinted: centre x 560; the red went right and shows black under the green tint.
  Rgba left = pic.At(500, 640), right = pic.At(620, 640);
  EXPECT_NEAR(left.g, 128, 3);
  EXPECT_EQ(left.r, 0);
  EXPECT_EQ(right.g, 0);
  EXPECT_EQ(right.r, 0);
}

// Radial and linear fills of a 4 x 4 unit white rectangle at the centre, sampled at points
// (design pixels from the centre, y up) that must be inside or outside the filled part.
struct FillCase {
  const char* name;
  FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  std::vector<std::pair<int, int>> in, out;
};

TEST_F(WindowTest, FilledImagesShowTheirPart) {
  const std::vector<FillCase> cases = {
      {"quarter from the top, clockwise", FillMethod::Radial360, 2, true, 0.25f, {{100, 100}}, {{-100, 100}, {-100, -100}, {100, -100}}},
      {"quarter from the top, anticlockwise", FillMethod::Radial360, 2, false, 0.25f, {{-100, 100}}, {{100, 100}, {100, -100}}},
      {"three quarters from the bottom", FillMethod::Radial360, 0, true, 0.75f, {{-100, -100}, {-100, 100}, {100, 100}}, {{100, -100}}},
      {"full", FillMethod::Radial360, 0, true, 1, {{150, -150}, {-150, 150}, {10, -190}}, {}},
      {"empty", FillMethod::Radial360, 0, true, 0, {}, {{0, 100}, {100, 0}}},
      {"half of 180 from the bottom", FillMethod::Radial180, 0, true, 0.5f, {{-100, 50}}, {{100, 50}}},
      {"half of 90 from the bottom left", FillMethod::Radial90, 0, true, 0.5f, {{-150, 150}}, {{150, -150}}},
      {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.25f, {{-150, 0}}, {{-50, 0}, {100, 0}}},
      {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.25f, {{150, 0}}, {{50, 0}, {-100, 0}}},
      {"vertical from the bottom", FillMethod::Vertical, 0, true, 0.5f, {{0, -100}}, {{0, 100}}},
  };
  for (const FillCase& fc : cases) {
    SCOPED_TRACE(fc.name);
    Engine::Reset();
    Picture pic = Shoot([&] {
      MakeCamera(Color::black());
      auto* b = GameObject::Create("Fill")->AddComponent<Box>();
      b->cmd.kind = DrawCommand::Kind::Rect;
      b->cmd.size = {4, 4};
      b->cmd.filled = true;
      b->cmd.fillMethod = fc.method;
      b->cmd.fillOrigin = fc.origin;
      b->cmd.fillClockwise = fc.clockwise;
      b->cmd.fillAmount = fc.amount;
    });
    ASSERT_EQ(pic.w, 720);
    for (auto [x, y] : fc.in) EXPECT_EQ(pic.At(360 + x, 640 - y).r, 255) << "at " << x << "," << y;
    for (auto [x, y] : fc.out) EXPECT_EQ(pic.At(360 + x, 640 - y).r, 0) << "at " << x << "," << y;
  }
}

TEST_F(WindowTest, ClipRectCutsWhatLiesOutside) {
  Picture pic = Shoot([] {
    MakeCamera(Color::black());
    auto* b = GameObject::Create("Masked")->AddComponent<Box>();
    b->cmd.kind = DrawCommand::Kind::Rect;
    b->cmd.size = {4, 4};
    b->cmd.clipped = true;
    b->cmd.clip = {0, 0, 2, 2};  // the top-right quarter only
  });
  EXPECT_EQ(pic.At(360 + 100, 640 - 100).r, 255);
  EXPECT_EQ(pic.At(360 - 100, 640 - 100).r, 0);
  EXPECT_EQ(pic.At(360 + 100, 640 + 100).r, 0);
}

TEST_F(WindowTest, BrokenGeometryIsSkippedAndTheRestDraws) {
  Picture pic = Shoot([] {
    MakeCamera(Color::black());
    const float nan = std::nanf("");
    auto add = [](const char* name) {
      auto* b = GameObject::Create(name)->AddComponent<Box>();
      b->cmd.kind = DrawCommand::Kind::Rect;
      b->cmd.size = {1, 1};
      return b;
    };
    add("NaN scale")->cmd.scale = {nan, 1};
    auto* clipped = add("Huge clip");
    clipped->cmd.clipped = true;
    clipped->cmd.clip = {-1e30f, -1e30f, 1e31f, 1e31f};
    auto* text = add("Huge text");
    text->cmd.kind = DrawCommand::Kind::Text;
    text->cmd.text = "x";
    text->cmd.fontSize = 2000000000;
    add("Fine")->transform->SetPosition({2, 0, 0});
  });
  ASSERT_EQ(pic.w, 720);
  EXPECT_EQ(pic.At(560, 640).r, 255);  // the fine one, at x 2
}

TEST_F(WindowTest, TextIsDrawnInItsColour) {
  Picture pic = Shoot([] {
    MakeCamera(Color::black());
    auto* t = GameObject::Create("Text")->AddComponent<Box>();
    t->cmd.kind = DrawCommand::Kind::Text;
    t->cmd.text = "MMMM";
    t->cmd.fontSize = 60;
    t->cmd.size = {400, 100};
    t->cmd.scale = {0.01f, 0.01f};  // canvas pixels to world units
    t->cmd.color = {0, 0, 1, 1};
  });
  int blue = 0, other = 0;
  for (int y = 590; y < 690; ++y)
    for (int x = 160; x < 560; ++x) {
      Rgba c = pic.At(x, y);
      if (c.b > 200 && c.r == 0 && c.g == 0) ++blue;
      if (c.r > 0 || c.g > 0) ++other;
    }
  EXPECT_GT(blue, 500);
  EXPECT_EQ(other, 0);
  EXPECT_FALSE(Log::Contains("Missing font"));
}

TEST_F(WindowTest, MarkedUpSpansKeepTheirColour) {
  Picture pic = Shoot([] {
    MakeCamera(Color::black());
    auto* t = GameObject::Create("Text")->AddComponent<Box>();
    t->cmd.kind = DrawCommand::Kind::Text;
    t->cmd.text = "<color=#FF0000FF>MM</color>MM";
    t->cmd.fontSize = 60;
    t->cmd.size = {400, 100};
    t->cmd.scale = {0.01f, 0.01f};
    t->cmd.color = {0, 1, 0, 1};
  });
  int red = 0, green = 0;
  for (int y = 590; y < 690; ++y)
    for (int x = 160; x < 560; ++x) {
      Rgba c = pic.At(x, y);
      if (c.r > 200 && c.g == 0) ++red;
      if (c.g > 200 && c.r == 0) ++green;
    }
  EXPECT_GT(red, 300);
  EXPECT_GT(green, 300);
}

TEST_F(WindowTest, MissingTextureIsLoggedOnceAndTheGameGoesOn) {
  auto sprite = std::make_shared<Sprite>();
  sprite->textureFile = dir.file("nothing-here.png");
  sprite->rect = {0, 0, 20, 20};
  Picture pic = Shoot(
      [&] {
        MakeCamera(Color::black());
        for (int i = 0; i < 2; ++i) GameObject::Create("Ghost")->AddComponent<Box>()->cmd.sprite = sprite;
      },
      5);
  EXPECT_EQ(pic.w, 720);
  int lines = 0;
  for (const LogLine& l : Log::Lines())
    if (l.text == "Missing texture: " + dir.file("nothing-here.png")) ++lines;
  EXPECT_EQ(lines, 1);
}

TEST_F(WindowTest, MissingFontIsLoggedOnceAndTextsDrawNothing) {
  engine::sdl::SdlRenderBackend::SetFontFolder(dir.file("no-fonts"));
  Picture pic = Shoot(
      [] {
        MakeCamera(Color::black());
        for (int size : {30, 40}) {
          auto* t = GameObject::Create("Text")->AddComponent<Box>();
          t->cmd.kind = DrawCommand::Kind::Text;
          t->cmd.text = "Hello";
          t->cmd.fontSize = size;
          t->cmd.size = {400, 100};
          t->cmd.scale = {0.01f, 0.01f};
        }
      },
      3);
  engine::sdl::SdlRenderBackend::SetFontFolder(MATCH3_FONT_DIR);
  ASSERT_EQ(pic.w, 720);
  int lines = 0;
  for (const LogLine& l : Log::Lines())
    if (l.text == "Missing font: " + dir.file("no-fonts") + "/DejaVuSans.ttf") ++lines;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(pic.At(360, 640).r, 0);
}

TEST_F(WindowTest, FontNamesMapToDejaVuFaces) {
  // A font name maps to a DejaVu face; all faces come from one folder.
  EXPECT_EQ(engine::sdl::SdlRenderBackend::FontFile(""), std::string(MATCH3_FONT_DIR) + "/DejaVuSans.ttf");
  EXPECT_EQ(engine::sdl::SdlRenderBackend::FontFile("Arial Bold"), std::string(MATCH3_FONT_DIR) + "/DejaVuSans-Bold.ttf");
  EXPECT_EQ(engine::sdl::SdlRenderBackend::FontFile("mono"), std::string(MATCH3_FONT_DIR) + "/DejaVuSansMono.ttf");
}

TEST(WindowOptions, CommandLine) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string screenshot;
    int frames;
    std::vector<std::string> left;
  };
  const std::vector<Case> cases = {
      {{"--screenshot", "a.png"}, true, "a.png", 1, {}},
      {{"--data-dir", "d", "--frames", "60", "--screenshot", "b.png"}, true, "b.png", 60, {"--data-dir", "d"}},
      {{"--frames", "5"}, true, "", 5, {}},
      {{"--frames", "0"}, false, "", 0, {}},
      {{"--frames", "ten"}, false, "", 0, {}},
      {{"--frames", "12x"}, false, "", 0, {}},
      {{"--screenshot"}, false, "", 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> store{"match3"};
    store.insert(store.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (auto& s : store) argv.push_back(s.data());
    int argc = static_cast<int>(argv.size());
    WindowOptions o;
    std::string error;
    bool ok = engine::sdl::ParseWindowOptions(argc, argv.data(), o, error);
    SCOPED_TRACE(c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(ok, c.ok) << error;
    if (!ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(o.screenshotFile, c.screenshot);
    EXPECT_EQ(o.frames, c.frames);
    std::vector<std::string> left(argv.begin() + 1, argv.begin() + argc);
    EXPECT_EQ(left, c.left);
  }
}

// The art set holds a picture for every name the configuration builds for pieces.
TEST(ArtSet, EveryPiecePictureExists) {
  std::vector<std::string> paths{game::Configure::SpriteSame};
  for (const char* prefix : {game::Configure::CookieSpritePrefix, game::Configure::CookieColumnBreakerPrefix,
                             game::Configure::CookieRowBreakerPrefix, game::Configure::CookieBombBreakerPrefix})
    for (int i = 0; i < 6; ++i) paths.push_back(prefix + std::to_string(i));
  for (auto& [type, path] : game::Configure::TypeResourcePathDict)
    if (std::string(path).find("/symbol/row") != std::string::npos ||
        std::string(path).find("/symbol/col") != std::string::npos ||
        std::string(path).find("/symbol/bomb") != std::string::npos)
      paths.push_back(path);
  paths.push_back("Textures/tile/LightTile");
  paths.push_back("Textures/tile/DarkTile");
  for (const std::string& p : paths) {
    Picture pic = LoadPng(std::string(MATCH3_ASSETS) + "/" + p + ".png");
    EXPECT_EQ(pic.w, 80) << p;
    EXPECT_EQ(pic.h, 80) << p;
  }
}

// The game executable itself: a screenshot under the offscreen driver, and the headless
// fallback when no display is there.
std::string RunGame(const std::string& env, const std::string& args, int& rc) {
  std::string cmd = env + " " + MATCH3_GAME + " " + args + " 2>&1";
  std::string out;
  if (FILE* f = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, f)) out += buf;
    rc = pclose(f);
  }
  return out;
}

TEST(Game, ScreenshotUnderTheOffscreenDriver) {
  testsupport::TempDir dir;
  int rc = -1;
  std::string out = RunGame("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                            "--data-dir " + dir.str() + " --scene Splash --screenshot " + dir.file("g.png") + " --frames 20", rc);
  EXPECT_EQ(rc, 0) << out;
  Picture pic = LoadPng(dir.file("g.png"));
  EXPECT_EQ(pic.w, 720);
  EXPECT_EQ(pic.h, 1280);
}

// The play scene on level 1, through the window (past the first scene and the loading
// canvas): the board and its pieces are drawn.
TEST(Game, PlaySceneScreenshot) {
  testsupport::TempDir dir;
  int rc = -1;
  std::string out = RunGame("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                            "--data-dir " + dir.str() + " --level 1 --screenshot " + dir.file("p.png") + " --frames 90", rc);
  ASSERT_EQ(rc, 0) << out;
  Picture pic = LoadPng(dir.file("p.png"));
  ASSERT_EQ(pic.w, 720);
  ASSERT_EQ(pic.h, 1280);
  EXPECT_GT(DistinctColours(pic), 16u);
}

// A sound device that does not open leaves the terminal quiet unless the log is verbose (the
// sound library below SDL prints its own complaints otherwise).
TEST(Game, NoSoundDeviceKeepsTheTerminalQuiet) {
  testsupport::TempDir dir;
  int rc = -1;
  const std::string env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa AUDIODEV=no_such_device";
  const std::string args = "--data-dir " + dir.str() + " --level 1 --screenshot " + dir.file("s.png") + " --frames 5";
  std::string out = RunGame(env, args, rc);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_EQ(out, "");
  out = RunGame(env, args + " --verbose", rc);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("sound is off"), std::string::npos) << out;
}

TEST(Game, RunsHeadlessWithoutADisplay) {
  testsupport::TempDir dir;
  int rc = -1;
  std::string out = RunGame("env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy",
                            "--data-dir " + dir.str(), rc);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("match3: no display; ran the game headless for 3 s"), std::string::npos) << out;
  out = RunGame("env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy",
                "--data-dir " + dir.str() + " --scene LevelSelect", rc);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("match3: no display; ran scene LevelSelect headless for 3 s"), std::string::npos) << out;
}

}  // namespace

