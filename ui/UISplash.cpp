/*
 * Runs the start screen and its quit panel. Awake finds the objects and reads the resource list;
 * Start shows the start button if the resources are already loaded, else Preload queues the listed
 * files whose paths pass the prefixes. A finished load raises loadedCount, and Update moves the
 * bar by it; when all are in, Update marks the record manager and starts the map after a short
 * delay. A press, the button and that timer all end in StartGame, which acts once. The music and
 * sound switches write both the audio manager and the settings.
 */
#include "ui/UISplash.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/GameDataManager.h"
#include "core/SaveManager.h"
#include "core/StaticConfigManager.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Animator.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "platform/AndroidSDKManager.h"
#include "platform/KestleEventManager.h"
#include "ui/UIHelpers.h"
#include "ui/UIManager.h"

namespace game {

using namespace ui_detail;

namespace {
// A function static is built on first use, so a hook may ask before any splash exists and get
// null.
engine::Ref<UISplash>& CurrentSplash() {
  static engine::Ref<UISplash> current;
  return current;
}
}  // namespace

UISplash* UISplash::Current() { return CurrentSplash().get(); }

void UISplash::Deserialize(const engine::Json& j) {
  if (!j.is_object()) return;
  loadBarPath_ = Text(j, "loadBar");
  progressBarPath_ = Text(j, "progressBar");
  btnStartPath_ = Text(j, "btnStart");
  texturePrefix = j.value("texturePrefix", texturePrefix);
  soundPrefix = j.value("soundPrefix", soundPrefix);
  fxPrefix = j.value("fxPrefix", fxPrefix);
  prefabsPrefix = j.value("prefabsPrefix", prefabsPrefix);
  LoadResourceInEditorMode = j.value("LoadResourceInEditorMode", LoadResourceInEditorMode);
}

void UISplash::Awake() {
  CurrentSplash() = this;
  // The window's size is the player's on the desktop: the screen is laid out for any size.
  // The log goes quiet on the device only; the desktop keeps its warnings and --verbose.
  if (engine::Application::platform() == engine::RuntimePlatform::Phone) engine::Log::SetEnabled(false);
  loadBar = Setting(transform, loadBarPath_);
  progressBar = SettingComponent<engine::Image>(transform, progressBarPath_);
  btnStart = SettingComponent<engine::Button>(transform, btnStartPath_);
  SetActive(btnStart.get(), false);
  if (btnStart) btnStart->onClick.AddListener([this] { StartGame(); }, this);
  // A missing list leaves the text empty, and the preload is then complete at once.
  if (auto t = ResMgr::GetInstance()->LoadAssetSync<engine::TextAsset>(kResFileList)) resFileListStr = t->text;

  btnMusicOn = ChildComponent<engine::Button>(transform, "Panel/TopBar/ButtonMusicOn");
  btnMusicOff = ChildComponent<engine::Button>(transform, "Panel/TopBar/ButtonMusicOff");
  btnSoundOn = ChildComponent<engine::Button>(transform, "Panel/TopBar/ButtonSoundOn");
  btnSoundOff = ChildComponent<engine::Button>(transform, "Panel/TopBar/ButtonSoundOff");
  if (btnMusicOn) btnMusicOn->onClick.AddListener([this] { OnSwitch(true); }, this);
  if (btnSoundOn) btnSoundOn->onClick.AddListener([this] { OnSwitch(false); }, this);
}

void UISplash::OnDestroy() {
  // Another splash may have taken the place by now, and that one must stay registered.
  if (CurrentSplash().raw() == this) CurrentSplash().reset();
}

void UISplash::Start() {
  AndroidSDKManager::Instance()->ShowInterstitial("home");
  KestleEventManager::Instance();
  StaticConfigManager::Instance();
  GameDataManager* record = GameDataManager::Instance();
  if (record && record->loadedResources) {
    SetActive(btnStart.get(), true);
    SetActive(loadBar.get(), false);
  } else {
    Preload();
    inited = true;
  }
  AudioMgr::GetInstance()->PlayBGMMenu();
  ShowSwitches();
  if (btnStart)
    if (auto* label = btnStart->gameObject->GetComponentInChildren<engine::Text>(true))
      engine::DOFade(label, 0, 1.5f).SetEase(engine::Ease::InOutBack).SetLoops(-1, engine::LoopType::Yoyo);
}

void UISplash::Preload() {
  const std::vector<std::string> prefixes = Prefixes();
  engine::Ref<UISplash> self(this);
  for (const std::string& line : Lines(resFileListStr)) {
    if (!PassesPrefixes(line, prefixes)) continue;
    const std::string name = ResourceName(line);
    // Listed and counted before the load is asked for, so a load that answers at once finds its
    // name to remove. Two files that share a name, such as FX/a.png and FX/a.txt, are listed twice
    // and each removes one.
    unLoadedRes.push_back(name);
    // A failed load counts as finished too, so the preload always completes.
    auto done = [self, name] {
      if (UISplash* s = self.get()) {
        ++s->loadedCount;
        if (auto it = std::find(s->unLoadedRes.begin(), s->unLoadedRes.end(), name); it != s->unLoadedRes.end())
          s->unLoadedRes.erase(it);
      }
    };
    ++preLoadTotalCount;
    ResMgr::GetInstance()->LoadAsset(
        name, std::make_shared<ResMgr::LoadListener>([done](const std::shared_ptr<engine::Asset>&) { done(); }, done),
        KindOfLine(line), true);
  }
}

void UISplash::Update() {
  GameDataManager* record = GameDataManager::Instance();
  const bool loaded = record && record->loadedResources;
  // Runs before the completion test below, so the wait begins on the frame after the last load.
  // StartGame is then called on every frame until the scene changes, and its own flag keeps that
  // to one start.
  if (loadComplete) {
    timer += engine::Time::deltaTime;
    if (timer >= kStartDelay) StartGame();
  }
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && !quitNativeDialogShowing) OnBackKey();
  const bool pressed = engine::Input::GetMouseButtonDown(0) ||
                       (engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began);
  // When the resources were loaded on an earlier visit, loadComplete stays false and only a press
  // starts the game; after a preload a press just cuts the wait short.
  if (pressed && loaded && PressStartsGame()) StartGame();
  if (!loaded && !loadComplete) {
    // An empty list is complete at once and leaves the bar as it is.
    if (progressBar && preLoadTotalCount > 0)
      progressBar->SetFillAmount(static_cast<float>(loadedCount) / static_cast<float>(preLoadTotalCount));
    if (loadedCount >= preLoadTotalCount) {
      loadComplete = true;
      if (record) record->loadedResources = true;
    }
  }
}

