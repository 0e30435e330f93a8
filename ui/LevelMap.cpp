/*
 * Runs the level map: its scene start, the grid of level cells, the top and bottom bars and the
 * developer's level box. The controller settles the day's login records first, then opens a level
 * popup if the player comes back from a win or a replay. UISelectLevel clones one cell per level,
 * and a touched cell loads its level and opens the popup, or the life shop when no life is left.
 * Money, progress and stars live in GameDataManager, and the views redraw their share on the
 * UI_Refresh message. LevelLoader holds the chosen level and the loading flag that stops a second
 * scene change.
 */
#include "ui/LevelMap.h"

#include <algorithm>
#include <charconv>

#include "core/AudioManager.h"
#include "core/Configure.h"
#include "core/GameDataManager.h"
#include "core/InitScript.h"
#include "core/SpineManager.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Messenger.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "level/LevelLoader.h"
#include "platform/AndroidSDKManager.h"
#include "platform/KestleEventManager.h"
#include "ui/BaseUIPanel.h"
#include "ui/UIHelpers.h"
#include "ui/UIManager.h"

namespace game {

using namespace ui_detail;

namespace {

// Infinite life is asked first and counts even without a record. With neither, the answer is no,
// and the cell offers the life shop.
bool HasLife() {
  GameDataManager* record = GameDataManager::Instance();
  return InitScript::IsInfiniteLife() || (record && record->LifeAmount() > 0);
}

// The level's file is read again before its popup opens: play changes the data in place.
void OpenLevelInfo(int level) {
  // A level that cannot be loaded opens no popup, so LevelInfo is not shown for a level that is
  // not there.
  if (!LevelLoader::Instance().LoadLevel(level)) return;
  UIManager::Instance()->ShowPanel(UIType::LevelInfo);
}

// True only if the whole text is one integer that fits an int: "12" passes, while "", "12a", " 12"
// and "+12" fail. "12a" still leaves 12 in out, so callers must use out only after a true result.
bool ParseWhole(const std::string& text, int& out) {
  if (text.empty()) return false;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}

// Desktop back key: the game's own quit dialog, as the host's native one on the device.
void BackKey(bool popupTakesIt) {
  AndroidSDKManager* bridge = AndroidSDKManager::Instance();
  // On the device the host answers the key, and none of the desktop handling below runs.
  if (bridge->OnDevice()) {
    bridge->OnBackPressed();
    return;
  }
  UIManager* ui = UIManager::Instance();
  // A second press closes the quit dialog that the first one opened. This comes before the popup
  // test, so an open dialog is dealt with first.
  if (engine::GameObject* quit = ui->GetPanel(UIType::QuitGame)) {
    if (auto* p = quit->GetComponent<BaseUIPanel>()) p->OnClose();
    return;
  }
  if (!popupTakesIt) ui->ShowPanel(UIType::QuitGame);
}

}  // namespace

// Going through the bar keeps its highlighted toggle and the open panel in step. If the store tab
// is already the current one, OnToggleClick ignores the call. The panel is opened directly only
// where there is no bar.
void OpenStoreTab() {
  if (auto* bar = engine::GameObject::FindObjectOfType<UIBottomLevelSelect>()) bar->OnToggleClick(0);
  else UIManager::Instance()->ShowPanel(UIType::Store);
}

// ---------------------------------------------------------------- controller

void LevelSelectSceneController::Start() {
  GameDataManager* record = GameDataManager::Instance();
  AndroidSDKManager* bridge = AndroidSDKManager::Instance();
  if (record && record->RemoveAds()) bridge->SetHomeInterstitialFalse();
  // Must come before the reward test below: on the day's first launch it clears the reward mark
  // which that test reads.
  DailyBookkeeping();
  if (RecordManager::SceneJumpFromPlayScene && !InitScript::IsLoginRewardLaunch()) {
    // The day's reward is marked given only once its panel is there to give it.
    if (UIManager::Instance()->ShowAndGetPanel(UIType::DailyReward)) InitScript::SetLoginRewardLaunch(1);
  }
  bridge->HideNative();
  bridge->HideBanner();
  // Each flag is cleared before its popup opens, so one return from play opens one popup. A win
  // takes precedence, and onReplay is then left as it was.
  if (win) {
    win = false;
    LoadNextLevel();
  } else if (onReplay) {
    onReplay = false;
    ReplayLevel();
  }
}

// Works once per calendar day: the first call marks today, and later calls that day return at the
// test on top. That early return keeps the reward day and the login streak from being counted
// twice.
void LevelSelectSceneController::DailyBookkeeping() {
  const engine::DateTime today = engine::Clock::Now();
  if (InitScript::IsLaunchGameSomeday(today)) {
    AndroidSDKManager::SLog("今天已经登录过了！");
    return;
  }
  AndroidSDKManager::SLog("今天第一次登录,打开签到界面！");
  GameDataManager* record = GameDataManager::Instance();
  if (record) {
    // A day counter damaged below the calendar's first day starts the calendar again.
    record->SetDailyRewardDays(std::max(0, record->DailyRewardDays()) + 1);
  }
  // Makes the day's reward due again. Start sets the mark to 1 once the reward panel has opened.
  InitScript::SetLoginRewardLaunch(0);
  InitScript::SetLaunchGameSomeday(today);
  if (record) record->ResetVideoData();
  // The streak grows only if yesterday carries a launch mark; a skipped day starts it over.
  if (InitScript::IsLaunchGameSomeday(today.AddDays(-1))) InitScript::AddContinuousLoginDays();
  else InitScript::ResetContinuousLoginDays();
  KestleEventManager::Instance().KestleContinuousLoginDay();
}

void LevelSelectSceneController::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  // The map screen closes an open start popup with the same press.
  BackKey(UIManager::Instance()->GetPanel(UIType::LevelInfo) != nullptr);
}

