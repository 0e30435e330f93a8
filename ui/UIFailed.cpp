/*
 * Drives the panel shown when a level is lost. Show does the one-time work of spending a life,
 * reporting the failure and changing the music, with opened_ guarding against a repeat. The player
 * then goes on through OnReplay, which hands over to ReplayLevel, or OnQuit, which loads the map.
 */
#include "ui/UIFailed.h"

#include "board/Board.h"
#include "core/AudioManager.h"
#include "core/GameDataManager.h"
#include "level/LevelLoader.h"
#include "platform/AndroidSDKManager.h"
#include "platform/SDKData.h"
#include "ui/UIHelpers.h"

namespace game {

using namespace ui_detail;

void UIFailed::Awake() {
  m_Animator = GetComponent<engine::Animator>();
  contentGo = Child(transform, "Content");
  btnQuit = WireButton(transform, "Content/ButtonQuit", [this] { OnQuit(); }, this);
  btnReplay = WireButton(transform, "Content/ButtonReplay", [this] { OnReplay(); }, this);
}

void UIFailed::Start() {
  if (engine::Animator* a = m_Animator.get()) a->SetTrigger("Show");
}

void UIFailed::Show() {
  if (opened_) return;
  opened_ = true;
  AndroidSDKManager* sdk = AndroidSDKManager::Instance();
  sdk->ShowNative();
  // The failure is reported only when a board is found and its flag does not say that this was
  // already done.
  if (Board* b = BoardOf(board); b && !b->alreadyAnalyticsLevelFailed) sdk->AnalyticsLevelFailed(LevelLoader::Instance().level);
  if (GameDataManager* record = GameDataManager::Instance()) record->LifeDown();
  AudioMgr::GetInstance()->PlayBGMFail();
  gameObject->SetActive(true);
}

// Each way out is taken once.
void UIFailed::Leave() {
  // Disabling the buttons covers clicks, while the flag also stops a direct call to the handlers.
  left_ = true;
  if (engine::Button* b = btnQuit.get()) b->SetInteractable(false);
  if (engine::Button* b = btnReplay.get()) b->SetInteractable(false);
}

void UIFailed::OnReplay() {
  if (left_) return;
  if (engine::Animator* a = m_Animator.get()) a->SetTrigger("Hide");
  AndroidSDKManager* sdk = AndroidSDKManager::Instance();
  sdk->HideNative();
  sdk->ShowInterstitial(SDKAgent::PAGE_FAIL);
  ReplayLevel();
}

void UIFailed::OnQuit() {
  if (left_) return;
  Leave();
  RecordManager::SceneJumpFromPlayScene = true;
  AndroidSDKManager::Instance()->ShowInterstitial(SDKAgent::PAGE_FAIL);
  if (engine::Animator* a = m_Animator.get()) a->SetTrigger("Hide");
  LeaveForMap();
}

}  // namespace game
