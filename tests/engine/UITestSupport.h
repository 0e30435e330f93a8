/*
 * Gives each UI test a clean engine and a main camera, and builds canvases and rectangles for it.
 * Engine, input, event system, log, screen size and platform are process-wide state, so they are
 * reset both before and after a test. Canvases draw through the fixture's camera and so need SetUp
 * to have run, while the rectangle helpers need only a parent transform.
 */
#pragma once
// A camera, canvases and rectangles for the UI tests.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/UI.h"

namespace uitest {
using namespace engine;

struct UIFixture : ::testing::Test {
  Camera* cam = nullptr;

  void SetUp() override {
    Clean();
    DrawList::SetRecording(true);  // the tests ask what is drawn
    GameObject* c = GameObject::Create("Main Camera");
    c->transform->SetPosition({0, 0, -10});
    cam = c->AddComponent<Camera>();
    cam->orthographicSize = 6.4f;
    cam->isMain = true;
  }
  void TearDown() override { Clean(); }
  static void Clean() {
    Engine::Reset();
    Input::Reset();
    EventSystem::Reset();
    Log::Clear();
    Screen::width = 720;
    Screen::height = 1280;
    Application::SetPlatform(RuntimePlatform::Desktop);
  }

  // Camera and sorting order are set before Refresh, so the refresh already sees them. The canvas
  // object hangs under parent, or has none when parent is null.
  Canvas* MakeCanvas(const std::string& name, int order = 0, Transform* parent = nullptr) {
    GameObject* go = CreateUIObject(name, parent);
    go->layer = "UI";
    auto* c = go->AddComponent<Canvas>();
    c->worldCamera = cam;
    c->sortingOrder = order;
    c->Refresh();
    return c;
  }
  static RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                                 Vector2 pivot, Vector2 size, Vector2 pos) {
    GameObject* go = CreateUIObject(name, parent);
    // The cast is unchecked: it relies on CreateUIObject giving its objects a RectTransform.
    auto* rt = static_cast<RectTransform*>(go->transform);
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
  }
  // A centred rectangle with an image.
  static Image* MakeImage(const std::string& name, Transform* parent, Vector2 size, Vector2 pos = {0, 0}) {
    RectTransform* rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
    return rt->gameObject->AddComponent<Image>();
  }
  static Image* MakeFullScreen(const std::string& name, Transform* parent) {
    // The anchors span the whole parent, so a zero size delta means exactly the parent's size.
    RectTransform* rt = MakeRect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    return rt->gameObject->AddComponent<Image>();
  }
  // Screen point of a canvas point (canvas units from the centre), for the default screen.
  static Vector2 Center() { return {360, 640}; }
};

// Compares x and y only; z may differ.
inline void ExpectNear(Vector3 a, Vector3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
}

}  // namespace uitest
