#pragma once
// The pause panel: resume, home, retry, and the music and sound switches. Home and retry
// spend a life. It does not stop game time: a timed level keeps counting down behind it.
#include "board/Panels.h"
#include "core/SaveManager.h"
#include "engine/UI.h"
#include "ui/Widgets.h"

namespace game {

class AudioManager;
class Board;

class UIPause : public IUIPause {
 public:
  AudioSettingData* audioSettingData = nullptr;
  engine::Ref<engine::Button> btnClose, btnQuit, btnReplay, btnMusicOn, btnSoundOn;
  engine::Ref<Board> board;
  engine::Ref<engine::GameObject> contentGo;
  engine::Ref<engine::Transform> startPosTrans, endPosTrans;

  void Awake() override;
  // Keeps the record when it is the sound settings, none otherwise.
  void SetData(SaveData* data);
  void Show(SaveData* data) override;
  void Show();
  void Hide() override;
  void OnCloseButton();
  void OnReplay();
  void OnHome();
  void OnMusic();
  void OnSound();

 private:
  // Home and retry do nothing once the level is won, lost or has met its goals.
  bool Blocked();
  AudioSettingData& Settings();
  void LeaveLevel();
  void Flip(bool isOff, void (AudioManager::*turnOn)(), void (AudioManager::*turnOff)(), bool& settingOn);
  bool looksSet_ = false;
};

}  // namespace game
