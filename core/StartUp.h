#pragma once
// What carries a run across its scenes: the blank first scene's script (EmptyScene), the
// start-up driver that brings up the settings store and the audio manager and saves the
// settings whenever the app is interrupted (GameDriver), the scene loader that changes scenes
// behind a loading canvas (LoadingManager), the camera fit (GameCamera) and the frame counter
// (ShowStats).
//
// The blank first scene ("Scenes/EmptyScene") holds the persistent services in a fixed order:
// the loader, the record manager, the bridge, the driver, the panel manager, the two
// skeletal pools. It is never
// visited again, so no later scene makes a second copy of any of them.
#include <functional>
#include <memory>
#include <string>

#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {
class Text;
}

namespace game {

class EmptyScene : public engine::Component {
 public:
  static constexpr const char* kSceneName = "EmptyScene";
  float timer = 0;
  bool end = false;

  // What the first scene opens instead of "Splash" (the game's --level and --scene); none
  // restores "Splash".
  static void SetFirstStep(std::function<void()> step);

  void Update() override;
};

class GameDriver : public engine::Component {
 public:
  bool gameStartupCompleted = false;

  static GameDriver* Instance();
  void Awake() override;
  // Makes the settings store and the audio manager; nothing calls it.
  void CreateManagers();
  void OnApplicationFocus(bool focus) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  engine::Routine StartUp();
};

class LoadingManager : public engine::Component {
 public:
  static constexpr const char* kCanvasPath = "Prefabs/UI/CanvasLoading";
  using SceneLoadedCallback = std::function<void(const std::string& scene, int loadMode)>;

  float delayTime = 0.5f;

  // Made on first access, as an object "LoadingManager" kept across scenes.
  static LoadingManager* Instance();

  // Shows the loading canvas, waits delayTime and loads the scene; the canvas goes when the
  // scene is there. A change asked for while another waits replaces it: only the newest
  // loads, and each callback runs once, for its own scene. A scene that does not exist is
  // logged and nothing changes.
  void LoadScene(const std::string& name);
  void LoadScene(const std::string& name, SceneLoadedCallback onSceneLoadedCallback);

  bool Pending() const { return pendingId_ != 0; }
  engine::GameObject* canvas() const { return canvas_.get(); }

 private:
  void Request(const std::string& name, SceneLoadedCallback callback);
  void ShowCanvas();
  void HideCanvas();
  engine::Routine WaitAndLoad(std::string name, int id);

  std::shared_ptr<engine::Template> canvasTemplate_;
  bool canvasLooked_ = false;
  engine::Ref<engine::GameObject> canvas_;
  SceneLoadedCallback currentSceneLoadedCallback;
  int pendingId_ = 0;
  int nextId_ = 0;
};

class GameCamera : public engine::Component {
 public:
  float devWidth = 12.8f;  // world units the board needs across
  engine::Ref<engine::GameObject> background;
  void Deserialize(const engine::Json& j) override;
  void Start() override;
  void UpdateOrtho();

 private:
  std::string backgroundPath_;
};

class ShowStats : public engine::Component {
 public:
  engine::Ref<engine::Text> textFPS;
  float fFPSMeasuringDelat = 0.5f;
  float fTimePassed = 0;
  int iFrameCount = 0;
  float fFPS = 0;
  void Awake() override;
  void Update() override;
};

}  // namespace game
