/*
 * Sells boosters for coins in a dialog that slides and fades in and out. Deserialize keeps the
 * object paths, Awake resolves them and wires the buttons, and Show with a type stores the booster
 * and price that OnBuy later charges. Open and OnCloseButton run tweens on the background image,
 * the content's canvas group and its transform. closing_ marks a close in progress and blocks
 * buying, the video and a second close until the fade ends or the dialog is opened again. From
 * Start until OnDestroy the coin count also follows the UI_Refresh message.
 */
#include "ui/UIBuyProps.h"

#include "core/AudioManager.h"
#include "core/Configure.h"
#include "core/GameDataManager.h"
#include "engine/Ease.h"
#include "engine/Messenger.h"
#include "engine/Tween.h"
#include "platform/AndroidSDKManager.h"
#include "ui/UIHelpers.h"
#include "ui/UIManager.h"
#include "ui/UIVideoReward.h"

namespace game {

using namespace ui_detail;

namespace {
// The order fixes the slots of paths_, which Awake reads by number: 0 is the booster bar, 1 the
// picture, 2 the price text.
const char* const kSettings[3] = {"boosterUI", "imageBooster", "textMagicPrice"};

// A setting that is absent or not a string gives an empty path, and so a null sprite without
// asking the resource loader.
std::shared_ptr<const engine::Sprite> SpriteSetting(const engine::Json& j, const char* key) {
  const std::string p = ui_detail::Text(j, key);
  return p.empty() ? nullptr : engine::Resources::Load<engine::Sprite>(p);
}

}  // namespace

// When the settings are not an object the paths stay empty. Awake then finds no picture or price
// text, and the booster bar only through its scene search.
void UIBuyProps::Deserialize(const engine::Json& j) {
  if (!j.is_object()) return;
  for (int k = 0; k < 3; ++k) paths_[k] = ui_detail::Text(j, kSettings[k]);
  spriteSingleBooster = SpriteSetting(j, "spriteSingleBooster");
  spriteBombBooster = SpriteSetting(j, "spriteBombBooster");
  spriteSameBooster = SpriteSetting(j, "spriteSameBooster");
}

void UIBuyProps::Awake() {
  boosterUI = SettingComponent<Booster>(transform, paths_[0]);
  // Used when the setting is empty, names a missing object, or names an object without a Booster.
  if (!boosterUI) boosterUI = engine::GameObject::FindObjectOfType<Booster>(true);
  // The bar opens this dialog for a booster the player has none of.
  if (Booster* bar = boosterUI.get(); bar && !bar->buyPropsUI) bar->buyPropsUI = this;
  imageBooster = SettingComponent<engine::Image>(transform, paths_[1]);
  textMagicPrice = SettingComponent<engine::Text>(transform, paths_[2]);
  txtCoinCount = ChildComponent<engine::Text>(transform, "Content/Price/Text");
  btnClose = WireButton(transform, "Content/ButtonClose", [this] { OnCloseButton(); }, this);
  btnBuy = WireButton(transform, "Content/ButtonBuy", [this] { OnBuy(); }, this);
  btnFree = WireButton(transform, "Content/ButtonFree", [this] { OnFree(); }, this);
  // Disabled until Show with a type finds a video available.
  if (btnFree) btnFree->SetInteractable(false);
  btnBuyCoin = WireButton(transform, "Content/Price/Button", [this] { OnStore(); }, this);
  contentGo = Child(transform, "Content");
  // The result is not needed here. The call makes sure that Content has a CanvasGroup before the
  // first fade.
  ContentGroup();
  if (engine::GameObject* go = Child(transform, "StartPos")) startPosTrans = go->transform;
  if (engine::GameObject* go = Child(transform, "EndPos")) endPosTrans = go->transform;
}

void UIBuyProps::Start() {
  RefreshView();
  // Registered under this, the same key that OnDestroy passes to remove it.
  engine::Messenger::AddListener(MessageEvents::UI_Refresh, this, [this] { RefreshView(); });
}

void UIBuyProps::OnDestroy() { engine::Messenger::RemoveListener(MessageEvents::UI_Refresh, this); }

// Returns the content's canvas group, adding one when it has none. Null means only that there is
// no Content object, so callers test for that.
engine::CanvasGroup* UIBuyProps::ContentGroup() {
  engine::GameObject* c = contentGo.get();
  if (!c) return nullptr;
  auto* g = c->GetComponent<engine::CanvasGroup>();
  return g ? g : c->AddComponent<engine::CanvasGroup>();
}

void UIBuyProps::RefreshView() {
  if (GameDataManager* record = GameDataManager::Instance()) SetText(txtCoinCount.get(), record->CoinCount());
}

// A dialog reopened while it still closes must not be switched off by the old close.
void UIBuyProps::StopRunning() {
  // The three targets killed here are the ones Open and OnCloseButton animate. A tween added on
  // another target has to be killed here too.
  if (auto* img = GetComponent<engine::Image>()) engine::Tweens::Kill(img);
  if (engine::GameObject* c = contentGo.get()) {
    engine::Tweens::Kill(c->transform);
    if (auto* g = c->GetComponent<engine::CanvasGroup>()) engine::Tweens::Kill(g);
  }
  // A close clears this flag in its completion callback. Once that tween is killed the flag has to
  // be cleared here, or the reopened dialog would ignore its buttons.
  closing_ = false;
}

void UIBuyProps::Open() {
  StopRunning();
  gameObject->SetActive(true);
  // The last close faded the group towards 0, so it is made opaque again before the content slides
  // in.
  if (engine::CanvasGroup* g = ContentGroup()) g->alpha = 1;
  if (auto* img = GetComponent<engine::Image>()) {
    // The fade starts from fully transparent black and reaches an alpha of 0.75 in 0.6 seconds.
    img->color = {0, 0, 0, 0};
    engine::DOFade(img, 0.75f, 0.6f);
  }
  AudioMgr::GetInstance()->PlaySoundDiaglogOut();
  if (engine::GameObject* c = contentGo.get(); c && startPosTrans && endPosTrans) {
    // The content jumps to StartPos and then only its y is tweened, so EndPos decides the final
    // height while x stays that of StartPos.
    c->transform->SetLocalPosition(startPosTrans->localPosition());
    engine::DOLocalMoveY(c->transform, endPosTrans->localPosition().y, 0.6f).SetEase(engine::Ease::OutQuint);
  }
  RefreshView();
}

void UIBuyProps::Show() { Open(); }

void UIBuyProps::Show(BoosterType type) {
  AndroidSDKManager* sdk = AndroidSDKManager::Instance();
  if (engine::Button* f = btnFree.get()) {
    // A paid coin video hides its button; the next opening offers it again.
    f->gameObject->SetActive(true);
    f->SetInteractable(sdk->HasVideo());
  }
  Open();
  currentBoosterType = type;
  if (engine::Image* img = imageBooster.get()) {
    // Every type other than the bomb and the single booster gets the same-colour sprite.
    img->sprite = type == BoosterType::BombDestroy     ? spriteBombBooster
                  : type == BoosterType::SingleDestroy ? spriteSingleBooster
                                                       : spriteSameBooster;
  }
  // OnBuy charges this stored value, so the price shown and the price paid are one number.
  currentBoosterPrice = Price::GetMagicPrice(type);
  SetText(textMagicPrice.get(), currentBoosterPrice);
}

void UIBuyProps::OnBuy() {
  if (closing_) return;
  AudioMgr::GetInstance()->PlaySoundBuyMagic();
  GameDataManager* record = GameDataManager::Instance();
  if (!record) return;
  // Having exactly the price is enough: 400 coins against a price of 400 pass and leave 0. With
  // 399 the store opens and nothing is sold.
  if (record->CoinCount() < currentBoosterPrice) {
    UIManager::Instance()->ShowPanel(UIType::Store);
    return;
  }
  // No list to tell the player what they got: no purchase.
  engine::GameObject* list = UIManager::Instance()->ShowAndGetPanel(UIType::VideoReward);
  if (!list) return;
  // An empty name also marks that nothing was sold. With a type such as None the switch changes no
  // coins or stock, and neither the SDK nor the reward list is told of a purchase.
  std::string name;
  VideoRewardType kind = VideoRewardType::Count;
  switch (currentBoosterType) {
    case BoosterType::SingleDestroy:
      record->SetCoinCount(record->CoinCount() - currentBoosterPrice);
      record->SetSingleBoosterCount(record->SingleBoosterCount() + kAmount);
      name = "prop_hammer", kind = VideoRewardType::Hammer;
      break;
    case BoosterType::BombDestroy:
      record->SetCoinCount(record->CoinCount() - currentBoosterPrice);
      record->SetBombBoosterCount(record->BombBoosterCount() + kAmount);
      name = "prop_bomb", kind = VideoRewardType::Bomb;
      break;
    case BoosterType::SameDestroy:
      record->SetCoinCount(record->CoinCount() - currentBoosterPrice);
      record->SetSameBoosterCount(record->SameBoosterCount() + kAmount);
      name = "prop_same", kind = VideoRewardType::Same;
      break;
    default: break;
  }
  if (!name.empty()) {
    AndroidSDKManager::Instance()->BuyProp(name);
    if (auto* panel = list->GetComponent<UIVideoReward>()) panel->SetItem(kind, kAmount);
  }
  if (Booster* b = boosterUI.get()) b->RefreshView();
  RefreshView();
}

void UIBuyProps::OnFree() {
  AndroidSDKManager* sdk = AndroidSDKManager::Instance();
  // Availability is asked again at the click, since Show read it only when the dialog opened.
  if (closing_ || !sdk->HasVideo()) return;
  if (Booster* b = boosterUI.get()) b->RefreshView();
  RefreshView();
  sdk->Use("video_buy_prop");
  sdk->ShowVideo(true, btnFree.get(), "", -1);
}

void UIBuyProps::OnCloseButton() {
  if (closing_) return;
  // Set before the tweens start, so a second click cannot start another close over this one.
  closing_ = true;
  if (auto* img = GetComponent<engine::Image>()) {
    // The callback keeps a Ref instead of the raw pointer: if the dialog is destroyed during the
    // 0.6 seconds, get() gives null and the callback does nothing.
    engine::Ref<UIBuyProps> self = this;
    engine::DOFade(img, 0, 0.6f).OnComplete([self] {
      UIBuyProps* p = self.get();
      if (!p) return;
      p->closing_ = false;
      p->gameObject->SetActive(false);
      if (p->contentGo && p->startPosTrans) p->contentGo->transform->SetLocalPosition(p->startPosTrans->localPosition());
    });
  }
  // This fade ends after 0.5 seconds, before the 0.6 second background fade whose callback
  // switches the dialog off, so the content is already invisible by then.
  if (engine::CanvasGroup* g = ContentGroup()) engine::DOFade(g, 0, 0.5f);
  if (engine::GameObject* c = contentGo.get(); c && startPosTrans)
    engine::DOLocalMoveY(c->transform, startPosTrans->localPosition().y, 0.6f).SetEase(engine::Ease::OutQuint);
  AudioMgr::GetInstance()->PlaySoundButtonClick();
}

void UIBuyProps::OnStore() { UIManager::Instance()->ShowPanel(UIType::Store); }

}  // namespace game