// Offers the level after the one just played, but none beyond the player's progress. After level
// 12 with progress 10, next is 13 and drops to 10; a progress below 1 gives level 1. After the
// last level no popup opens.
void LevelSelectSceneController::LoadNextLevel() {
  LevelLoader& loader = LevelLoader::Instance();
  GameDataManager* record = GameDataManager::Instance();
  const int last = record ? record->totalLevelNum : 300;
  if (loader.level >= last) return;
  int next = loader.level + 1;
  if (record && record->LevelProgress() < next) next = std::max(1, record->LevelProgress());
  OpenLevelInfo(next);
}

void LevelSelectSceneController::ReplayLevel() { OpenLevelInfo(LevelLoader::Instance().level); }

// Picks the offer from two tables. Players who have paid 4.99 or more, or have reached level 30,
// get Discount1999 for draws up to 4, Discount4999 for 5 to 7 and Discount0499 above. The others
// get Discount0099 for draws up to 2 and Discount0499 above. Being a pure function of its
// arguments, it can be tested without a record or a random source.
UIType LevelSelectSceneController::DiscountFor(double totalPay, int levelProgress, int draw) {
  if (totalPay >= 4.99 || levelProgress >= 30) {
    if (draw <= 4) return UIType::Discount1999;
    if (draw <= 7) return UIType::Discount4999;
    return UIType::Discount0499;
  }
  return draw <= 2 ? UIType::Discount0099 : UIType::Discount0499;
}

// The range of the draw must suit the table DiscountFor will use, so the limits 4.99 and 30 appear
// in both and have to change together. The wider draw belongs to the three-way table, the narrower
// one to the two-way table.
void LevelSelectSceneController::OpenDiscountPanel() {
  GameDataManager* record = GameDataManager::Instance();
  const double paid = record ? static_cast<double>(record->TotalPayMoney()) : 0.0;
  const int progress = record ? record->LevelProgress() : 1;
  int draw = 0;
  // Without a record paid is 0, so record is not null inside this branch.
  if (paid >= 4.99) {
    engine::Log::Info("TotalPay:" + std::to_string(record->TotalPayMoney()));
    draw = engine::Random::Range(0, 10);
  } else if (progress < 30) {
    draw = engine::Random::Range(0, 5);
  } else {
    draw = engine::Random::Range(0, 10);
  }
  goPanelDiscount = UIManager::Instance()->ShowAndGetPanel(DiscountFor(paid, progress, draw));
}

// ---------------------------------------------------------------- level cell

