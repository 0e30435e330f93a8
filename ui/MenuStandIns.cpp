#include "ui/MenuStandIns.h"

#include "core/AudioManager.h"
#include "core/NotYet.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace game {

void SplashStandIn::Start() {
  NotYet("start screen preload and buttons");
  AudioMgr::GetInstance()->PlayBGMMenu();
}

void SplashStandIn::Update() {
  if (started_) return;
  timer += engine::Time::deltaTime;
  // As the start screen does once its preload is complete: 0.75 s later, straight to the map.
  if (timer < 0.75f) return;
  started_ = true;
  engine::SceneManager::LoadScene("LevelSelect");
}

void LevelSelectStandIn::Start() {
  NotYet("level map");
  AudioMgr::GetInstance()->PlayBGMMenu();
}

}  // namespace game
