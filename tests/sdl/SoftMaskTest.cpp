// The edge fade of a scrolled list, drawn by the window: whole in the middle of the view,
// fading over its bands, nothing outside the view.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/sdl/SdlApp.h"
#include "support/TempDir.h"
#include "tests/sdl/PictureSupport.h"
#include "ui/Widgets.h"

namespace {

TEST(SoftMask, AScrolledListFadesOutOverItsBands) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::Engine::Reset();
  testsupport::TempDir dir;
  engine::sdl::WindowOptions o;
  o.screenshotFile = dir.file("fade.png");
  o.frames = 3;
  game::VerticalSoftMaskScrollRect* fade = nullptr;
  const auto r = engine::sdl::RunWindowed(o, [&] {
    auto* cam = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    cam->transform->SetPosition({0, 0, -10});
    cam->orthographicSize = 6.4f;
    cam->isMain = true;
    cam->backgroundColor = {0, 0, 0, 1};
    // A view 800 pixels tall in the middle of the screen; a white list 2000 pixels long in it,
    // scrolled 300 pixels down.
    engine::GameObject* view = engine::InstantiateNode(engine::Json::parse(R"({"name": "Canvas",
      "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [{"type": "Canvas", "renderMode": "ScreenSpaceCamera", "camera": "Main Camera"}],
      "children": [{"name": "Scroll", "rect": {"sizeDelta": [400, 800]},
        "components": [{"type": "ScrollRect", "content": "Content", "horizontal": false}],
        "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                  "sizeDelta": [0, 2000], "anchoredPosition": [0, 300]},
                      "components": [{"type": "Image", "color": [1, 1, 1, 1]}]}]}]})"));
    engine::Engine::Step();
    auto* scroll = view->transform->Find("Scroll")->gameObject->GetComponent<engine::ScrollRect>();
    fade = game::VerticalSoftMaskScrollRect::Create(scroll, 100);
    fade->SetBottomEdgePixels(100);
    fade->OnScroll({0, 0});
  });
  ASSERT_EQ(r, engine::sdl::RunResult::Finished);
  ASSERT_NE(fade, nullptr);
  EXPECT_FLOAT_EQ(fade->TopEdgePixels(), 100);
  Picture pic = LoadPng(o.screenshotFile);
  ASSERT_EQ(pic.h, 1280);
  // The view spans rows 240 to 1040 from the top; the bands are its first and last 100 rows.
  auto grey = [&](int y) { return pic.At(360, y).r; };
  EXPECT_GT(grey(640), 240) << "whole in the middle";
  EXPECT_GT(grey(345), grey(290)) << "fading towards the top";
  EXPECT_LT(grey(250), 60);
  EXPECT_GT(grey(935), grey(990)) << "fading towards the bottom";
  EXPECT_LT(grey(1030), 60);
  EXPECT_EQ(grey(200), 0) << "nothing outside the view";
  engine::Engine::Reset();
}

}  // namespace
