/*
 * Runs the end of a won level: the payout and progress, the staged reveal, and the way back to the
 * map. Show does the bookkeeping, and when the show animation ends OnFrameShowComplete starts
 * Reveal. Show fixes starsShown_ and coinsPaid_; Reveal plays them out, topping up the coins
 * before FloatCoin shows them. The flags opened_, revealed_, watchedVideo and quitting_ keep these
 * steps from running twice. FloatCoin holds the displayed number and counts it up in a coroutine.
 */
#include "ui/UIWin.h"

#include <algorithm>

#include "board/Board.h"
#include "core/AudioManager.h"
#include "core/GameDataManager.h"
#include "core/InitScript.h"
#include "core/StartUp.h"
#include "engine/Input.h"
#include "engine/Tween.h"
#include "level/LevelLoader.h"
#include "platform/AndroidSDKManager.h"
#include "platform/KestleEventManager.h"
#include "platform/SDKData.h"
#include "ui/LevelMap.h"
#include "ui/UIBottom.h"
#include "ui/UIHelpers.h"
#include "ui/UIManager.h"
#include "ui/UITop.h"

namespace game {

using namespace ui_detail;

// ---- FloatCoin

void FloatCoin::Deserialize(const engine::Json& j) {
  if (!j.is_object()) return;
  targetPath_ = ui_detail::Text(j, "target");
  duration = j.value("duration", duration);
  if (auto e = engine::EaseFromName(ui_detail::Text(j, "ease"))) ease = *e;
}

void FloatCoin::Awake() {
  if (engine::GameObject* go = Setting(transform, targetPath_)) target = go->transform;
  textNumber = ChildComponent<engine::Text>(transform, "TextNumber");
}

void FloatCoin::Start() {
  // Zero scale hides the count until MoveTo grows it to 1; the 30 is replaced when Reveal sets the
  // paid amount.
  transform->SetLocalScale({0, 0, 0});
  SetNumber(30);
}

void FloatCoin::SetNumber(int n) {
  m_Number = n;
  SetText(textNumber.get(), n);
}

void FloatCoin::MoveTo() {
  engine::DOScale(transform, 1, duration).SetEase(ease);
  if (engine::Transform* t = target.get()) engine::DOMove(transform, t->position(), duration).SetEase(ease);
}

void FloatCoin::NumberTo(int n) {
  // One count at a time: two would both write m_Number and the text.
  if (counting_) return;
  StartCoroutine(CountUp(n));
}

void FloatCoin::NumberX2() {
  if (counting_) return;
  StartCoroutine(CountUp(2 * m_Number));
}

engine::Routine FloatCoin::CountUp(int n) {
  counting_ = true;
  const int d = n - m_Number;
  // Gaps of 15 or more take 15 to 29 ticks of 0.1 s: from 40 to 80 the gap is 40 and the step 2,
  // so 20 ticks or 2 s. Smaller gaps go one by one. The min in the loop keeps the last step from
  // passing n, and an n at or below the present number ends the loop at once.
  const int step = d < 15 ? 1 : d / 15;
  for (;;) {
    if (m_Number >= n) break;
    m_Number = std::min(n, m_Number + step);
    SetText(textNumber.get(), m_Number);
    if (engine::Text* t = textNumber.get())
      if (auto* a = t->gameObject->GetComponent<engine::Animator>()) a->Play("NumberUp", 0);
    co_await engine::WaitForSeconds(0.1f);
  }
  counting_ = false;
}

// ---- UIWin

UIWin::UIWin() {
  // The animation reaches these handlers by name, so the spelling has to stay the same on both
  // sides.
  RegisterMethod("OnFrameShowComplete", [this] { OnFrameShowComplete(); });
  RegisterMethod("OnFrameClostComplete", [this] { OnFrameClostComplete(); });
  RegisterMethod("PlayEffect", [this] { PlayEffect(); });
}

void UIWin::Deserialize(const engine::Json& j) {
  if (!j.is_object()) return;
  // Places count: an entry that is not a string leaves its own slot unset and does not move the
  // later ones up.
  if (auto it = j.find("stars"); it != j.end() && it->is_array())
    for (size_t i = 0; i < 3 && i < it->size(); ++i)
      if ((*it)[i].is_string()) starPaths_[i] = (*it)[i].get<std::string>();
  sunPath_ = ui_detail::Text(j, "fxSunShines");
}

void UIWin::Awake() {
  m_Animator = GetComponent<engine::Animator>();
  contentGo = Child(transform, "Content");
  if (engine::GameObject* go = Child(transform, "Content/NoAdPos")) transNoAdPos = go->transform;
  goGiftbox = ChildComponent<engine::SkeletonAnimation>(transform, "Content/SkeletonGraphicGiftbox");
  floatCoin = gameObject->GetComponentInChildren<FloatCoin>(true);
  for (int i = 0; i < 3; ++i) stars[i] = SettingComponent<engine::Image>(transform, starPaths_[i]);
  fxSunShines = SettingComponent<engine::ParticleSystem>(transform, sunPath_);
  btnQuit = WireButton(transform, "Content/ButtonQuit", [this] { OnQuit(); }, this);
  btnWatchVideo = WireButton(transform, "Content/ButtonWatchVideo", [this] { OnWatchVideo(); }, this);
}

// The panel's object is made with the scene but first comes to life when it opens: whether a
// video is offered is asked then, not at the level's start.
void UIWin::OfferVideo() {
  GameDataManager* record = GameDataManager::Instance();
  // The button stays only when a video is ready and the record exists and allows one for this
  // place.
  if (AndroidSDKManager::Instance()->HasVideo() && record && record->CanShowVideo(VideoADPosition::GameWin)) return;
  noAd = true;
  SetActive(btnWatchVideo.get(), false);
  if (btnQuit && transNoAdPos) btnQuit->transform->SetPosition(transNoAdPos->position());
}

void UIWin::Start() {
  if (engine::Animator* a = m_Animator.get()) a->SetTrigger(animShow);
}

void UIWin::Show() {
  if (opened_) return;
  opened_ = true;
  OfferVideo();
  for (auto& s : stars) SetActive(s.get(), false);
  Board* b = BoardOf(board);
  // The stars the score earned, even when the bar has not risen to them yet; the same number
  // is stored and revealed.
  if (b)
    if (auto* bottom = dynamic_cast<UIBottom*>(b->bottomUI.get())) bottom->FinishScoreBar();
  starsShown_ = b ? std::clamp(b->star, 0, 3) : 0;
  if (b) b->WriteLevelStarToData();
  AndroidSDKManager* sdk = AndroidSDKManager::Instance();
  sdk->ShowNative();
  const int level = LevelLoader::Instance().level;
  if (b && !b->alreadyAnalyticsLevelFailed) sdk->AnalyticsLevelFinish(level);
  AudioMgr::GetInstance()->PlayBGMSuccess();
  gameObject->SetActive(true);
  if (auto* img = GetComponent<engine::Image>()) {
    img->color = {0, 0, 0, 0};
    engine::DOFade(img, 0.75f, 0.6f);
  }
  GameDataManager* record = GameDataManager::Instance();
  if (!record) return;
  // Only a win on the level that progress stands at moves it; a replay of an earlier one does not.
  // With 100 levels, winning 7 gives 8 and winning 100 stays at 100. The inner max keeps progress
  // from falling when the total is below the level.
  if (level == record->LevelProgress()) record->SetLevelProgress(std::min(level + 1, std::max(level, record->totalLevelNum)));
  // Without a top bar to count them, a flat 20 is paid.
  coinsPaid_ = b && b->topUI ? b->topUI->CoinCount() : 20;
  AddCoins(coinsPaid_);
}

void UIWin::PlayEffect() {
  if (engine::ParticleSystem* p = fxSunShines.get()) {
    p->gameObject->SetActive(true);
    p->Stop();
    p->Play();
  }
}

void UIWin::OnFrameShowComplete() {
  if (revealed_) return;
  revealed_ = true;
  StartCoroutine(Reveal());
}

engine::Routine UIWin::Reveal() {
  const int s = starsShown_;
  for (int i = 0; i < 3 && i < s; ++i) {
    if (i > 0) co_await engine::WaitForSeconds(0.3f);
    if (engine::Image* star = stars[i].get()) {
      star->gameObject->SetActive(true);
      if (auto* a = star->gameObject->GetComponent<engine::Animator>()) a->CrossFade(strStarAnim, 0);
    }
  }
  co_await engine::WaitForSeconds(0.3f);
  if (engine::SkeletonAnimation* box = goGiftbox.get()) {
    box->SetAnimation(0, "open", false);
    box->AddAnimation(0, "open_idle", true, 0);
  }
  co_await engine::WaitForSeconds(0.15f);
  // Bonus coins that landed after the panel paid are paid now, so the count shown is the
  // count paid.
  Board* b = BoardOf(board);
  const int collected = b && b->topUI ? b->topUI->CoinCount() : coinsPaid_;
  // With 12 paid in Show and 15 counted now, 3 more are paid and 15 is shown.
  if (collected > coinsPaid_) {
    AddCoins(collected - coinsPaid_);
    coinsPaid_ = collected;
  }
  if (FloatCoin* f = floatCoin.get()) {
    f->SetNumber(coinsPaid_);
    f->MoveTo();
  }
  co_await engine::WaitForSeconds(0.15f);
  if (!noAd) {
    KestleEventManager::Instance().KestleShowVideoButton("n_video_goon_freecoin_button");
    SetActive(btnWatchVideo.get(), true);
  }
  SetActive(btnQuit.get(), true);
}

void UIWin::OnWatchVideo() {
  if (watchedVideo) return;
  FloatCoin* f = floatCoin.get();
  // Read before NumberX2, since counting changes m_Number; the same m is paid below. With 15
  // shown, 15 more are added and the top bar reads 30.
  const int m = f ? f->GetCurrentNumber() : coinsPaid_;
  if (f) f->NumberX2();
  KestleEventManager::Instance().KestleWatchVideo("n_video_goon_freecoin");
  GameDataManager* record = GameDataManager::Instance();
  if (record) record->ShowVideo(VideoADPosition::GameWin);
  AndroidSDKManager* sdk = AndroidSDKManager::Instance();
  sdk->Use("video_win");
  watchedVideo = true;
  if (engine::Button* v = btnWatchVideo.get()) v->SetInteractable(false);
  sdk->ShowVideo(false, btnWatchVideo.get(), "", -1);
  AddCoins(m);
  Board* b = BoardOf(board);
  if (b && b->topUI)
    if (auto* top = dynamic_cast<UITop*>(b->topUI.get())) SetText(top->textCoin.get(), 2 * m);
}

void UIWin::OnQuit() {
  // Escape and the button both end up here; quitting_ keeps a second press from loading the map
  // twice.
  if (quitting_ || !gameObject->activeInHierarchy()) return;
  quitting_ = true;
  if (engine::Animator* a = m_Animator.get()) a->SetTrigger(animHide);
  RecordManager::SceneJumpFromPlayScene = true;
  const int level = LevelLoader::Instance().level;
  // The rating page leads on to the map itself; without it the player goes there straight.
  if (level % 20 == 0 && InitScript::CheckFirstShowRate() && UIManager::Instance()->ShowAndGetPanel(UIType::RatePage))
    return;
  AndroidSDKManager::Instance()->ShowInterstitial(SDKAgent::PAGE_SUCCESS);
  GoToMap();
}

void UIWin::GoToMap() {
  // The flag belongs to an object of the new scene, so it is set from the load callback; the
  // search includes inactive objects.
  LoadingManager::Instance()->LoadScene("LevelSelect", [](const std::string&, int) {
    if (auto* map = engine::GameObject::FindObjectOfType<LevelSelectSceneController>(true)) map->win = true;
  });
}

void UIWin::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnQuit();
}

}  // namespace game