bool UISplash::PressStartsGame() const {
  if (UIManager* ui = UIManager::Existing(); ui && !ui->OpenPanels().empty()) return false;
  const engine::Vector3 at = engine::Input::mousePosition();
  engine::GameObject* hit = engine::EventSystem::Raycast({at.x, at.y});
  // Walks up from what was hit, so that a press on a label inside a switch counts as the switch's.
  // The start button is let through, and its own click and this press together still start once.
  for (engine::Transform* t = hit ? hit->transform : nullptr; t; t = t->parent())
    if (engine::Button* b = t->gameObject->GetComponent<engine::Button>(); b && b != btnStart.get()) return false;
  return true;
}

void UISplash::OnBackKey() {
  AndroidSDKManager* bridge = AndroidSDKManager::Instance();
  if (bridge->OnDevice()) {
    bridge->OnBackPressed();
    return;
  }
  // Away from the device there is no native dialog: the game asks itself.
  UIManager::Instance()->ShowPanel(UIType::QuitGame);
}

void UISplash::StartGame() {
  if (startRequested_) return;
  startRequested_ = true;
  AudioMgr::GetInstance()->PlaySoundButtonClick();
  engine::SceneManager::LoadScene("LevelSelect");
}

void UISplash::OnSwitch(bool music) {
  AudioManager* audio = AudioMgr::GetInstance();
  // Read before the switch is thrown: music that is playing gives false, so it is turned off and
  // false is stored as isBGMOn.
  const bool wasOff = music ? audio->BgmOff() : audio->SoundOff();
  if (music) wasOff ? audio->BGMTurnOn() : audio->BGMTurnOff();
  else wasOff ? audio->SoundTurnOn() : audio->SoundTurnOff();
  // The switch is a setting: it is kept, as the pause panel's is.
  (music ? SaveMgr::AudioSettingData().isBGMOn : SaveMgr::AudioSettingData().isSoundOn) = wasOff;
  ShowSwitches();
}

void UISplash::ShowSwitches() {
  // The off looks lie over the switches and let touches through to them.
  AudioManager* audio = AudioMgr::GetInstance();
  SetActive(btnMusicOff.get(), audio->BgmOff());
  SetActive(btnSoundOff.get(), audio->SoundOff());
}

// ---- the preload list

