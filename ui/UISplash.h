#pragma once
// The start screen. On the first visit of a run it preloads, for the whole run, the resources
// of the preload list that lie under five folders, shows the progress on its bar and goes on
// to the level map by itself 0.75 s after the last load; on later visits it shows its start
// button and waits for a touch. It carries the music and sound switches and hands the back
// key on. UIQuitGame is the quit-confirmation panel.
//
// Scene settings: loadBar, progressBar, btnStart (object paths), the four folder prefixes
// texturePrefix, soundPrefix, fxPrefix, prefabsPrefix, and LoadResourceInEditorMode.
#include <string>
#include <vector>

#include "core/ResMgr.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "ui/BaseUIPanel.h"

namespace game {

class UISplash : public engine::Component {
 public:
  static constexpr const char* kResFileList = "ResFileList";
  static constexpr const char* kEffectsPrefix = "Effects";
  static constexpr float kStartDelay = 0.75f;

  std::string texturePrefix = "Textures";
  std::string soundPrefix = "Sound/";
  std::string fxPrefix = "FX";
  std::string prefabsPrefix = "Prefabs";
  bool LoadResourceInEditorMode = false;

  engine::Ref<engine::GameObject> loadBar;
  engine::Ref<engine::Image> progressBar;
  engine::Ref<engine::Button> btnStart;
  engine::Ref<engine::Button> btnMusicOn, btnMusicOff, btnSoundOn, btnSoundOff;

  int preLoadTotalCount = 0;
  int loadedCount = 0;
  bool loadComplete = false;
  bool inited = false;
  float timer = 0;
  std::vector<std::string> unLoadedRes;
  std::string resFileListStr;
  // While set the back key is not handed on; the host clears it when its dialog answers "stay".
  bool quitNativeDialogShowing = false;

  // The start screen of the scene, or none.
  static UISplash* Current();

  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Goes on to the level map, once.
  void StartGame();

  // --- the preload list ---
  // Lines split at line feeds, after each CR LF became one line feed.
  static std::vector<std::string> Lines(std::string text);
  // "Sound/music_menu.mp3" -> "Sound/music_menu": the line up to its first ".".
  static std::string ResourceName(const std::string& line);
  // The kind the extension (from the last ".") gives; none: the loader's default.
  static ResMgr::AssetType KindOfLine(const std::string& line);
  // The five folders in the order they are tested, with the screen's own four settings.
  std::vector<std::string> Prefixes() const;
  static std::vector<std::string> DefaultPrefixes();
  static bool PassesPrefixes(const std::string& line, const std::vector<std::string>& prefixes);

 private:
  void Preload();
  // The music switch (true) or the sound switch: off turns on, on turns off.
  void OnSwitch(bool music);
  void ShowSwitches();
  // A press that starts the game: not one on another button or over an open panel.
  bool PressStartsGame() const;
  void OnBackKey();
  bool startRequested_ = false;
  std::string loadBarPath_, progressBarPath_, btnStartPath_;
};

class UIQuitGame : public BaseUIPanel {
 public:
  static constexpr float kBackdropAlpha = 152.0f / 255.0f;
  engine::Ref<engine::Button> btnQuit;

  void Awake() override;
  void Show() override;
  void OnClose() override;
  UIType GetUIType() const override { return UIType::QuitGame; }

 private:
  engine::Routine FadeIn();
};

void RegisterSplashComponents();

}  // namespace game
