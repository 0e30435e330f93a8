/*
 * Slides the pause panel in and out and carries out what its buttons ask. Show puts it up, isShow
 * guards against a second opening or closing, and OnCloseButton is the way out that Hide and retry
 * share. Home and retry must first pass Blocked; LeaveLevel then takes the life before the level
 * is left or replayed. The music and sound switches both go through Flip, which changes the audio
 * manager and the settings record together.
 */
#include "ui/UIPause.h"

#include "board/Board.h"
#include "core/AudioManager.h"
#include "core/GameDataManager.h"
#include "core/SpineManager.h"
#include "engine/Time.h"
#include "level/LevelLoader.h"
#include "platform/AndroidSDKManager.h"
#include "platform/SDKData.h"
#include "ui/UIHelpers.h"

namespace game {

using namespace ui_detail;

namespace {
void HideNativeAndAskPause() {
  AndroidSDKManager* sdk = AndroidSDKManager::Instance();
  sdk->HideNative();
  sdk->ShowInterstitial(SDKAgent::PAGE_PAUSE);
}
}  // namespace

void UIPause::Awake() {
  btnClose = WireButton(transform, "Content/ButtonClose", [this] { OnCloseButton(); }, this);
  btnQuit = WireButton(transform, "Content/ButtonHome", [this] { OnHome(); }, this);
  btnReplay = WireButton(transform, "Content/ButtonRetry", [this] { OnReplay(); }, this);
  btnMusicOn = WireButton(transform, "Content/ButtonMusicOn", [this] { OnMusic(); }, this);
  btnSoundOn = WireButton(transform, "Content/ButtonSoundOn", [this] { OnSound(); }, this);
  contentGo = Child(transform, "Content");
  if (engine::GameObject* go = Child(transform, "StartPos")) startPosTrans = go->transform;
  if (engine::GameObject* go = Child(transform, "EndPos")) endPosTrans = go->transform;
}

void UIPause::SetData(SaveData* data) { audioSettingData = dynamic_cast<AudioSettingData*>(data); }

// A record of another type, or none, leaves the pointer null, and the settings then come from the
// save manager, so callers get a usable reference either way.
AudioSettingData& UIPause::Settings() { return audioSettingData ? *audioSettingData : SaveMgr::AudioSettingData(); }

void UIPause::Show(SaveData* data) {
  SetData(data);
  Show();
}

void UIPause::Show() {
  if (isShow) return;
  // The switches that start off take their off look at the first opening.
  if (!looksSet_) {
    looksSet_ = true;
    if (!Settings().isBGMOn && btnMusicOn)
      if (auto* x = btnMusicOn->gameObject->GetComponent<EXButton>()) x->SetOffSprite();
    if (!Settings().isSoundOn && btnSoundOn)
      if (auto* x = btnSoundOn->gameObject->GetComponent<EXButton>()) x->SetOffSprite();
  }
  isShow = true;
  AndroidSDKManager::Instance()->ShowNative();
  gameObject->SetActive(true);
  if (contentGo && startPosTrans) contentGo->transform->SetLocalPosition(startPosTrans->localPosition());
  AudioMgr::GetInstance()->PlaySoundDiaglogOut();
  const engine::Vector3 end = endPosTrans ? endPosTrans->localPosition() : engine::Vector3{};
  if (auto* panel = GetComponent<ExPanel>()) panel->Show(end);
}

void UIPause::Hide() { OnCloseButton(); }

void UIPause::OnCloseButton() {
  if (!isShow) return;
  HideNativeAndAskPause();
  AudioMgr::GetInstance()->PlaySoundButtonClick();
  // Time scale is global and would outlast the panel, so it goes back to normal before play
  // resumes.
  engine::Time::timeScale = 1;
  isShow = false;
  const engine::Vector3 start = startPosTrans ? startPosTrans->localPosition() : engine::Vector3{};
  // The slide may end after the panel is destroyed; then the callback does nothing.
  engine::Ref<UIPause> self = this;
  auto done = [self] {
    UIPause* p = self.get();
    if (!p) return;
    p->gameObject->SetActive(false);
    if (p->contentGo && p->startPosTrans) p->contentGo->transform->SetLocalPosition(p->startPosTrans->localPosition());
    p->isShow = false;
  };
  if (auto* panel = GetComponent<ExPanel>()) panel->Hide(start, done);
  else done();
}

bool UIPause::Blocked() {
  Board* b = BoardOf(board);
  if (!b) return false;
  return b->state == GameState::BonusTime || b->state == GameState::GameFailed || b->state == GameState::GameWin ||
         b->IsAllTargetComplete();
}

// What home and retry share: the level is given up and a life goes. Its clock stops, so a
// timed level cannot run out behind the start popup and cost a second life.
void UIPause::LeaveLevel() {
  AndroidSDKManager::Instance()->AnalyticsLevelFailed(LevelLoader::Instance().level);
  SpriteSpineManager::Instance()->RecircleAllUsingSpineObject();
  if (Board* b = BoardOf(board)) b->stopTimer = true;
  if (GameDataManager* record = GameDataManager::Instance()) record->LifeDown();
  // Both buttons go dead so that a second tap cannot take another life before the level has gone.
  if (engine::Button* b = btnQuit.get()) b->SetInteractable(false);
  if (engine::Button* b = btnReplay.get()) b->SetInteractable(false);
  AudioMgr::GetInstance()->PlaySoundButtonClick();
  engine::Time::timeScale = 1;
}

void UIPause::OnReplay() {
  HideNativeAndAskPause();
  if (Blocked() || !isShow) return;
  LeaveLevel();
  // The close comes last and needs isShow still true, or it would return at once and leave the
  // panel up.
  ReplayLevel();
  OnCloseButton();
}

void UIPause::OnHome() {
  if (Blocked() || !isShow) return;
  LeaveLevel();
  // The panel is not closed here: the board is frozen and the scene is left with it still up.
  FreezeBoard(BoardOf(board));
  RecordManager::SceneJumpFromPlayScene = true;
  LeaveForMap();
  HideNativeAndAskPause();
}

// A switch turns its channel on when it is off and off when it is on, and the settings record
// says the same.
void UIPause::Flip(bool isOff, void (AudioManager::*turnOn)(), void (AudioManager::*turnOff)(), bool& settingOn) {
  HideNativeAndAskPause();
  AudioManager* audio = AudioMgr::GetInstance();
  (audio->*(isOff ? turnOn : turnOff))();
  // isOff is the state before the press: music that was off gives true, so it is turned on and the
  // setting becomes true; music that was playing is turned off and the setting becomes false.
  settingOn = isOff;
}

void UIPause::OnMusic() {
  AudioManager* audio = AudioMgr::GetInstance();
  // The state comes from the audio manager, not from the record, so a record that disagreed is
  // brought into line by the next press.
  Flip(audio->BgmOff(), &AudioManager::BGMTurnOn, &AudioManager::BGMTurnOff, Settings().isBGMOn);
}

void UIPause::OnSound() {
  AudioManager* audio = AudioMgr::GetInstance();
  Flip(audio->SoundOff(), &AudioManager::SoundTurnOn, &AudioManager::SoundTurnOff, Settings().isSoundOn);
}

}  // namespace game
