#pragma once
// The whole game headless from its blank first scene, on a private data folder and a frozen
// wall clock: the start screen, the level map and the panels around the levels, pressed the way
// a player presses them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GameDataManager.h"
#include "core/InitScript.h"
#include "core/SaveManager.h"
#include "core/StartUp.h"
#include "core/StaticConfigManager.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/HostBridge.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "level/LevelLoader.h"
#include "platform/AndroidSDKManager.h"
#include "support/TempDir.h"
#include "ui/UIManager.h"

namespace menutest {

inline const engine::DateTime kNow = engine::DateTime::FromCivil(2026, 12, 26, 9, 30, 0);

class MenuTest : public testing::Test {
 public:
  testsupport::TempDir dir;
  std::string oldPath;
  std::shared_ptr<engine::RecordingHost> host;

  void SetUp() override {
    oldPath = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(dir.str());
    Clean();
    engine::Clock::Freeze(kNow);
    engine::Random::InitState(7);
  }
  void TearDown() override {
    Clean();
    engine::Clock::SetSource(nullptr);
    engine::Application::SetPersistentDataPath(oldPath);
    engine::PlayerPrefs::Reload();
  }
  void Clean() {
    game::EmptyScene::SetFirstStep(nullptr);
    engine::Engine::Reset();
    engine::HostBridge::Unbind();
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::Resources::ClearOverrides();
    engine::Log::Clear();
    engine::Screen::width = 720;
    engine::Screen::height = 1280;
    engine::Application::SetPlatform(engine::RuntimePlatform::Desktop);
    engine::PlayerPrefs::Reload();
    game::SaveManager::Reset();
    game::StaticConfigManager::Reset();
    game::RecordManager::SceneJumpFromPlayScene = false;
    game::LevelLoader::Instance().level = 1;
    game::LevelLoader::Instance().loading = false;
  }

  // The phone: a recording host plays the host app (a video is always ready on it).
  void OnDevice() {
    host = std::make_shared<engine::RecordingHost>();
    host->SetAnswer("HasVideo", true);
    engine::HostBridge::Bind(host);
  }

  // Starts the game from its blank first scene; the first scene opens `first` ("Splash", as
  // the game does, or a scene straight away) and the run goes on until that scene is there.
  void Boot(const std::string& first = "LevelSelect") {
    if (first != "Splash") game::EmptyScene::SetFirstStep([first] { engine::SceneManager::LoadScene(first); });
    engine::SceneManager::LoadScene(game::EmptyScene::kSceneName);
    engine::SceneManager::ProcessPendingLoad();
    ASSERT_TRUE(WaitForScene(first, 5)) << "the game did not reach " << first;
  }
  // Loads a scene as the game's own way back does; its first frame has run on return.
  void Enter(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
    engine::Engine::Step();
    engine::Engine::Step();
  }
  bool WaitForScene(const std::string& scene, float seconds) {
    const bool ok = engine::Engine::AdvanceUntil([&] { return engine::SceneManager::activeSceneName() == scene; }, seconds);
    engine::Engine::Step();
    return ok;
  }
  static void Wait(float seconds) { engine::Engine::Advance(seconds); }

  game::GameDataManager& Record() { return *game::GameDataManager::Instance(); }
  static game::UIManager& UI() { return *game::UIManager::Instance(); }
  static engine::GameObject* Panel(game::UIType type) { return UI().GetPanel(type); }
  template <class T>
  static T* PanelOf(game::UIType type) {
    engine::GameObject* go = Panel(type);
    return go ? go->GetComponent<T>() : nullptr;
  }
  static engine::GameObject* At(const std::string& path) { return engine::EventSystem::FindByPath(path); }
  template <class T>
  static T* At(const std::string& path) {
    engine::GameObject* go = At(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
  static bool Shown(const std::string& path) {
    engine::GameObject* go = At(path);
    return go && go->activeInHierarchy();
  }
  static std::string TextAt(const std::string& path) {
    auto* t = At<engine::Text>(path);
    return t ? t->text : "(no text at " + path + ")";
  }
  // Presses a button as a player does (false when it is missing, hidden or covered), then lets
  // what it opened come up.
  static bool Press(const std::string& path, float settle = 0.6f) {
    const bool hit = engine::EventSystem::ClickButton(path);
    if (settle > 0) engine::Engine::Advance(settle);
    return hit;
  }
  // A level's cell on the map, scrolled into view first.
  static bool PressLevel(int level, float settle = 0.6f) {
    engine::GameObject* cell = engine::GameObject::Find("Level " + std::to_string(level));
    if (!cell) return false;
    if (auto* scroll = engine::GameObject::FindObjectOfType<engine::ScrollRect>())
      scroll->ScrollIntoView(dynamic_cast<engine::RectTransform*>(cell->transform));
    const bool hit = engine::EventSystem::ClickObject(cell);
    if (settle > 0) engine::Engine::Advance(settle);
    return hit;
  }
  static bool HasLine(const std::string& part) { return engine::Log::Contains(part); }
};

}  // namespace menutest