void UILevelItem3::Deserialize(const engine::Json& j) {
  // Only the paths are stored here; Awake turns them into objects. Entries that are not strings
  // are passed over.
  if (!j.is_object()) return;
  if (auto it = j.find("imageLevelStarBGs"); it != j.end() && it->is_array())
    for (const auto& p : *it)
      if (p.is_string()) starBGPaths_.push_back(p.get<std::string>());
}

void UILevelItem3::Awake() {
  button = GetComponent<engine::Button>();
  imageLevelOpen = Child(transform, "Image");
  txtLevel = ChildComponent<engine::Text>(transform, "Text");
  imageStar1 = Child(transform, "ImageStar1");
  imageStar2 = Child(transform, "ImageStar2");
  imageStar3 = Child(transform, "ImageStar3");
  // A path that finds no child is left out, so the list can be shorter than the setting.
  for (const std::string& p : starBGPaths_)
    if (engine::GameObject* go = Child(transform, p)) imageLevelStarBGs.emplace_back(go);
}

// Fills in the cell for one level. It uses the references Awake gathers and leaves isLock and star
// for Start to draw, so it belongs between the two.
void UILevelItem3::Set(int lv) {
  SetText(txtLevel.get(), lv);
  level = lv;
  GameDataManager* record = GameDataManager::Instance();
  const int progress = record ? record->LevelProgress() : 1;
  // A level is open once progress has reached it: progress 7 opens levels 1 to 7 and locks level
  // 8.
  if (progress < level) {
    if (button) button->SetInteractable(false);
    SetActive(imageLevelOpen.get(), false);
    SetActive(txtLevel.get(), false);
    isLock = true;
  }
  // A star list shorter than the levels shows no stars past its end.
  if (record && record->LevelStarList() && !record->LevelStarList()->empty()) {
    const std::vector<int>& stars = *record->LevelStarList();
    // Levels count from 1 and the list from 0, so level 3 reads entry 2. The clamp keeps a damaged
    // value within the three star pictures.
    star = level >= 1 && static_cast<size_t>(level) <= stars.size() ? std::clamp(stars[size_t(level) - 1], 0, 3) : 0;
  }
}

// Draws what Set has stored. The stars are hidden first, so a locked cell can return early with
// none showing; an open one then shows as many as it has earned, with 2 lighting the first and
// second.
void UILevelItem3::Start() {
  for (auto* s : {imageStar1.get(), imageStar2.get(), imageStar3.get()}) SetActive(s, false);
  if (button) button->onClick.AddListener([this] { OnClick(); }, this);
  engine::Messenger::AddListener(MessageEvents::UI_Refresh, this, [this] { Redraw(); });
  if (isLock || star == 0)
    for (auto& bg : imageLevelStarBGs) SetActive(bg.get(), false);
  if (isLock) return;
  SetActive(imageStar1.get(), star >= 1);
  SetActive(imageStar2.get(), star >= 2);
  SetActive(imageStar3.get(), star >= 3);
}

// The listener holds a bare this, so it must go before the cell does, or the next refresh would
// call into a destroyed object.
void UILevelItem3::OnDestroy() { engine::Messenger::RemoveListener(MessageEvents::UI_Refresh, this); }

void UILevelItem3::Redraw() {
  GameDataManager* record = GameDataManager::Instance();
  const bool locked = (record ? record->LevelProgress() : 1) < level;
  SetActive(imageLevelOpen.get(), !locked);
  SetActive(txtLevel.get(), !locked);
  isLock = locked;
}

// Loading the level and opening the popup costs no life here; having none only sends the player to
// the life shop instead.
void UILevelItem3::OnClick() {
  if (isLock || (button && !button->interactable())) return;
  if (HasLife()) OpenLevelInfo(level);
  else UIManager::Instance()->ShowPanel(UIType::BuyLife);
}

// ---------------------------------------------------------------- map screen

void UISelectLevel::Deserialize(const engine::Json& j) {
  // Keeps the paths from the scene data until Awake, where they are looked up from this object's
  // transform.
  if (!j.is_object()) return;
  templatePath_ = Text(j, "cellTemplate");
  containerPath_ = Text(j, "gameLevelItemContainer");
  scrollPath_ = Text(j, "scrollRectLevelGroup");
  coinTextPath_ = Text(j, "txtCointCount");
  buyLifePath_ = Text(j, "btnBuyLife");
}

