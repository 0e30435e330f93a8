/*
 * Runs the popup that starts a level and the panel that sells items to take into it. In the popup,
 * Show lists the goals and unlocks the slots on offer, clicks on slots edit the list of chosen
 * item codes, and OnPlay or OnWatchVideo ends in StartLevel, which loads the Play scene. The
 * choices live in GameDataManager's tempData, so they outlast the popup when a level starts, while
 * closing it clears them. A click on an item that is out of stock opens the buy panel, which adds
 * three to the same stock that the popup reads.
 */
#include "ui/UILevelInfo.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/Configure.h"
#include "core/GameDataManager.h"
#include "core/InitScript.h"
#include "core/SpineManager.h"
#include "core/StartUp.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "level/LevelLoader.h"
#include "platform/AndroidSDKManager.h"
#include "platform/KestleEventManager.h"
#include "ui/LevelMap.h"
#include "ui/UIHelpers.h"
#include "ui/UIManager.h"
#include "ui/UIVideoReward.h"
#include "ui/Widgets.h"

namespace game {

using namespace ui_detail;

namespace {

// Item codes of the slots and the choice list: 0 line breaker, 1 bomb breaker, 2 rainbow.
VideoRewardType KindOfCode(int code) {
  // An unknown code becomes Count, for which the shared Stock gives 0 and AddStock changes
  // nothing.
  switch (code) {
    case 0: return VideoRewardType::BeforeColRow;
    case 1: return VideoRewardType::BeforeBomb;
    case 2: return VideoRewardType::BeforeSame;
    default: return VideoRewardType::Count;
  }
}
// These two take an item code; the qualified calls reach the shared versions that take a reward
// kind.
int Stock(int code) { return ui_detail::Stock(KindOfCode(code)); }
void AddStock(int code, int amount) { ui_detail::AddStock(KindOfCode(code), amount); }

// Points at the record's own list, so edits through it are seen by everything that reads tempData.
// Null when there is no record manager.
std::vector<int>* Choices() {
  GameDataManager* r = GameDataManager::Instance();
  return r ? &r->tempData.magicSelectList : nullptr;
}

// Infinite life passes even with a count of 0 or without a record manager.
bool HasLife() {
  GameDataManager* r = GameDataManager::Instance();
  return InitScript::IsInfiniteLife() || (r && r->LifeAmount() > 0);
}

}  // namespace

// OnClose schedules DeactiveSelf by its name, so the method is registered under that same string.
UILevelInfo::UILevelInfo() { RegisterMethod("DeactiveSelf", [this] { DeactiveSelf(); }); }

// The position in kSlotNames is the item code, and Slot uses the same table the other way round.
// Any other name gives -1.
int UILevelInfo::CodeOfSlot(const std::string& name) {
  for (int i = 0; i < 3; ++i)
    if (name == kSlotNames[i]) return i;
  return -1;
}

// For draws from 0 to 99, 70 values give item 0, 20 give item 1 and 10 give item 2. A draw of 69
// gives 0, 70 gives 1 and 90 gives 2.
int UILevelInfo::FreeItemFor(int draw) { return draw < 70 ? 0 : draw < 90 ? 1 : 2; }

void UILevelInfo::Deserialize(const engine::Json& j) {
  if (j.is_object()) templatePath_ = Text(j, "targetItemTemplate");
}

void UILevelInfo::Awake() {
  BaseUIPanel::Awake();
  // The path comes from Deserialize, which therefore has to run before Awake.
  targetItemTemplate = Setting(transform, templatePath_);
  content = transform->Find("Content");
  targetItemContainer = transform->Find("Content/TargetContainer");
  magicSelectContainer = transform->Find("Content/SpecialItemContainer");
  transNoAdPosition = transform->Find("Content/NoAdPosition");
  btnPlay = ChildComponent<engine::Button>(transform, "Content/ButtonPlay");
  btnWatchVideo = ChildComponent<engine::Button>(transform, "Content/ButtonAD");
  textLevelNum = ChildComponent<engine::Text>(transform, "Content/Text");
  if (btnPlay) btnPlay->onClick.AddListener([this] { OnPlay(); }, this);
  if (btnWatchVideo) btnWatchVideo->onClick.AddListener([this] { OnWatchVideo(); }, this);
  // Each button passes its own slot object to OnItemClick, which turns the object's name back into
  // the code. Renaming a slot breaks both this lookup and the click.
  for (int code = 0; code < 3; ++code)
    if (engine::GameObject* slot = Slot(code)) {
      if (auto* b = slot->GetComponent<engine::Button>())
        b->onClick.AddListener([this, slot] { OnItemClick(slot); }, this);
    }
  // A missing slot gives a null root, which Child answers with none, so its count text and plus
  // sign simply stay empty.
  auto part = [this](int code, const char* path) { return Child(Slot(code) ? Slot(code)->transform : nullptr, path); };
  auto text = [&](int code) {
    engine::GameObject* go = part(code, "ImageNumber/Text");
    return go ? go->GetComponent<engine::Text>() : nullptr;
  };
  textColRowBreakerCount = text(0);
  textBombBreakerCount = text(1);
  textRainbowCount = text(2);
  imagePlusColRow = part(0, "ImageNumber/Image_Plus");
  imagePlusBomb = part(1, "ImageNumber/Image_Plus");
  imagePlusRainbow = part(2, "ImageNumber/Image_Plus");

  // The video button starts hidden and appears only when a video is ready and the record still
  // allows one at this position. Otherwise the play button moves to the spot laid out for a popup
  // without it.
  SetActive(btnWatchVideo.get(), false);
  GameDataManager* record = GameDataManager::Instance();
  if (AndroidSDKManager::Instance()->HasVideo() && record && record->CanShowVideo(VideoADPosition::LevelInfo)) {
    SetActive(btnWatchVideo.get(), true);
    KestleEventManager::Instance().KestleShowVideoButton(AdjustEventName::n_video_freepower_button);
  } else if (btnPlay && transNoAdPosition) {
    btnPlay->transform->SetPosition(transNoAdPosition->position());
  }
  RefreshView();
}

void UILevelInfo::Start() {
  BaseUIPanel::Start();
  // Choices left from an earlier level start must not carry over into this popup.
  if (std::vector<int>* c = Choices()) c->clear();
  if (content) content->SetLocalScale({0, 0, 0});
}

engine::GameObject* UILevelInfo::Slot(int code) const {
  // The range check protects the index into kSlotNames, so callers may pass any code.
  if (!magicSelectContainer || code < 0 || code > 2) return nullptr;
  engine::Transform* t = magicSelectContainer->Find(kSlotNames[code]);
  return t ? t->gameObject : nullptr;
}

// A slot counts as open when it exists and its lock is missing or switched off. Show opens slots
// by switching that lock off, so the lock object itself holds the state.
bool UILevelInfo::SlotOpen(int code) const {
  engine::GameObject* slot = Slot(code);
  engine::GameObject* lock = slot ? Child(slot->transform, "ImageLock") : nullptr;
  return slot && !(lock && lock->activeSelf());
}

void UILevelInfo::RefreshView() {
  engine::Text* texts[3] = {textColRowBreakerCount.get(), textBombBreakerCount.get(), textRainbowCount.get()};
  engine::GameObject* plus[3] = {imagePlusColRow.get(), imagePlusBomb.get(), imagePlusRainbow.get()};
  for (int code = 0; code < 3; ++code) {
    SetText(texts[code], Stock(code));
    // The plus sign appears under the same condition that makes a click on the slot open the buy
    // panel.
    SetActive(plus[code], Stock(code) <= 0);
  }
}

void UILevelInfo::Show() {
  SetActive(gameObject, true);
  LevelLoader& level = LevelLoader::Instance();
  SetText(textLevelNum.get(), level.level);
  if (engine::GameObject* tmpl = targetItemTemplate.get(); tmpl && targetItemContainer) {
    // The template is on only while it is copied and goes off after the loop, so it does not stand
    // among the goals as an extra one.
    SetActive(tmpl, true);
    for (const GameTarget& goal : *level.gameTargetData) {
      engine::GameObject* item = engine::Instantiate(tmpl, targetItemContainer.get());
      if (auto* img = ChildComponent<engine::Image>(item->transform, "Image")) {
        // Goals of this type get their own picture size, 45 by 72; the others keep the size of the
        // template.
        if (goal.type == GameTargetType::Bear)
          if (auto* rt = img->rectTransform()) rt->SetSizeDelta({45, 72});
        img->sprite = SpriteOfObject(goal.spritePath);
      }
      SetText(ChildComponent<engine::Text>(item->transform, "Text"), goal.amount);
      // Kept so that DeactiveSelf can destroy the copies.
      targetItemGOList.emplace_back(item);
    }
    SetActive(tmpl, false);
  }
  for (int code = 0; code < 3; ++code) {
    // From kAllSlotsLevel on every slot is offered; below it only the codes in the level's own
    // list. A list of 0 and 2 opens those two slots and leaves slot 1 locked. This list belongs to
    // the level and is not the player's list of choices.
    const bool offered = level.level >= kAllSlotsLevel ||
                         std::find(level.magicSelectList.begin(), level.magicSelectList.end(), code) !=
                             level.magicSelectList.end();
    if (!offered) continue;
    engine::GameObject* slot = Slot(code);
    if (!slot) continue;
    SetActive(Child(slot->transform, "ImageLock"), false);
    SetActive(Child(slot->transform, "ImageItem"), true);
    SetActive(Child(slot->transform, "ImageNumber"), true);
  }
  if (auto* pop = GetComponent<ExPanel>()) pop->Show();
}

void UILevelInfo::OnItemClick(engine::GameObject* slot) {
  if (!slot) return;
  const int code = CodeOfSlot(slot->name);
  // A slot this level does not offer takes no item: its lock covers it.
  if (code < 0 || !SlotOpen(code)) return;
  // With nothing in stock the click selects nothing. After buying, the player has to click the
  // slot again to choose the item.
  if (Stock(code) <= 0) {
    if (UIBuyGameBeforeItem* buy = BuyPanel()) buy->Show(code);
    return;
  }
  std::vector<int>* choices = Choices();
  if (!choices) return;
  engine::GameObject* count = Child(slot->transform, "ImageNumber/Text");
  engine::GameObject* tick = Child(slot->transform, "ImageNumber/ImageGou");
  // A click toggles the choice: the first adds the code and swaps the count for the tick, the next
  // removes it and brings the count back. The stock is not reduced here.
  if (auto it = std::find(choices->begin(), choices->end(), code); it != choices->end()) {
    choices->erase(it);
    SetActive(count, true);
    SetActive(tick, false);
  } else {
    choices->push_back(code);
    SetActive(count, false);
    SetActive(tick, true);
  }
}

// Uses the buy panel that the UI manager already has, and opens one only when there is none. Null
// when it cannot be opened or lacks the component.
UIBuyGameBeforeItem* UILevelInfo::BuyPanel() {
  UIManager* ui = UIManager::Instance();
  engine::GameObject* go = ui->GetPanel(UIType::BuyBeforeItem);
  if (!go) go = ui->ShowAndGetPanel(UIType::BuyBeforeItem);
  return go ? go->GetComponent<UIBuyGameBeforeItem>() : nullptr;
}

void UILevelInfo::OnPlay() {
  if (starting_) return;
  // Checked before StartLevel, so the popup stays usable while the player gets a life.
  if (!HasLife()) {
    UIManager::Instance()->ShowPanel(UIType::BuyLife);
    return;
  }
  StartLevel();
}

void UILevelInfo::OnWatchVideo() {
  if (starting_) return;
  // Without a life the level cannot start: the video and its quota are kept for later.
  if (!HasLife()) {
    UIManager::Instance()->ShowPanel(UIType::BuyLife);
    return;
  }
  GameDataManager* record = GameDataManager::Instance();
  AndroidSDKManager* bridge = AndroidSDKManager::Instance();
  // The record is asked last, so its ShowVideo is not called when no video is ready.
  if (bridge->HasVideo() && record && record->ShowVideo(VideoADPosition::LevelInfo)) {
    KestleEventManager::Instance().KestleWatchVideo(AdjustEventName::n_video_freepower);
    bridge->ShowVideo(false, btnWatchVideo.get(), "", -1);
  }
  const int code = FreeItemFor(engine::Random::Range(0, 100));
  // The code is added even if the player has already picked it, so the list can hold it twice.
  if (std::vector<int>* choices = Choices()) choices->push_back(code);
  // The level start pays one of the stock for every item it places: the free one is given
  // to the stock first, so it costs nothing.
  AddStock(code, 1);
  StartLevel();
}

void UILevelInfo::StartLevel() {
  int n = 0;
  // The label filled by Show gives the level number. If its text is missing or is not a whole
  // number, the loader's current level is used.
  if (!ReadWhole(textLevelNum.get(), n)) n = LevelLoader::Instance().level;
  // From here on OnPlay and OnWatchVideo return at once, so one popup cannot start the level
  // twice.
  starting_ = true;
  KestleEventManager::Instance().KestleStartLevel(n);
  if (btnPlay) btnPlay->SetInteractable(false);
  if (btnWatchVideo) btnWatchVideo->SetInteractable(false);
  AndroidSDKManager::Instance()->AnalyticsLevelStart(n);
  if (GameDataManager* record = GameDataManager::Instance()) record->lastPlayedLevelNumber = n;
  if (SpineManager* spines = SpineManager::Instance()) spines->RecircleAllUsingSpineObject();
  LoadingManager::Instance()->LoadScene("Play", [](const std::string&, int) {});
}

void UILevelInfo::OnClose() {
  UIManager::Instance()->HidePanel(UIType::LevelInfo, false);
  // The object stays for kCloseDelay so that the hiding started below has time to run. The
  // IsInvoking test keeps a second close from scheduling the cleanup again.
  if (!IsInvoking("DeactiveSelf")) Invoke("DeactiveSelf", kCloseDelay);
  if (auto* pop = GetComponent<ExPanel>()) pop->Hide();
  // In the Play scene the popup stands over a level that is being left, as after ReplayLevel, so
  // closing it goes back to the map.
  if (engine::SceneManager::activeSceneName() == "Play") LoadingManager::Instance()->LoadScene("LevelSelect");
}

void UILevelInfo::DeactiveSelf() {
  SetActive(gameObject, false);
  // An entry may refer to an object that is already gone, so each is tested before it is
  // destroyed.
  for (auto& item : targetItemGOList)
    if (item) engine::Destroy(item.get());
  for (int code = 0; code < 3; ++code)
    if (engine::GameObject* slot = Slot(code)) {
      // Puts the slots back to the locked look without a tick, undoing what Show and OnItemClick
      // changed.
      SetActive(Child(slot->transform, "ImageLock"), true);
      SetActive(Child(slot->transform, "ImageItem"), false);
      SetActive(Child(slot->transform, "ImageNumber"), false);
      SetActive(Child(slot->transform, "ImageNumber/Text"), true);
      SetActive(Child(slot->transform, "ImageNumber/ImageGou"), false);
    }
  // A closed popup must leave no chosen items behind for a later level start.
  if (std::vector<int>* c = Choices()) c->clear();
  targetItemGOList.clear();
  engine::Destroy(gameObject);
}

// ---------------------------------------------------------------- buy panel

int UIBuyGameBeforeItem::PriceOf(int index) {
  // Only index 1 has a price of its own; all other indices, 2 included, take the ColRow price.
  return index == 1 ? Price::GameBeforeItemBomb : Price::GameBeforeItemColRow;
}

void UIBuyGameBeforeItem::Deserialize(const engine::Json& j) {
  if (!j.is_object()) return;
  // An entry that is not a string still adds a null sprite, so the position in the list keeps
  // matching the item code.
  if (auto it = j.find("PropSprites"); it != j.end() && it->is_array())
    for (const auto& p : *it)
      PropSprites.push_back(p.is_string() ? engine::Resources::Load<engine::Sprite>(p.get<std::string>()) : nullptr);
}

void UIBuyGameBeforeItem::Awake() {
  BaseUIPanel::Awake();
  btnBuy = ChildComponent<engine::Button>(transform, "Content/ButtonBuy");
  btnFree = ChildComponent<engine::Button>(transform, "Content/ButtonFree");
  btnBuyCoin = ChildComponent<engine::Button>(transform, "Content/Price/ButtonStore");
  imageProps = ChildComponent<engine::Image>(transform, "Content/ImageProps");
  imagePanelBG = GetComponent<engine::Image>();
  textCoinCount = ChildComponent<engine::Text>(transform, "Content/ButtonCoin/Text");
  textPrice = ChildComponent<engine::Text>(transform, "Content/Price/Text");
  if (btnFree) {
    btnFree->onClick.AddListener([this] { OnFree(); }, this);
    btnFree->SetInteractable(false);
  }
  if (btnBuy) btnBuy->onClick.AddListener([this] { OnBuy(); }, this);
  if (btnBuyCoin) btnBuyCoin->onClick.AddListener([this] { OnStore(); }, this);
  RefreshView();
  // Black at an alpha of 197/255, about 0.77, which dims what lies behind the panel.
  if (imagePanelBG) imagePanelBG->color = engine::Color{0, 0, 0, 197.0f / 255.0f};
}

void UIBuyGameBeforeItem::Start() {
  BaseUIPanel::Start();
  if (mAnimator) mAnimator->SetTrigger(animShow);
}

void UIBuyGameBeforeItem::Show(int index) {
  currentPropIndex = index;
  // An index outside the sprite list leaves the picture as it was instead of reading past the end.
  if (imageProps && index >= 0 && static_cast<size_t>(index) < PropSprites.size())
    imageProps->sprite = PropSprites[size_t(index)];
  SetActive(gameObject, true);
  if (btnFree) btnFree->SetInteractable(AndroidSDKManager::Instance()->HasVideo());
  // Kept for OnBuy, so Show with an index has to come before a purchase.
  currentPropPrice = PriceOf(index);
  RefreshView();
}

void UIBuyGameBeforeItem::Show() { SetActive(gameObject, true); }
void UIBuyGameBeforeItem::Hide() { SetActive(gameObject, false); }

void UIBuyGameBeforeItem::RefreshView() {
  GameDataManager* record = GameDataManager::Instance();
  if (!record) return;
  SetText(textCoinCount.get(), record->CoinCount());
  SetText(textPrice.get(), record->CoinCount());
}

void UIBuyGameBeforeItem::OnClose() {
  // With an animator only the hide animation is triggered here, and OnFrameCloseComplete is the
  // step that removes the panel. Without one that step runs at once.
  if (mAnimator) mAnimator->SetTrigger(animHide);
  else OnFrameCloseComplete();
}

void UIBuyGameBeforeItem::OnFrameCloseComplete() { UIManager::Instance()->HidePanel(UIType::BuyBeforeItem, true); }

void UIBuyGameBeforeItem::OnStore() {
  // On the map the store is a tab of the scene, so this panel and the level popup are closed to
  // uncover it. In other scenes the store opens as a panel.
  if (engine::SceneManager::activeSceneName() == "LevelSelect") {
    OnClose();
    UIManager::Instance()->HidePanel(UIType::LevelInfo, true);
    OpenStoreTab();
    return;
  }
  UIManager::Instance()->ShowPanel(UIType::Store);
}

void UIBuyGameBeforeItem::OnBuy() {
  GameDataManager* record = GameDataManager::Instance();
  if (!record) return;
  if (record->CoinCount() < currentPropPrice) {
    OnStore();
    return;
  }
  VideoRewardType kind;
  const char* name = nullptr;
  // The index is settled before any panel opens or any count changes, so an unknown one ends the
  // purchase with nothing given or charged.
  switch (currentPropIndex) {
    case 2: kind = VideoRewardType::BeforeSame; name = Configure::PROP_PRE_SAME; break;
    case 1: kind = VideoRewardType::BeforeBomb; name = Configure::PROP_PRE_BOMB; break;
    case 0: kind = VideoRewardType::BeforeColRow; name = Configure::PROP_PRE_COLROW; break;
    default: return;
  }
  engine::GameObject* list = UIManager::Instance()->ShowAndGetPanel(UIType::VideoReward);
  // Nothing is sold while what was given cannot be listed.
  if (!list) return;
  AddStock(currentPropIndex, 3);
  if (auto* rewards = list->GetComponent<UIVideoReward>()) rewards->SetItem(kind, 3);
  // With 900 coins and a price of 300 the player ends with three more items and 600 coins. The
  // check above has made sure that the result is not negative.
  record->SetCoinCount(record->CoinCount() - currentPropPrice);
  AndroidSDKManager::Instance()->BuyProp(name);
}

void UIBuyGameBeforeItem::OnFree() {
  AndroidSDKManager* bridge = AndroidSDKManager::Instance();
  if (!bridge->HasVideo()) return;
  bridge->Use(Configure::USE_VIDEO_BUY_PRE_ITEM);
  bridge->ShowVideo(true, btnFree.get(), AdjustEventName::n_video_freepower, -1);
  // Hide only switches the object off and, unlike OnClose, does not go through the UI manager.
  // Show switches it on again.
  Hide();
}

void RegisterLevelInfoComponents() {
  engine::ComponentRegistry::Register<UILevelInfo>("UILevelInfo");
  engine::ComponentRegistry::Register<UIBuyGameBeforeItem>("UIBuyGameBeforeItem");
}

}  // namespace game
