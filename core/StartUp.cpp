/*
 * Starts the game from the blank scene and carries it between scenes. EmptyScene waits, then runs
 * a stored step or opens "Splash", while one GameDriver makes the managers and saves the settings
 * at interruptions. LoadingManager numbers its requests and compares numbers after the wait and
 * again once the scene is there, so that an overtaken request ends quietly. The first step, the
 * driver and the loader sit in function-local statics that outlast the scenes. GameCamera and
 * ShowStats stand apart from this and act on their own objects.
 */
#include "core/StartUp.h"

#include "core/AudioManager.h"
#include "core/ResMgr.h"
#include "core/SaveManager.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/UI.h"

namespace game {
namespace {
// Built on the first call, so a step can be stored before any scene object exists.
std::function<void()>& FirstStep() {
  static std::function<void()> f;
  return f;
}
engine::Ref<GameDriver>& Driver() {
  static engine::Ref<GameDriver> r;
  return r;
}
engine::Ref<LoadingManager>& Loader() {
  static engine::Ref<LoadingManager> r;
  return r;
}
}  // namespace

// ---------------------------------------------------------------- EmptyScene

void EmptyScene::SetFirstStep(std::function<void()> step) { FirstStep() = std::move(step); }

// Sums frame times and acts on the first frame past half a second: with frames of 0.25 s the sum
// 0.5 still waits and 0.75 goes on.
void EmptyScene::Update() {
  if (end) return;
  timer += engine::Time::deltaTime;
  if (timer <= 0.5f) return;
  // Set before the step runs, so a step that leaves this scene up is not run again next frame.
  end = true;
  if (FirstStep()) FirstStep()();
  else engine::SceneManager::LoadScene("Splash");
}

// ---------------------------------------------------------------- GameDriver

GameDriver* GameDriver::Instance() { return Driver().get(); }

void GameDriver::Awake() {
  // A second driver would save everything twice at each interruption.
  if (GameDriver* first = Driver().get(); first && first != this) {
    // Returning here leaves the first driver registered and starts no second set of managers.
    engine::Destroy(gameObject);
    return;
  }
  Driver() = this;
  engine::DontDestroyOnLoad(gameObject);
  // The flag belongs to this driver, so a repeated Awake on it after start-up makes nothing twice.
  if (!gameStartupCompleted) StartCoroutine(StartUp());
}

// The flag goes up after both managers are made, and all the work is done before the routine first
// suspends.
engine::Routine GameDriver::StartUp() {
  CreateManagers();
  gameStartupCompleted = true;
  co_await engine::NextFrame();
}

// Run by StartUp for the creation alone; the instances returned are dropped.
void GameDriver::CreateManagers() {
  SaveMgr::GetInstance();
  AudioMgr::GetInstance();
}

// Whichever way the app is interrupted, the settings reach the store.
void GameDriver::OnApplicationFocus(bool) { SaveMgr::SaveAll(); }
// The argument is ignored here and for focus, so coming back saves as well as leaving.
void GameDriver::OnApplicationPause(bool) { SaveMgr::SaveAll(); }
void GameDriver::OnApplicationQuit() { SaveMgr::SaveAll(); }

// ---------------------------------------------------------------- LoadingManager

LoadingManager* LoadingManager::Instance() {
  // A loader about to be destroyed counts as gone; a request handed to it could be lost with its
  // object.
  if (LoadingManager* m = Loader().get(); m && !m->destroyPending()) return m;
  engine::GameObject* go = engine::GameObject::Create("LoadingManager");
  engine::DontDestroyOnLoad(go);
  auto* m = go->AddComponent<LoadingManager>();
  Loader() = m;
  return m;
}

// The empty callback also replaces that of a request still waiting.
void LoadingManager::LoadScene(const std::string& name) {
  engine::Log::Info("LoadScene(string name): name=" + name);
  Request(name, nullptr);
}

void LoadingManager::LoadScene(const std::string& name, SceneLoadedCallback onSceneLoadedCallback) {
  Request(name, std::move(onSceneLoadedCallback));
}

void LoadingManager::Request(const std::string& name, SceneLoadedCallback callback) {
  if (!engine::SceneManager::SceneExists(name)) {
    engine::Log::Error("LoadScene: no scene \"" + name + "\"; staying on \"" +
                       engine::SceneManager::activeSceneName() + "\"");
    // Returning before any field changes lets a request already waiting go ahead with its own
    // callback.
    return;
  }
  // The newest request wins: an older one still waiting neither loads nor calls back.
  currentSceneLoadedCallback = std::move(callback);
  // Numbers start at 1, as 0 means nothing is pending. If request 1 is waiting when request 2
  // comes, the first routine wakes, finds 2 here and stops.
  pendingId_ = ++nextId_;
  ShowCanvas();
  StartCoroutine(WaitAndLoad(name, pendingId_));
}

// The name is taken by value because the routine outlives the caller's string.
engine::Routine LoadingManager::WaitAndLoad(std::string name, int id) {
  co_await engine::WaitForSeconds(delayTime);
  if (id != pendingId_) co_return;
  // The load may finish after this component is gone, so the callback holds a Ref and tests it.
  engine::Ref<LoadingManager> self(this);
  engine::SceneManager::LoadScene(name, [self, id, name] {
    LoadingManager* m = self.get();
    // Checked again because a newer request may arrive during the load; the canvas and the stored
    // callback then belong to that one.
    if (!m || id != m->pendingId_) return;
    // The number is cleared and the callback moved out before it is called, so a callback that
    // asks for another scene finds a clean state and its request is not wiped afterwards.
    m->pendingId_ = 0;
    SceneLoadedCallback cb = std::move(m->currentSceneLoadedCallback);
    m->currentSceneLoadedCallback = nullptr;
    m->HideCanvas();
    if (cb) cb(name, 0);
  });
}

void LoadingManager::ShowCanvas() {
  // Takes down the canvas of an overtaken request, so two are not stacked.
  HideCanvas();
  if (!canvasLooked_) {
    // Set whatever the load gives: a missing template is looked up once, and scenes then change
    // without a canvas.
    canvasLooked_ = true;
    canvasTemplate_ = ResMgr::GetInstance()->LoadAssetSync<engine::Template>(kCanvasPath);
  }
  if (!canvasTemplate_) return;
  engine::GameObject* go = engine::Instantiate(canvasTemplate_);
  if (!go) return;
  // The canvas outlives the scene it covers.
  engine::DontDestroyOnLoad(go);
  canvas_ = go;
}

// Gone from view at once; the object itself goes at the end of the frame.
void LoadingManager::HideCanvas() {
  if (engine::GameObject* go = canvas_.get()) {
    go->SetActive(false);
    engine::Destroy(go);
  }
  // Dropped now, so canvas() gives null although the object lasts until the end of the frame.
  canvas_.reset();
}

// ---------------------------------------------------------------- GameCamera

void GameCamera::Deserialize(const engine::Json& j) {
  if (auto it = j.find("devWidth"); it != j.end() && it->is_number()) devWidth = it->get<float>();
  backgroundPath_ = j.value("background", std::string());
}

// The path is resolved here and not in Deserialize, and a background already set takes precedence
// over it.
void GameCamera::Start() {
  if (!background && !backgroundPath_.empty())
    if (engine::GameObject* go = engine::GameObject::Find(backgroundPath_)) background = go;
  UpdateOrtho();
}

// Widens the view until devWidth fits across, and never narrows it. At aspect 0.5 and size 5 the
// view is 2 * 5 * 0.5 = 5 units wide; for 12.8 the size becomes 12.8 / (2 * 0.5) = 12.8, and the
// background grows by 12.8 / 5 = 2.56 to cover as much of the view as before.
void GameCamera::UpdateOrtho() {
  auto* cam = GetComponent<engine::Camera>();
  if (!cam || engine::Screen::height <= 0) return;
  const float aspect = static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height);
  const float s = cam->orthographicSize;
  if (aspect <= 0 || s <= 0 || !(devWidth > 2 * s * aspect)) return;
  const float size = devWidth / (2 * aspect);
  if (engine::GameObject* bg = background.get()) bg->transform->SetLocalScale(bg->transform->localScale() * (size / s));
  cam->orthographicSize = size;
}

// ---------------------------------------------------------------- ShowStats

void ShowStats::Awake() {
  textFPS = GetComponentInChildren<engine::Text>(true);
  if (textFPS) textFPS->color = engine::Color(1, 0.92f, 0.016f, 1);
  engine::DontDestroyOnLoad(gameObject);
}

// Averages over a window instead of timing one frame: 31 frames in 0.51 s give 60.8, shown as "FPS
// 60" because the cast cuts the fraction.
void ShowStats::Update() {
  ++iFrameCount;
  fTimePassed += engine::Time::deltaTime;
  if (fTimePassed <= fFPSMeasuringDelat) return;
  fFPS = static_cast<float>(iFrameCount) / fTimePassed;
  if (textFPS) textFPS->text = "FPS " + std::to_string(static_cast<int>(fFPS));
  fTimePassed = 0;
  iFrameCount = 0;
}

}  // namespace game