// Finds the parts of the screen and wires the buttons, then builds the cells and scrolls to the
// player's level. A part that is missing stays null and its wiring is skipped.
void UISelectLevel::Awake() {
  cellTemplate = Setting(transform, templatePath_);
  gameLevelItemContainer = dynamic_cast<engine::RectTransform*>(Setting(transform, containerPath_) ? Setting(transform, containerPath_)->transform : nullptr);
  scrollRectLevelGroup = SettingComponent<engine::ScrollRect>(transform, scrollPath_);
  txtCointCount = SettingComponent<engine::Text>(transform, coinTextPath_);
  btnBuyLife = SettingComponent<engine::Button>(transform, buyLifePath_);

  inputField = ChildComponent<engine::InputField>(transform, "InputField");
  btnGo = ChildComponent<engine::Button>(transform, "InputField/Button");
  if (inputField) {
    // The developer box: a number typed is the burst count of the effects, and Go plays it.
    inputField->onValueChanged.AddListener([](const std::string& t) {
      int n = 0;
      // Text that is not a whole number, such as an emptied box, leaves the last count in place.
      if (ParseWhole(t, n)) LevelLoader::Instance().fxBurstCount = n;
    }, this);
    GameDataManager* record = GameDataManager::Instance();
    // The box shows only when the record has useCheatUI on; without a record it is hidden.
    SetActive(inputField.get(), record && record->useCheatUI);
  }
  if (btnGo) btnGo->onClick.AddListener([this] { OnLevelBox(); }, this);
  btnReturn = ChildComponent<engine::Button>(transform, "Top/ButtonReturn");
  if (btnReturn)
    btnReturn->onClick.AddListener([] {
      if (SpineManager* spines = SpineManager::Instance()) spines->RecircleAllUsingSpineObject();
      engine::SceneManager::LoadScene("Splash");
    }, this);
  btnFreeCoin = ChildComponent<engine::Button>(transform, "Top/ButtonFreeCoin");
  if (btnFreeCoin) {
    AndroidSDKManager* bridge = AndroidSDKManager::Instance();
    // This is the state when the screen opens. A video may be gone by the time of the touch, so
    // the listener asks again and turns the button off if there is none.
    btnFreeCoin->SetInteractable(bridge->HasVideo());
    btnFreeCoin->onClick.AddListener([this] {
      AndroidSDKManager* b = AndroidSDKManager::Instance();
      if (!b->HasVideo()) {
        btnFreeCoin->SetInteractable(false);
        return;
      }
      b->Use(Configure::USE_VIDEO_MAIN);
      b->ShowVideo(true, btnFreeCoin.get(), "", CoinAward::WatchVideo);
    }, this);
  }
  btnBuyCoin = ChildComponent<engine::Button>(transform, "Top/Coin/Button");
  if (btnBuyCoin) btnBuyCoin->onClick.AddListener([] { OpenStoreTab(); }, this);
  if (btnBuyLife) btnBuyLife->onClick.AddListener([] { UIManager::Instance()->ShowPanel(UIType::BuyLife); }, this);
  // The cells come before the scrolling because BuildCells sets the height of the content, and the
  // scroll position is a fraction of that height.
  BuildCells();
  GameDataManager* record = GameDataManager::Instance();
  if (scrollRectLevelGroup && record) {
    // Brings the layout up to date at once, so that the position below is applied to the new
    // content size.
    engine::Canvas::ForceUpdateCanvases();
    const float pos = ScrollPositionFor(record->LevelProgress(), record->totalLevelNum);
    engine::Log::Info("NormalizedPosition:" + std::to_string(pos));
    scrollRectLevelGroup->SetVerticalNormalizedPosition(pos);
  }
}

