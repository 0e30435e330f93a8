/*
 * Runs one booster button: it reads its kind from the scene settings, shows stock, lock and buy
 * button to match, and passes clicks on to the shared Booster object or the purchase dialog. Start
 * sets the lock from the current level, and RefreshView later consults that lock before it shows
 * the buy button. The record's useTestScreen flag bypasses the level lock.
 */
#include "ui/UIBoosterItem.h"

#include "core/AudioManager.h"
#include "core/GameDataManager.h"
#include "level/LevelLoader.h"
#include "ui/UIHelpers.h"

namespace game {

using namespace ui_detail;

namespace {
// Without a record this is false, so the level locks apply.
bool TestScreens() {
  GameDataManager* record = GameDataManager::Instance();
  return record && record->useTestScreen;
}
}  // namespace

// Other kinds open at level 1. At level 7 SingleDestroy is usable, while BombDestroy, which needs
// 8, is still locked.
int UIBoosterItem::UnlockLevel(BoosterType type) {
  switch (type) {
    case BoosterType::SingleDestroy: return 7;
    case BoosterType::BombDestroy: return 8;
    case BoosterType::SameDestroy: return 16;
    default: return 1;
  }
}

void UIBoosterItem::Deserialize(const engine::Json& j) {
  if (!j.is_object()) return;
  // A number is left to the base class to read. Otherwise the setting is taken as a name, and an
  // unknown or missing name leaves boosterType as it was.
  if (auto it = j.find("boosterType"); it != j.end() && it->is_number_integer()) {
    BoosterButton::Deserialize(j);
  } else {
    const std::string type = ui_detail::Text(j, "boosterType");
    if (type == "SingleDestroy") boosterType = BoosterType::SingleDestroy;
    else if (type == "BombDestroy") boosterType = BoosterType::BombDestroy;
    else if (type == "SameDestroy") boosterType = BoosterType::SameDestroy;
  }
  effectPath_ = ui_detail::Text(j, "effect");
}

void UIBoosterItem::Awake() {
  boosterScript = engine::GameObject::FindObjectOfType<Booster>(true);
  effect = Setting(transform, effectPath_);
  SetActive(effect.get(), false);
  btnBoost = WireButton(transform, "Content/ButtonBooster", [this] { OnBoost(); }, this);
  btnBuy = WireButton(transform, "Content/ButtonBuy", [this] { OnBuy(); }, this);
  // The buy button stays hidden until RefreshView finds the stock empty.
  SetActive(btnBuy.get(), false);
  btn = ChildComponent<engine::Button>(transform, "Content/Button");
  textAmount = ChildComponent<engine::Text>(transform, "Content/Button/Text");
  imageItem = ChildComponent<engine::Image>(transform, "Content/Image");
  imageLock = ChildComponent<engine::Image>(transform, "Content/ImageLock");
}

void UIBoosterItem::Start() {
  // Test screens leave the images and buttons as the scene set them.
  if (TestScreens()) return;
  const bool locked = LevelLoader::Instance().level < UnlockLevel(boosterType);
  SetActive(imageItem.get(), !locked);
  SetActive(btn.get(), !locked);
  if (locked) SetActive(btnBuy.get(), false);
  SetActive(imageLock.get(), locked);
}

void UIBoosterItem::RefreshView() {
  if (GameDataManager* record = GameDataManager::Instance()) {
    switch (boosterType) {
      case BoosterType::SingleDestroy: amount = record->SingleBoosterCount(); break;
      case BoosterType::BombDestroy: amount = record->BombBoosterCount(); break;
      case BoosterType::SameDestroy: amount = record->SameBoosterCount(); break;
      // Another kind has no counter here and keeps its last amount.
      default: break;
    }
  }
  SetText(textAmount.get(), amount);
  engine::Image* lock = imageLock.get();
  // While the lock shows, the buy button is left alone, so an empty stock does not offer a locked
  // booster. With no lock image the booster counts as unlocked.
  if (!lock || !lock->gameObject->activeSelf()) SetActive(btnBuy.get(), amount <= 0);
}

void UIBoosterItem::OnBoost() {
  // The click sounds even when the level check below refuses it.
  AudioMgr::GetInstance()->PlaySoundButtonClick();
  if (!TestScreens() && boosterType == BoosterType::SingleDestroy &&
      LevelLoader::Instance().level < UnlockLevel(BoosterType::SingleDestroy))
    return;
  if (Booster* b = boosterScript.get()) b->OnBoosterClick(this);
}

void UIBoosterItem::OnBuy() {
  BuyBoosterDialog* dialog = nullptr;
  if (Booster* b = boosterScript.get()) dialog = b->buyPropsUI.get();
  // The dialog wired to the booster bar comes first; the scene search is the fallback when there
  // is no bar or it has no dialog.
  if (!dialog) dialog = engine::GameObject::FindObjectOfType<BuyBoosterDialog>(true);
  if (dialog) dialog->Show(boosterType);
}

void UIBoosterItem::Select() {
  // The base keeps the armed state; this class adds the glow, which Deselect takes away again.
  BoosterButton::Select();
  SetActive(effect.get(), true);
}

void UIBoosterItem::Deselect() {
  BoosterButton::Deselect();
  SetActive(effect.get(), false);
}

}  // namespace game
