#pragma once
// A clean engine around every test, a camera and the panel canvas "CanvasUI2", and templates
// supplied from the test itself.
#include <gtest/gtest.h>

#include <string>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/UI.h"

namespace uitest {

class UITest : public testing::Test {
 protected:
  engine::Camera* cam = nullptr;

  void SetUp() override {
    Clean();
    engine::GameObject* c = engine::GameObject::Create("Main Camera");
    c->transform->SetPosition({0, 0, -10});
    cam = c->AddComponent<engine::Camera>();
    cam->orthographicSize = 6.4f;
    cam->isMain = true;
  }
  void TearDown() override {
    Clean();
    engine::Resources::ClearOverrides();
  }
  static void Clean() {
    engine::Engine::Reset();
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::Log::Clear();
    engine::Screen::width = 720;
    engine::Screen::height = 1280;
    engine::Application::SetPlatform(engine::RuntimePlatform::Desktop);
  }
  // A full-screen canvas on the camera.
  engine::GameObject* MakeCanvas(const std::string& name = "CanvasUI2") {
    engine::GameObject* go = engine::InstantiateNode(engine::Json::parse(R"({"name": ")" + name + R"(", "layer": "UI2",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "Canvas", "renderMode": "ScreenSpaceCamera", "camera": "Main Camera"}]})"));
    return go;
  }
  // A template at a resource path, from JSON text.
  static void AddTemplate(const std::string& path, const std::string& json) {
    auto t = std::make_shared<engine::Template>();
    t->root = std::make_shared<const engine::Json>(engine::Json::parse(json));
    t->name = path.substr(path.rfind('/') + 1);
    t->path = path;
    engine::Resources::Override(typeid(engine::Template), path, t);
  }
  // The middle of the default screen, in pixels.
  static engine::Vector2 Center() { return {360, 640}; }
  static bool LogHas(const std::string& part) {
    for (auto& l : engine::Log::Lines())
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace uitest