// Lays the levels out as a winding road: even rows run left to right, odd rows back again. With
// four columns, level 4 ends the first row at column 3, and level 5 (row 1, k 0) also gets column
// 3, right beneath it. x is measured from the middle of the row, so column 0 lies 1.5 cell widths
// to the left, and y falls below zero going down.
engine::Vector2 UISelectLevel::CellPosition(int level) {
  const int i = level - 1;
  const int row = i / kColumns, k = i % kColumns;
  const int col = row % 2 == 0 ? k : kColumns - 1 - k;
  return {(static_cast<float>(col) - (kColumns - 1) / 2.0f) * kCellWidth,
          -(kPadding + static_cast<float>(row) * kRowHeight + kRowHeight / 2)};
}

// Clones the template once per level under the content. Without a template or a container it
// builds nothing and Cell returns null; without a record it builds 300 levels.
void UISelectLevel::BuildCells() {
  engine::GameObject* tmpl = cellTemplate.get();
  engine::RectTransform* content = gameLevelItemContainer.get();
  if (!tmpl || !content) return;
  GameDataManager* record = GameDataManager::Instance();
  const int total = std::max(0, record ? record->totalLevelNum : 300);
  // Rounds up so that a partly filled last row has its height: with four columns, 300 levels take
  // 75 rows and 301 take 76.
  const int rows = (total + kColumns - 1) / kColumns;
  content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, 2 * kPadding + rows * kRowHeight);
  cells_.reserve(size_t(total));
  for (int level = 1; level <= total; ++level) {
    engine::GameObject* go = engine::Instantiate(tmpl, content);
    go->name = "Level " + std::to_string(level);
    if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform)) rt->SetAnchoredPosition(CellPosition(level));
    // The road runs on to the next cell: along the row, or down at the row's end.
    if (engine::GameObject* road = Child(go->transform, "Road")) {
      auto* rt = dynamic_cast<engine::RectTransform*>(road->transform);
      const bool last = level == total;
      SetActive(road, !last);
      if (rt && !last) {
        const engine::Vector2 here = CellPosition(level), next = CellPosition(level + 1);
        // The road is a child of this cell, so its place is half the step to the next one,
        // measured from here. At a row's end both cells share x, and the road goes straight down.
        const engine::Vector2 mid{(next.x - here.x) / 2, (next.y - here.y) / 2};
        rt->SetAnchoredPosition(mid);
        // Comparing floats exactly works here because two cells of one row get y from the same
        // calculation on the same row number.
        const bool across = next.y == here.y;
        rt->SetSizeDelta(across ? engine::Vector2{kCellWidth, 22} : engine::Vector2{22, kRowHeight});
      }
    }
    go->SetActive(true);
    if (auto* cell = go->GetComponent<UILevelItem3>()) {
      cell->Set(level);
      // Cells are added in level order, and Cell relies on it: level n must sit at index n - 1.
      cells_.emplace_back(cell);
    }
  }
}

UILevelItem3* UISelectLevel::Cell(int level) const {
  if (level < 1 || static_cast<size_t>(level) > cells_.size()) return nullptr;
  return cells_[size_t(level) - 1].get();
}

// Gives the vertical scroll position, 1 at the top and 0 at the bottom. With four columns and 300
// levels, rows is 73 and one row moves the list by 1/73. Levels 1 to 12 (rows 0 to 2) come out at
// 1 or more and are clamped to the top; level 13 (row 3) gives 72/73. The two extra steps thus
// keep two rows in view above the player's own.
float UISelectLevel::ScrollPositionFor(int levelProgress, int totalLevelNum) {
  const int rows = totalLevelNum / kColumns - 2;
  // A list of fewer than three rows never needs to move.
  if (rows <= 0) return 1;
  const float step = 1.0f / static_cast<float>(rows);
  const int row = (std::max(1, levelProgress) - 1) / kColumns;
  return std::clamp(2 * step + 1 - static_cast<float>(row) * step, 0.0f, 1.0f);
}

void UISelectLevel::Start() {
  AudioMgr::GetInstance()->PlayBGMMenu();
  engine::Messenger::AddListener(MessageEvents::UI_Refresh, this, [this] { RefreshView(); });
  RefreshView();
}

void UISelectLevel::OnDestroy() { engine::Messenger::RemoveListener(MessageEvents::UI_Refresh, this); }

// Closes the level popup on Escape. The controller's Update sees the same key and uses the popup's
// presence to decide against the quit dialog.
void UISelectLevel::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  if (engine::GameObject* info = UIManager::Instance()->GetPanel(UIType::LevelInfo))
    if (auto* p = info->GetComponent<BaseUIPanel>()) p->OnClose();
}

