/*
 * Animates the play scene's bottom bar and turns the score bar's fill into the board's stars.
 * SetPercent stores a target fill, Update moves the bar towards it, and each step passes the new
 * fill to RaiseStars; FinishScoreBar jumps to the same target. The magic meter runs apart from
 * this, on an amount that Update counts down. Awake resolves the object paths that Deserialize
 * stored, so the settings have to be read first. Most scene references may be missing, and the
 * code using them then skips its step or falls back to another position.
 */
#include "ui/UIBottom.h"

#include <algorithm>

#include "board/Board.h"
#include "core/AudioManager.h"
#include "core/GameDataManager.h"
#include "core/SaveManager.h"
#include "engine/Ease.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "platform/AndroidSDKManager.h"
#include "platform/KestleEventManager.h"
#include "ui/UIHelpers.h"

namespace game {

using namespace ui_detail;

namespace {
// The order is fixed: Awake picks the paths by index, so a name moved here would wire its object
// to another field.
const char* const kSettings[8] = {"pauseUI", "effectCenter", "effectChargeHit", "imageMagicToolProgress",
                                  "progressBarScore", "imageStar1", "imageStar2", "imageStar3"};
}

void UIBottom::Deserialize(const engine::Json& j) {
  if (!j.is_object()) return;
  for (int k = 0; k < 8; ++k) paths_[k] = ui_detail::Text(j, kSettings[k]);
  fxRotateSpeed = j.value("fxRotateSpeed", fxRotateSpeed);
  percentOffest = j.value("percentOffest", percentOffest);
  star1Percent = j.value("star1Percent", star1Percent);
  star2Percent = j.value("star2Percent", star2Percent);
  star3Percent = j.value("star3Percent", star3Percent);
}

void UIBottom::Awake() {
  pauseUI = SettingComponent<IUIPause>(transform, paths_[0]);
  effectCenter = Setting(transform, paths_[1]);
  effectChargeHit = SettingComponent<engine::ParticleSystem>(transform, paths_[2]);
  imageMagicToolProgress = SettingComponent<engine::Image>(transform, paths_[3]);
  progressBarScore = SettingComponent<engine::Image>(transform, paths_[4]);
  imageStar1 = SettingComponent<engine::Image>(transform, paths_[5]);
  imageStar2 = SettingComponent<engine::Image>(transform, paths_[6]);
  imageStar3 = SettingComponent<engine::Image>(transform, paths_[7]);

  btnPause = WireButton(transform, "Content/ButtonPause", [this] { OnPause(); }, this);
  if (auto* b = ChildComponent<engine::Button>(transform, "Content/Giftbox/Button")) {
    btnGiftbox = b;
    b->SetInteractable(false);
    b->onClick.AddListener([this] { OnGiftBox(); }, this);
  }
  // The target starts at the offset, the same fill Start gives the bar, so the bar stands still
  // until SetPercent raises the target.
  progressBarShowPercent += percentOffest;
  textTipCoin = ChildComponent<engine::Text>(transform, "Content/Giftbox/Text");
  imageTipText = ChildComponent<engine::Image>(transform, "Content/Giftbox/Image");
  imageMagicToolLock = ChildComponent<engine::Image>(transform, "Content/MagicTool/Content/ImageLock");
  SetActive(textTipCoin.get(), false);
  SetActive(imageTipText.get(), false);
  SetActive(imageMagicToolLock.get(), false);
}

void UIBottom::Start() {
  if (engine::Image* m = imageMagicToolProgress.get()) m->fillClockwise = true;
  SetActive(effectCenter.get(), false);
  for (auto* s : {imageStar1.get(), imageStar2.get(), imageStar3.get()}) SetActive(s, false);
  if (engine::Image* bar = progressBarScore.get()) bar->SetFillAmount(percentOffest);
}

// Maps progress 0 to 1 onto fills from percentOffest to 0.728. With an offset of 0.1, half the
// target score gives 0.1 + 0.628 * 0.5 = 0.414. Values of p above 1 are not clamped and aim past
// 0.728.
void UIBottom::SetPercent(float p) {
  percent = p;
  progressBarShowPercent = percentOffest + (progressBarScoreEndFillAmount - percentOffest) * p;
}

void UIBottom::OnPause() {
  if (IUIPause* p = pauseUI.get()) p->Show(&SaveMgr::AudioSettingData());
}

void UIBottom::OnGiftBox() {
  Board* b = BoardOf(board);
  // The box answers only while the board waits for the player's swap; at other times the click is
  // dropped and the button stays usable.
  if (!b || b->state != GameState::WaitUserSwap) return;
  AndroidSDKManager* sdk = AndroidSDKManager::Instance();
  if (sdk->HasVideo()) {
    KestleEventManager::Instance().KestleWatchVideo("n_video_gaming");
    sdk->ShowVideo(false, nullptr, "", -1);
  }
  // A box opens once: its button goes quiet until the next offer hands over a new one.
  if (engine::Button* button = btnGiftbox.get()) button->SetInteractable(false);
  if (GiftBox* box = giftBox.get()) box->OnClick();
}

// Passing null withdraws the offer: the reference is cleared and the button disabled.
void UIBottom::SetGiftbox(GiftBox* box) {
  giftBox = box;
  if (box) box->canClick = true;
  if (engine::Button* button = btnGiftbox.get()) button->SetInteractable(box != nullptr);
}

engine::Vector3 UIBottom::MagicToolPosition() const {
  if (engine::Image* m = imageMagicToolProgress.get()) return m->transform->position();
  return transform->position();
}

// Falls back to the magic meter's position, and through it to the bar's own, so callers get a
// usable point without the glow object.
engine::Vector3 UIBottom::EffectCenterPosition() const {
  if (engine::GameObject* glow = effectCenter.get()) return glow->transform->position();
  return MagicToolPosition();
}

void UIBottom::OnHit() {
  if (engine::ParticleSystem* p = effectChargeHit.get()) {
    // Stopping first lets a hit that arrives during a running burst start it again.
    p->Stop();
    p->Play();
  }
}

void UIBottom::ShowCoinTip() {
  // Awake hid both graphics, so they must be switched on before they fly.
  SetActive(textTipCoin.get(), true);
  SetActive(imageTipText.get(), true);
  TipText::FlyTo(textTipCoin.get());
  TipText::FlyTo(imageTipText.get());
  AddCoins(30);
}

// Stars only ever rise: a debug win that set three is not taken back by a bar still rising.
void UIBottom::RaiseStars(float f) {
  // Thresholds are compared with the bar's fill, not with the score percentage, so the target
  // score stands at 0.728 and not at 1. They are tested from the top down: with 0.3, 0.5 and 0.7,
  // a fill of 0.55 gives two stars.
  int stars = 0;
  engine::Image* mark = nullptr;
  if (f >= star3Percent) stars = 3, mark = imageStar3.get();
  else if (f >= star2Percent) stars = 2, mark = imageStar2.get();
  else if (f >= star1Percent) stars = 1, mark = imageStar1.get();
  if (!stars) return;
  SetActive(mark, true);
  if (Board* b = BoardOf(board)) b->star = std::max(b->star, stars);
}

void UIBottom::FinishScoreBar() {
  engine::Image* bar = progressBarScore.get();
  // A bar already at its target has had its stars raised by Update, so nothing is left to do.
  if (!bar || bar->fillAmount() >= progressBarShowPercent) return;
  bar->SetFillAmount(progressBarShowPercent);
  RaiseStars(bar->fillAmount());
}

void UIBottom::Update() {
  const float dt = engine::Time::deltaTime;
  if (engine::Image* bar = progressBarScore.get(); bar && bar->fillAmount() < progressBarShowPercent) {
    // The bar climbs 0.25 a second, so a rise from 0 to 0.728 takes about 2.9 s. The last step may
    // pass the target by less than one frame's worth.
    bar->SetFillAmount(bar->fillAmount() + 0.25f * dt);
    RaiseStars(bar->fillAmount());
  }
  // The pending amount is also the time left: fill and countdown both move by dt, so 0.5 fills
  // half the meter in half a second.
  if (magicToolProgressFillAmountAdd > 0) {
    SetActive(effectCenter.get(), true);
    if (engine::Image* m = imageMagicToolProgress.get()) {
      m->SetFillAmount(m->fillAmount() + dt);
      // A full meter starts over from 0, and the rest of the pending amount goes on filling it.
      if (m->fillAmount() >= 1) m->SetFillAmount(0);
    }
    if (engine::GameObject* glow = effectCenter.get()) {
      engine::Vector3 e = glow->transform->localEulerAngles();
      // At the default speed of 360 the glow makes one turn a second.
      glow->transform->SetLocalEulerAngles({e.x, e.y, e.z - fxRotateSpeed * dt});
    }
    magicToolProgressFillAmountAdd -= dt;
  }
}

// ---- TipText

void TipText::FlyTo(engine::Graphic* g) {
  if (!g) return;
  g->SetAlpha(0);
  // The height is read once, so both moves aim at fixed points, 50 and 100 above the start. Each
  // Join runs beside the Append before it, which makes 0.5 + 1 + 0.5 = 2 s in all.
  const float y = g->transform->localPosition().y;
  engine::Sequence::Create()
      .Append(engine::DOLocalMoveY(g->transform, y + 50, 0.5f))
      .Join(engine::DOFade(g, 1, 0.5f))
      .AppendInterval(1)
      .Append(engine::DOLocalMoveY(g->transform, y + 100, 0.5f))
      .Join(engine::DOFade(g, 0, 0.5f))
      .SetTarget(g);
}

// ---- FreeCoinItem

FreeCoinItem::FreeCoinItem() { RegisterMethod("GetFreeCoin", [this] { GetFreeCoin(); }); }

void FreeCoinItem::Deserialize(const engine::Json& j) {
  // A missing key leaves AddCoin true, so the item pays by default.
  if (j.is_object()) AddCoin = j.value("AddCoin", AddCoin);
}

void FreeCoinItem::GetFreeCoin() {
  // With AddCoin off the event neither pays nor removes the object.
  if (!AddCoin) return;
  AddCoins(kCoins);
  // The object stays for 6 more seconds after paying.
  engine::Destroy(gameObject, 6);
}

}  // namespace game