std::vector<std::string> UISplash::Lines(std::string text) {
  // Drops the CR of each CR LF pair, then cuts at every LF: a, CR LF, b, LF gives "a", "b" and an
  // empty line. A CR on its own is kept.
  std::string joined;
  joined.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    joined += text[i];
  }
  std::vector<std::string> lines;
  size_t start = 0;
  // The test is <= so that a text ending in a line break, or an empty one, still gives a last
  // empty line; PassesPrefixes turns it away.
  while (start <= joined.size()) {
    size_t end = joined.find('\n', start);
    if (end == std::string::npos) end = joined.size();
    lines.push_back(joined.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Cuts at the first dot, while KindOfLine reads from the last: "Sound/a.b.wav" is asked for as
// "Sound/a" with the kind of a .wav. A line with no dot is its own name, since find then gives
// npos.
std::string UISplash::ResourceName(const std::string& line) { return line.substr(0, line.find('.')); }

ResMgr::AssetType UISplash::KindOfLine(const std::string& line) {
  const size_t dot = line.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  const std::string ext = line.substr(dot);
  // Our sounds are WAV files; the other sound formats keep their kind.
  if (ext == ".mp3" || ext == ".ogg" || ext == ".wav") return std::type_index(typeid(engine::AudioClip));
  if (ext == ".controller") return std::type_index(typeid(engine::AnimatorController));
  if (ext == ".png") return std::type_index(typeid(engine::Sprite));
  if (ext == ".txt") return std::type_index(typeid(engine::TextAsset));
  return std::nullopt;
}

std::vector<std::string> UISplash::DefaultPrefixes() { return {kEffectsPrefix, "Sound/", "FX", "Prefabs", "Textures"}; }

std::vector<std::string> UISplash::Prefixes() const {
  // The effects prefix is fixed; the other four come from the settings.
  return {kEffectsPrefix, soundPrefix, fxPrefix, prefabsPrefix, texturePrefix};
}

bool UISplash::PassesPrefixes(const std::string& line, const std::vector<std::string>& prefixes) {
  // An empty prefix would match every line, so it is passed over: clearing a prefix setting takes
  // its files out of the preload unless another prefix lets them in. The match is at the start of
  // the line and by exact case.
  for (const std::string& p : prefixes)
    if (!p.empty() && line.compare(0, p.size(), p) == 0) return true;
  return false;
}

// ---- the quit panel

void UIQuitGame::Awake() {
  BaseUIPanel::Awake();
  btnQuit = ChildComponent<engine::Button>(transform, "Content/ButtonQuit");
  if (btnQuit) btnQuit->onClick.AddListener([] { engine::Application::Quit(); }, this);
}

void UIQuitGame::Show() {
  BaseUIPanel::Show();
  AndroidSDKManager::Instance()->ShowNative();
  StartCoroutine(FadeIn());
}

engine::Routine UIQuitGame::FadeIn() {
  engine::Image* backdrop = GetComponent<engine::Image>();
  engine::GameObject* content = Child(transform, "Content");
  engine::CanvasGroup* group = content ? content->GetComponent<engine::CanvasGroup>() : nullptr;
  if (content && !group) group = content->AddComponent<engine::CanvasGroup>();
  // The loop sleeps between frames, and the panel can be destroyed meanwhile; the references are
  // tested on every pass, and the raw pointers above are not used again.
  engine::Ref<engine::Image> bg(backdrop);
  engine::Ref<engine::CanvasGroup> fade(group);
  float a = 0;
  if (bg) bg->color = engine::Color{0, 0, 0, 0};
  if (fade) fade->alpha = 0;
  while (a < kBackdropAlpha) {
    co_await engine::NextFrame();
    // The backdrop gains 2 per second, so a frame of 0.02 s adds 0.04. The cap makes it land on
    // kBackdropAlpha exactly, which ends the loop with the content at 1.
    a = std::min(kBackdropAlpha, a + 2 * engine::Time::deltaTime);
    if (bg) bg->SetAlpha(a);
    if (fade) fade->alpha = a / kBackdropAlpha;
  }
}

void UIQuitGame::OnClose() {
  BaseUIPanel::OnClose();
  // Takes back the ShowNative of Show.
  AndroidSDKManager::Instance()->HideNative();
}

void RegisterSplashComponents() {
  engine::ComponentRegistry::Register<UISplash>("UISplash");
  engine::ComponentRegistry::Register<UIQuitGame>("UIQuitGame");
  // The host answers "stay" to its quit dialog through the bridge; away from the start
  // screen there is no flag to clear.
  AndroidSDKManager::screens.ClearQuitDialogFlag = [] {
    if (UISplash* s = UISplash::Current()) s->quitNativeDialogShowing = false;
  };
}

}  // namespace game