void UISelectLevel::RefreshView() {
  if (GameDataManager* record = GameDataManager::Instance()) SetText(txtCointCount.get(), record->CoinCount());
}

// Starts any level that loads, without asking for progress or lives.
void UISelectLevel::OnLevelBox() {
  LevelLoader& loader = LevelLoader::Instance();
  if (loader.loading || !inputField) return;
  AudioMgr::GetInstance()->PlaySoundButtonClick();
  int level = 0;
  if (!ParseWhole(inputField->text(), level)) return;
  if (!loader.LoadLevel(level)) return;
  // Set only after the level has loaded, so a wrong number leaves the box usable. From here on,
  // further presses here and in UILevelItem are ignored.
  loader.loading = true;
  Transition::LoadLevel("Play");
}

// ---------------------------------------------------------------- top bar

namespace {
// Gives the object a canvas with a sorting order of its own, so its place in the hierarchy no
// longer decides what it covers. A canvas already there is reused.
void DrawAbove(engine::GameObject* go, int order) {
  engine::Canvas* c = go->GetComponent<engine::Canvas>();
  if (!c) c = go->AddComponent<engine::Canvas>();
  c->overrideSorting = true;
  c->sortingOrder = order;
}
}  // namespace

void UITopLevelSelect::Awake() {
  DrawAbove(gameObject, SortingOrders::UI_TopLevelSelect);
  btnBuyLife = ChildComponent<engine::Button>(transform, "Life/Button");
  btnBuyCoin = ChildComponent<engine::Button>(transform, "Coin/Button");
  btnFreeCoin = ChildComponent<engine::Button>(transform, "ButtonFreeCoin");
  txtCointCount = ChildComponent<engine::Text>(transform, "Coin/Text");
  btnSubmitScore = ChildComponent<engine::Button>(transform, "Button_SubmitScore");
  if (btnSubmitScore)
    btnSubmitScore->onClick.AddListener([] { AndroidSDKManager::CallSDK(Briarloop::SDKID::submitHightLevelScore); }, this);
  if (btnBuyLife) btnBuyLife->onClick.AddListener([] { UIManager::Instance()->ShowPanel(UIType::BuyLife); }, this);
  if (btnBuyCoin) btnBuyCoin->onClick.AddListener([] { OpenStoreTab(); }, this);
  if (btnFreeCoin) {
    GameDataManager* record = GameDataManager::Instance();
    // Both the record's rule for this position and a ready video are needed; otherwise the button
    // is hidden as well as disabled.
    const bool ready = record && record->CanShowVideo(VideoADPosition::RightTopBar) && AndroidSDKManager::Instance()->HasVideo();
    btnFreeCoin->SetInteractable(ready);
    SetActive(btnFreeCoin.get(), ready);
    btnFreeCoin->onClick.AddListener([this] { OnFreeCoin(); }, this);
  }
}

void UITopLevelSelect::Start() {
  engine::Messenger::AddListener(MessageEvents::UI_Refresh, this, [this] { RefreshView(); });
  if (GameDataManager* record = GameDataManager::Instance()) SetText(txtCointCount.get(), record->CoinCount());
}

void UITopLevelSelect::OnDestroy() { engine::Messenger::RemoveListener(MessageEvents::UI_Refresh, this); }

void UITopLevelSelect::RefreshView() {
  GameDataManager* record = GameDataManager::Instance();
  if (!record) return;
  engine::Log::Info("coins: " + std::to_string(record->CoinCount()));
  SetText(txtCointCount.get(), record->CoinCount());
}

