#pragma once
// The only gateway to the host app (adverts, purchases, rewarded videos, the leaderboard, the
// rating page, level analytics, its quit dialog). Calls go through the engine's host bridge by
// method name; every caller may call them unconditionally.
//
// With no host bound, or with useSDK off, the game runs away from the device (the desktop):
// every call is skipped, a rewarded video counts as available and a purchase is granted at
// once. The host answers through callbacks by name on this component's object
// ("AndroidSDKManager"): BuySuccess, AddCoinAfter, GenerateFreeCoin, OnSDKMessage and
// OnDialogPopUpCallBack. Their text is read strictly; what does not read is logged and
// changes nothing.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/HostBridge.h"
#include "platform/SDKData.h"

namespace engine {
class Button;
}

namespace game {

class AndroidSDKManager : public engine::Component {
 public:
  // The host app's classes: the activity's static helper class and its dialog class.
  static constexpr const char* CallMethod = "CallMethod";
  static constexpr const char* PopupManager = "PopupManager";
  // The helper class's message method: (id) or (id, JSON of the record).
  static constexpr const char* SendSDKMessage = "SendSDKMessage";

  bool useSDK = true;
  float bannerShowTime = 0;        // game time before which the banner is not asked for again
  float lastVideoShowTime = -120;  // game time of the last paid coin video or free-coin animation
  float videoShowInterval = 120;   // not read

  // What the bridge asks of the screens above it, set when the screens' components register;
  // unset (nothing to show or clear) in programs without them.
  struct Screens {
    // Opens the reward panel on the list; false when it cannot open (already open, no canvas).
    std::function<bool(const RewardList&)> ShowRewardList;
    // Redraws the leaderboard panel when it is open.
    std::function<void()> RefreshRank;
    // Clears the start screen's quit-dialog flag when the start screen is there.
    std::function<void()> ClearQuitDialogFlag;
  };
  static inline Screens screens;

  // The first bridge; one is made (kept across scenes) when none exists yet.
  static AndroidSDKManager* Instance();

  void Deserialize(const engine::Json& j) override;
  void Awake() override;

  // True on the device: a host is bound and useSDK holds.
  bool OnDevice() const;

  // --- adverts ("ads gate": skipped once the player has removed adverts) ---
  void ShowInterstitial(const std::string& page);  // ads gate
  void SetHomeInterstitialFalse();
  void ShowNative();  // ads gate; a square half the screen's height, centred
  void ShowNative(int width, int height, int x, int y);
  void HideNative();  // never gated: a native advert shown before a purchase must still go
  void ShowBanner();  // ads gate; at most once per 120 s of game time
  void HideBanner();
  bool HasVideo();  // true away from the device

  // --- purchases, props, analytics ---
  // Starts a purchase of a product the store table knows; away from the device it is granted
  // at once.
  void Buy(const std::string& itemId);
  void BuyProp(const std::string& propName);
  void Use(const std::string& name);
  void AnalyticsLevelStart(int lv);
  void AnalyticsLevelFinish(int lv);
  void AnalyticsLevelFailed(int lv);
  void OnBackPressed();

  // --- the host's helper classes ---
  // A host is bound and the bridge (when there is one) has useSDK on.
  static bool HostBound();
  static void SLog(const std::string& message);
  static void CallSDK(int id);
  static void CallSDK(const SDKMsgInfo& info);
  static void ShowDialog(const std::string& title, const std::string& message, const std::string& yes,
                         const std::string& no);

  // A rewarded video. With autoAddCoin the coins (coinCount, or 30 for -1) are paid only when
  // the player is back at least 10 s of wall-clock time after the video was asked for; the
  // other placements grant their reward themselves when they ask.
  void ShowVideo(bool autoAddCoin, engine::Button* btnVideo, const std::string& adjustEventName, int coinCount);

  // --- callbacks from the host ---
  void OnSDKMessage(const std::string& jsonString);
  // Grants a bought product once per purchase the game started.
  void BuySuccess(const std::string& id);
  void GenerateFreeCoin();
  void AddCoinAfter();
  void OnDialogPopUpCallBack(const std::string& buttonIndex);

  // Purchases started and not yet granted, per product id (kept in the preference store, so
  // that a purchase the host confirms after a restart is still granted).
  static int PendingPurchases(const std::string& id);

 private:
  engine::Routine VideoSequence(bool autoAddCoin, engine::Ref<engine::Button> btnVideo, int coinCount);
  void CallHost(const std::string& method, const engine::HostArgs& args);
  bool AdsRemoved() const;
};

}  // namespace game
