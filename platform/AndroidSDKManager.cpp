/*
 * Turns the game's requests into host calls by method name and the host's answers into changes to
 * the player record. Awake installs one bridge and registers the callbacks; requests then pass
 * through CallHost or, for the static helpers, HostBound, which drop them when no host is in use.
 * A purchase runs from Buy, which stores a waiting count, to BuySuccess, which uses one up and
 * grants the product. A rewarded video runs as a coroutine that judges by wall-clock time whether
 * coins are due.
 */
#include "platform/AndroidSDKManager.h"

#include <charconv>
#include <climits>
#include <cstdint>

#include "core/Configure.h"
#include "core/GameDataManager.h"
#include "core/InitScript.h"
#include "core/ResMgr.h"
#include "core/StaticConfigManager.h"
#include "core/Yielders.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/HostBridge.h"
#include "engine/Log.h"
#include "engine/Messenger.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "platform/KestleEventManager.h"

namespace game {
namespace {
using engine::HostBridge;
using engine::Log;

// Longer callback texts are refused unread: no answer of the host comes near it.
constexpr size_t kMaxCallbackText = 1 << 20;
// Prefix of the stored counts; the product id follows it, so each product has its own. Another
// prefix would leave purchases already waiting in a player's preferences unfound, and BuySuccess
// would refuse them.
constexpr const char* kPendingPurchaseKey = "/PENDING_PURCHASE/";

engine::Ref<AndroidSDKManager>& Current() {
  static engine::Ref<AndroidSDKManager> r;
  return r;
}

GameDataManager* Record(const char* what) {
  GameDataManager* m = GameDataManager::Instance();
  if (!m) Log::Warning(std::string(what) + ": no player record; ignored");
  return m;
}

// Adds without overflowing: a large grant stops at the largest count.
int Plus(int have, int add) {
  // Summed in 64 bits because the int sum itself could overflow: 2147483000 + 1000 gives
  // 2147484000, which is cut to 2147483647.
  const int64_t sum = int64_t(have) + add;
  return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

// Exactly 1048576 bytes still pass; one more is refused. The log gets the size, not the text.
bool TooLong(const char* callback, const std::string& text) {
  if (text.size() <= kMaxCallbackText) return false;
  Log::Warning(std::string(callback) + ": " + std::to_string(text.size()) + " bytes of text refused");
  return true;
}

void ShowRewards(const RewardList& list) {
  // The grant is made whether or not a screen can list it.
  if (AndroidSDKManager::screens.ShowRewardList) AndroidSDKManager::screens.ShowRewardList(list);
  else Log::Info("rewards granted with no screen to list them");
}
}  // namespace

// A bridge already marked for destruction counts as gone, so a caller in that frame gets a new one
// instead of a dying one.
AndroidSDKManager* AndroidSDKManager::Instance() {
  if (AndroidSDKManager* m = Current().get(); m && !m->destroyPending()) return m;
  engine::GameObject* go = engine::GameObject::Create("AndroidSDKManager");
  return go->AddComponent<AndroidSDKManager>();
}

void AndroidSDKManager::Deserialize(const engine::Json& j) {
  if (auto it = j.find("useSDK"); it != j.end() && it->is_boolean()) useSDK = it->get<bool>();
}

void AndroidSDKManager::Awake() {
  // A second bridge, such as one placed in a scene loaded later, removes its whole object and
  // returns before registering anything, so the first keeps the callbacks.
  if (AndroidSDKManager* first = Current().get(); first && first != this && !first->destroyPending()) {
    engine::Destroy(gameObject);
    return;
  }
  Current() = this;
  engine::DontDestroyOnLoad(gameObject);
  RecordManager::androidLog = [](const std::string& s) { SLog(s); };
  RegisterMethod("OnSDKMessage", [this](const std::string& s) { OnSDKMessage(s); });
  RegisterMethod("BuySuccess", [this](const std::string& s) { BuySuccess(s); });
  RegisterMethod("GenerateFreeCoin", [this](const std::string&) { GenerateFreeCoin(); });
  RegisterMethod("AddCoinAfter", [this](const std::string&) { AddCoinAfter(); });
  RegisterMethod("OnDialogPopUpCallBack", [this](const std::string& s) { OnDialogPopUpCallBack(s); });
}

bool AndroidSDKManager::OnDevice() const { return useSDK && HostBridge::isBound(); }

void AndroidSDKManager::CallHost(const std::string& method, const engine::HostArgs& args) {
  if (OnDevice()) HostBridge::CallInstance(method, args);
}

// With no player record yet, adverts count as not removed.
bool AndroidSDKManager::AdsRemoved() const {
  GameDataManager* m = GameDataManager::Instance();
  return m && m->RemoveAds();
}

// ---------------------------------------------------------------- adverts

void AndroidSDKManager::ShowInterstitial(const std::string& page) {
  if (!AdsRemoved()) CallHost("ShowInterstitial", {page});
}

void AndroidSDKManager::SetHomeInterstitialFalse() { CallHost("SetHomeInterstitialFalse", {}); }

void AndroidSDKManager::ShowNative() {
  if (AdsRemoved()) return;
  const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
  // At 1280 x 800 the side is 400, x is (1280 - 400) / 2 = 440 and y is -38; the -38 is scaled
  // from a height of 800.
  const int side = static_cast<int>(h * 0.5f);
  ShowNative(side, side, static_cast<int>((w - h * 0.5f) * 0.5f), static_cast<int>(h / 800.0f * -38.0f));
}

void AndroidSDKManager::ShowNative(int width, int height, int x, int y) { CallHost("ShowNative", {width, height, x, y}); }

void AndroidSDKManager::HideNative() { CallHost("HideNative", {}); }

void AndroidSDKManager::ShowBanner() {
  if (AdsRemoved()) return;
  // Only a request that gets through moves the time on: after one at 50 s, calls before 170 s are
  // dropped without extending the wait.
  if (engine::Time::time < bannerShowTime) return;
  bannerShowTime = engine::Time::time + 120;
  CallHost("ShowBanner", {});
}

void AndroidSDKManager::HideBanner() { CallHost("HideBanner", {}); }

bool AndroidSDKManager::HasVideo() { return OnDevice() ? HostBridge::CallInstanceBool("HasVideo", {}) : true; }

// ---------------------------------------------------------------- purchases and props

int AndroidSDKManager::PendingPurchases(const std::string& id) {
  return engine::PlayerPrefs::GetInt(kPendingPurchaseKey + id, 0);
}

void AndroidSDKManager::Buy(const std::string& itemId) {
  // A product the table cannot grant is never paid for.
  if (!StaticConfigManager::Instance().GetSKUConfigData(itemId)) {
    Log::Error("Buy: product \"" + itemId + "\" is not in the store table; not bought");
    return;
  }
  // The count goes up before Pay or BuySuccess runs, because BuySuccess grants nothing without a
  // waiting purchase. Off the device one call takes the count from 0 to 1 and back to 0.
  engine::PlayerPrefs::SetInt(kPendingPurchaseKey + itemId, Plus(PendingPurchases(itemId), 1));
  engine::PlayerPrefs::Save();
  if (OnDevice()) HostBridge::CallInstance("Pay", {itemId});
  else BuySuccess(itemId);
}

// The refusals come before the first change: an overlong id, an unknown product, nothing waiting
// or no record leave the count and the record untouched.
void AndroidSDKManager::BuySuccess(const std::string& id) {
  if (TooLong("BuySuccess", id)) return;
  const SKUConfigData* row = StaticConfigManager::Instance().GetSKUConfigData(id);
  if (!row) {
    Log::Warning("BuySuccess: product \"" + id + "\" is not in the store table; nothing granted");
    return;
  }
  const int pending = PendingPurchases(id);
  if (pending <= 0) {
    Log::Warning("BuySuccess: no purchase of \"" + id + "\" is waiting; nothing granted");
    return;
  }
  // Fetched before the count is lowered, so that without a record the purchase keeps waiting for a
  // later answer.
  GameDataManager* record = Record("BuySuccess");
  if (!record) return;
  // The purchase is used up before anything is granted: a repeated answer finds none.
  if (pending == 1) engine::PlayerPrefs::DeleteKey(kPendingPurchaseKey + id);
  else engine::PlayerPrefs::SetInt(kPendingPurchaseKey + id, pending - 1);
  // With two purchases waiting the first answer leaves 1, so the second is still granted. A count
  // of 0 is kept as no key, which PendingPurchases reads as 0.
  engine::PlayerPrefs::Save();

  // Done for every product that gets this far, not just the one for removing adverts.
  record->SetRemoveAds(true);
  SetHomeInterstitialFalse();

  RewardList list;
  // Takes the current count and its setter, so that one rule serves the five counters: amounts of
  // 0 or less are neither added nor listed, and Plus caps the rest. With 5 hammers held and 3 in
  // the row, the setter gets 8 and the list shows 3.
  auto grant = [&](int amount, VideoRewardType type, int current, void (RecordManager::*set)(int)) {
    if (amount <= 0) return;
    (record->*set)(Plus(current, amount));
    list.emplace_back(type, amount);
  };
  grant(row->coinAmount, VideoRewardType::Coin, record->CoinCount(), &RecordManager::SetCoinCount);
  grant(row->beforeRainbow, VideoRewardType::BeforeSame, record->GameBeforeItemRainbow(),
        &RecordManager::SetGameBeforeItemRainbow);
  grant(row->hammerAmount, VideoRewardType::Hammer, record->SingleBoosterCount(), &RecordManager::SetSingleBoosterCount);
  grant(row->bomb, VideoRewardType::Bomb, record->BombBoosterCount(), &RecordManager::SetBombBoosterCount);
  grant(row->same, VideoRewardType::Same, record->SameBoosterCount(), &RecordManager::SetSameBoosterCount);
  record->SetTotalPayMoney(record->TotalPayMoney() + row->usd);
  // 0 means no life grant, a negative value removes the limit and a positive one is passed on as a
  // time. The list receives the raw value, negative included.
  if (row->infiniteLifeTime != 0) {
    if (row->infiniteLifeTime < 0) InitScript::SetNoLifeLimit();
    else InitScript::SetInfiniteLifeTime(row->infiniteLifeTime);
    list.emplace_back(VideoRewardType::InfiniteLife, row->infiniteLifeTime);
    engine::Messenger::Broadcast(MessageEvents::UI_Refresh);
  }
  ShowRewards(list);

  KestleEventManager& analytics = KestleEventManager::Instance();
  analytics.KesPurchaseSuccess(id);
  analytics.KesPurchaseTimes();
}

void AndroidSDKManager::BuyProp(const std::string& propName) { CallHost("BuyProp", {propName}); }
void AndroidSDKManager::Use(const std::string& name) { CallHost("Use", {name}); }
void AndroidSDKManager::AnalyticsLevelStart(int lv) { CallHost("AnalyticsLevelStart", {lv}); }
void AndroidSDKManager::AnalyticsLevelFinish(int lv) { CallHost("AnalyticsLevelFinish", {lv}); }
void AndroidSDKManager::AnalyticsLevelFailed(int lv) { CallHost("AnalyticsLevelFailed", {lv}); }
void AndroidSDKManager::OnBackPressed() { CallHost("onBackPressed", {}); }

// ---------------------------------------------------------------- static helpers

bool AndroidSDKManager::HostBound() {
  // Reads Current instead of calling Instance, so that asking does not create a bridge. While
  // there is none, useSDK is taken as on.
  AndroidSDKManager* m = Current().get();
  return HostBridge::isBound() && (!m || m->useSDK);
}

void AndroidSDKManager::SLog(const std::string& message) {
  if (HostBound()) HostBridge::CallStatic(CallMethod, "SLog", {message});
}

void AndroidSDKManager::CallSDK(int id) { CallSDK(SDKMsgInfo(id, std::nullopt)); }

void AndroidSDKManager::CallSDK(const SDKMsgInfo& info) {
  if (!HostBound()) return;
  if (info.data) HostBridge::CallStatic(CallMethod, SendSDKMessage, {info.id, ToJson(*info.data).dump()});
  else HostBridge::CallStatic(CallMethod, SendSDKMessage, {info.id});
}

void AndroidSDKManager::ShowDialog(const std::string& title, const std::string& message, const std::string& yes,
                                   const std::string& no) {
  if (!HostBound()) return;
  try {
    HostBridge::CallStatic(PopupManager, "ShowDialogPopup", {title, message, yes, no});
  } catch (const std::exception&) {
    // The dialog is the host's own; a failure there is not the game's to report.
  }
}

// ---------------------------------------------------------------- rewarded videos

void AndroidSDKManager::ShowVideo(bool autoAddCoin, engine::Button* btnVideo, const std::string& adjustEventName,
                                  int coinCount) {
  SLog("ShowVideo1");
  if (!adjustEventName.empty()) KestleEventManager::Instance().KestleWatchVideo(adjustEventName);
  // The button is held through a Ref because the coroutine outlives this call and the button may
  // be destroyed during the wait.
  StartCoroutine(VideoSequence(autoAddCoin, engine::Ref<engine::Button>(btnVideo), coinCount));
}

// Without a video ready nothing is shown or paid. For callers that pass autoAddCoin false the work
// ends once the request is sent.
engine::Routine AndroidSDKManager::VideoSequence(bool autoAddCoin, engine::Ref<engine::Button> btnVideo, int coinCount) {
  if (!HasVideo()) co_return;
  const engine::DateTime asked = engine::Clock::Now();
  SLog("ShowVideo");
  CallHost("ShowVideo", {});
  if (!autoAddCoin) co_return;
  // Game time stands still while the video covers the game: this wait ends once the player
  // is back.
  co_await Yielders::GetWaitForSeconds(1);
  // The game-time wait is only 1 s, so the wall clock decides: back after 8 s pays nothing, after
  // 12 s the coins are paid.
  if (engine::Clock::Now().SecondsSince(asked) < 10) co_return;
  // Also holds GenerateFreeCoin back for the next 15 s of game time.
  lastVideoShowTime = engine::Time::time;
  const int n = coinCount == -1 ? CoinAward::WatchVideo : coinCount;
  ShowRewards({{VideoRewardType::Coin, n}});
  if (GameDataManager* record = Record("ShowVideo")) record->SetCoinCount(Plus(record->CoinCount(), n));
  if (engine::Button* b = btnVideo.get()) {
    b->SetInteractable(false);
    b->gameObject->SetActive(false);
  }
}

// Starts the animation and adds no coins itself. lastVideoShowTime begins at -120, so the first
// call passes even at time 0: 0 + 120 is not below 15.
void AndroidSDKManager::GenerateFreeCoin() {
  if (engine::Time::time - lastVideoShowTime < 15) return;
  lastVideoShowTime = engine::Time::time;
  auto t = ResMgr::GetInstance()->LoadAssetSync<engine::Template>(Configure::AnimFreeCoin);
  if (t) engine::Instantiate(t);
}

void AndroidSDKManager::AddCoinAfter() {
  if (GameDataManager* record = Record("AddCoinAfter")) record->SetCoinCount(Plus(record->CoinCount(), 30));
}

// ---------------------------------------------------------------- messages and the quit dialog

void AndroidSDKManager::OnSDKMessage(const std::string& jsonString) {
  SLog("OnSDKMessage");
  if (TooLong("OnSDKMessage", jsonString)) return;
  Log::Info("jsonString:" + jsonString);
  std::string why;
  std::optional<SDKData> data = ParseSDKData(jsonString, why);
  if (!data) {
    Log::Warning("OnSDKMessage: " + why + "; ignored");
    return;
  }
  SLog("OnSDKMessage=>ID:" + std::to_string(data->ID));
  // Both leaderboard answers carry their entries in stringValue2 and are used only for the
  // "high_level" board; others are dropped without a warning.
  const bool highLevel = data->stringValue && *data->stringValue == "high_level";
  switch (data->ID) {
    case SDKID::loadGoogleleaderboard:
    case SDKID::loadPlayerLeaderboard: {
      if (!highLevel) return;
      GameDataManager* record = Record("OnSDKMessage");
      if (!record) return;
      const std::string entries = data->stringValue2.value_or("");
      if (data->ID == SDKID::loadGoogleleaderboard) {
        SLog(entries);
        auto list = ParseRankList(entries, why);
        if (!list) {
          Log::Warning("OnSDKMessage: leaderboard " + why + "; ignored");
          return;
        }
        // Replaced only after the text has been read, so a malformed answer leaves the old list
        // standing.
        record->RankDataList = std::move(*list);
      } else {
        auto item = ParseRankItem(entries, why);
        if (!item) {
          Log::Warning("OnSDKMessage: player entry " + why + "; ignored");
          return;
        }
        record->PlayerRankData = std::move(*item);
      }
      if (screens.RefreshRank) screens.RefreshRank();
      engine::Messenger::Broadcast(MessageEvents::UI_Refresh);
      return;
    }
    // Sends an analytics event only; the product itself is granted by BuySuccess.
    case SDKID::purchaseVerifySuccess:
      if (!data->stringValue) {
        Log::Warning("OnSDKMessage: a verified purchase without its product id; ignored");
        return;
      }
      KestleEventManager::Instance().KesPurchaseVerifySuccess(*data->stringValue);
      return;
    default: Log::Warning("OnSDKMessage: unknown ID " + std::to_string(data->ID) + "; ignored");
  }
}

void AndroidSDKManager::OnDialogPopUpCallBack(const std::string& buttonIndex) {
  int16_t button = 0;
  const char* b = buttonIndex.data();
  const char* e = b + buttonIndex.size();
  // The whole text must be one int16_t: "1" reads, while "1x" stops early, " 1" does not start
  // with a digit and "70000" is out of range.
  auto r = std::from_chars(b, e, button);
  if (buttonIndex.empty() || r.ec != std::errc() || r.ptr != e) {
    Log::Warning("OnDialogPopUpCallBack: \"" + buttonIndex.substr(0, 64) + "\" is not a button number; ignored");
    return;
  }
  // 1 stays in the game and 0 quits; a number such as 2 is accepted and does nothing.
  if (button == 1) {
    if (screens.ClearQuitDialogFlag) screens.ClearQuitDialogFlag();
    HideNative();
  } else if (button == 0) {
    engine::Application::Quit();
  }
}

}  // namespace game