// Allows ten videos a day: the count is tested before it is raised, so 0 to 9 pass and 10 is
// refused. When any condition fails, the button is switched off.
void UITopLevelSelect::OnFreeCoin() {
  AndroidSDKManager* bridge = AndroidSDKManager::Instance();
  AndroidSDKManager::SLog("ShowVideo1");
  GameDataManager* record = GameDataManager::Instance();
  const engine::DateTime today = engine::Clock::Now();
  // The watched mark goes out only for a video that plays.
  if (record && InitScript::GetFreeCoinsVideoTimesSomeday(today) <= 9 && bridge->HasVideo() &&
      record->ShowVideo(VideoADPosition::RightTopBar)) {
    KestleEventManager::Instance().KestleWatchVideo(AdjustEventName::n_video_freecoins);
    InitScript::AddFreeCoinsVideoTimesSomeday(today, 1);
    bridge->Use(Configure::USE_VIDEO_MAIN);
    bridge->ShowVideo(true, btnFreeCoin.get(), "", 100);
    return;
  }
  if (btnFreeCoin) btnFreeCoin->SetInteractable(false);
}

// ---------------------------------------------------------------- bottom bar

void UIBottomLevelSelect::Deserialize(const engine::Json& j) {
  // The order of the paths matters, since OnToggleClick goes by position: 0 is the store, 2 the
  // ranking.
  if (!j.is_object()) return;
  if (auto it = j.find("toggles"); it != j.end() && it->is_array())
    for (const auto& p : *it)
      if (p.is_string()) togglePaths_.push_back(p.get<std::string>());
}

void UIBottomLevelSelect::Awake() {
  DrawAbove(gameObject, SortingOrders::UI_BottomLevelSelect);
  for (size_t i = 0; i < togglePaths_.size(); ++i) {
    engine::GameObject* go = Setting(transform, togglePaths_[i]);
    // A toggle that is not found is stored as null instead of being left out, so the later ones
    // keep their index.
    toggles.emplace_back(go ? go->GetComponent<ExToggle>() : nullptr);
    const int index = static_cast<int>(i);
    if (auto* b = go ? go->GetComponent<engine::Button>() : nullptr)
      b->onClick.AddListener([this, index] { OnToggleClick(index); }, this);
  }
}

// Switches tabs. The current tab and indexes outside 0 to 2 are ignored, so touching the open tab
// again does not reopen its panel. The old tab's panel is hidden before the new one is shown; tab
// 1 has no panel and leaves the map in view.
void UIBottomLevelSelect::OnToggleClick(int index) {
  if (index == currentToogleIndex || index < 0 || index > 2) return;
  for (auto& t : toggles)
    if (t) t->ToggleOff();
  // The list comes from the scene data and may be shorter than three, yet the panels below still
  // change.
  if (static_cast<size_t>(index) < toggles.size() && toggles[size_t(index)]) toggles[size_t(index)]->ToggleOn();
  UIManager* ui = UIManager::Instance();
  if (currentToogleIndex == 2) ui->HidePanel(UIType::Rank, true);
  if (currentToogleIndex == 0) ui->HidePanel(UIType::Store, true);
  currentToogleIndex = index;
  if (index == 2) ui->ShowPanel(UIType::Rank);
  if (index == 0) ui->ShowPanel(UIType::Store);
}

// ---------------------------------------------------------------- plain level button

void UILevelItem::Start() {
  if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([this] { OnClick(); }, this);
}

// Takes the level number from the button's own label, so the label must hold nothing but digits.
// Like the developer box, it goes straight to the play scene without the popup.
void UILevelItem::OnClick() {
  LevelLoader& loader = LevelLoader::Instance();
  if (loader.loading) return;
  int level = 0;
  auto* label = gameObject->GetComponentInChildren<engine::Text>(true);
  if (!label || !ParseWhole(label->text, level) || !loader.LoadLevel(level)) return;
  loader.loading = true;
  Transition::LoadLevel("Play");
  // Stores where the parent of the buttons stands, so the record still has the scroll place once
  // this scene is gone.
  if (GameDataManager* record = GameDataManager::Instance())
    if (engine::Transform* p = transform->parent()) record->scrollViewContentPos = p->position();
}

void RegisterLevelMapComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<LevelSelectSceneController>("LevelSelectSceneController");
  ComponentRegistry::Register<UISelectLevel>("UISelectLevel");
  ComponentRegistry::Register<UILevelItem3>("UILevelItem3");
  ComponentRegistry::Register<UITopLevelSelect>("UITopLevelSelect");
  ComponentRegistry::Register<UIBottomLevelSelect>("UIBottomLevelSelect");
  ComponentRegistry::Register<UILevelItem>("UILevelItem");
}

}  // namespace game
