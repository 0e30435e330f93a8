/*
 * Binds the record manager to the engine's component life cycle. Awake claims the shared
 * reference, sets up the record and then turns on write coalescing; a frame-end system makes the
 * requested write through that reference. Losing focus, pausing, quitting and destruction flush
 * without waiting for the frame's end.
 */
#include "core/GameDataManager.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace game {
namespace {
engine::Ref<GameDataManager>& Current() {
  static engine::Ref<GameDataManager> r;
  return r;
}

// Registered once for the whole run; it outlives any one manager.
void EnsureFrameEndFlush() {
  static bool added = false;
  if (added) return;
  added = true;
  engine::Engine::AddSystem(engine::EnginePhase::FrameEnd, [] {
    // Looked up afresh at each frame's end instead of captured, so frames after OnDestroy has
    // cleared the reference do nothing.
    if (GameDataManager* m = GameDataManager::Instance()) m->FlushRequestedWrite();
  });
}
}  // namespace

GameDataManager* GameDataManager::Instance() { return Current().get(); }

void GameDataManager::RegisterComponent() {
  engine::ComponentRegistry::Register<GameDataManager>("GameDataManager");
}

void GameDataManager::Deserialize(const engine::Json& j) {
  // A key absent from the scene data leaves the member at its present value.
  useLocalSaveFile = j.value("useLocalSaveFile", useLocalSaveFile);
  startNewGame = j.value("startNewGame", startNewGame);
  useTestScreen = j.value("useTestScreen", useTestScreen);
  TestMode = j.value("TestMode", TestMode);
  useCheatUI = j.value("useCheatUI", useCheatUI);
  disableRank = j.value("disableRank", disableRank);
  totalLevelNum = j.value("totalLevelNum", totalLevelNum);
  initialLevelProgress = j.value("initialLevelProgress", initialLevelProgress);
  saveFileName = j.value("saveFileName", saveFileName);
  saveKey = j.value("saveKey", saveKey);
}

void GameDataManager::Awake() {
  if (GameDataManager* first = Instance(); first && first != this) {
    engine::Destroy(gameObject);
    return;
  }
  Current() = this;
  engine::DontDestroyOnLoad(gameObject);
  engine::Application::vSyncCount = 0;
  engine::Application::targetFrameRate = 60;
  InitializeRecord();
  SetCoalesceWrites(true);
  EnsureFrameEndFlush();
}

void GameDataManager::OnDestroy() {
  // A copy that Awake turned away is destroyed too; without this test it would clear the first
  // manager's reference.
  if (Instance() != this) return;
  FlushPendingWrite();
  Current().reset();
}

void GameDataManager::OnApplicationFocus(bool focus) {
  if (!focus) FlushPendingWrite();
}
void GameDataManager::OnApplicationPause(bool paused) {
  if (paused) FlushPendingWrite();
}
void GameDataManager::OnApplicationQuit() { FlushPendingWrite(); }

}  // namespace game
