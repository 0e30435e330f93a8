// The calls the game makes to the host app: their names and arguments, the ads gate, the
// banner's throttle, and what happens away from the device.
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "tests/platform/BridgeFixture.h"

using namespace game;
using bridgetest::BridgeFixture;
using Lines = std::vector<std::string>;

namespace {
struct BridgeCalls : BridgeFixture {
  // Makes six advert calls in a fixed order, so that a test can compare the exact list that gets
  // through. The last one is the ShowNative overload with explicit numbers, which still reaches
  // the host after adverts are removed.
  void AllAdverts() {
    sdk->ShowInterstitial(SDKAgent::PAGE_PAUSE);
    sdk->ShowNative();
    sdk->HideNative();
    sdk->ShowBanner();
    sdk->HideBanner();
    sdk->ShowNative(300, 200, 10, 20);
  }
};
}  // namespace

TEST_F(BridgeCalls, EachCallReachesTheHostByNameWithItsArguments) {
  // ShowNative() without arguments works its numbers out from the screen, so the size is pinned
  // first. A width of 1080 gives 960, 960, 60, -91, while the next test's 720 gives 640, 640, 40,
  // -60.
  engine::Screen::width = 1080;
  engine::Screen::height = 1920;
  sdk->ShowNative();
  sdk->BuyProp("prop_five_move");
  sdk->Use("prop_hammer");
  sdk->AnalyticsLevelStart(3);
  sdk->AnalyticsLevelFinish(3);
  sdk->AnalyticsLevelFailed(4);
  sdk->OnBackPressed();
  sdk->SetHomeInterstitialFalse();
  AndroidSDKManager::SLog("hello");
  AndroidSDKManager::CallSDK(SDKID::showMarket);
  SDKData score;
  // The ID is given twice, as the message's own and inside the data, and both reach the host: 41
  // as the first argument and 41 again in the JSON.
  score.ID = SDKID::submitHightLevelScore;
  score.intValue = 12;
  AndroidSDKManager::CallSDK(SDKMsgInfo(SDKID::submitHightLevelScore, score));
  AndroidSDKManager::ShowDialog("Quit", "Leave the game?", "Yes", "No");
  EXPECT_EQ(Calls(), (Lines{
                         "ShowNative(960, 960, 60, -91)",
                         "BuyProp(\"prop_five_move\")",
                         "Use(\"prop_hammer\")",
                         "AnalyticsLevelStart(3)",
                         "AnalyticsLevelFinish(3)",
                         "AnalyticsLevelFailed(4)",
                         "onBackPressed()",
                         "SetHomeInterstitialFalse()",
                         "CallMethod.SLog(\"hello\")",
                         "CallMethod.SendSDKMessage(37)",
                         "CallMethod.SendSDKMessage(41, \"{\"ID\":41,\"intValue\":12,\"stringValue\":null,\"stringValue2\":null}\")",
                         "PopupManager.ShowDialogPopup(\"Quit\", \"Leave the game?\", \"Yes\", \"No\")",
                     }));
  // The size is static and would carry over into later tests. EXPECT_EQ does not return on
  // failure, so these lines run even when the lists differ.
  engine::Screen::width = 720;
  engine::Screen::height = 1280;
}

TEST_F(BridgeCalls, RemovedAdvertsSilenceOnlyTheGatedCalls) {
  engine::Screen::width = 720;
  engine::Screen::height = 1280;
  AllAdverts();
  EXPECT_EQ(Calls(), (Lines{"ShowInterstitial(\"pause\")", "ShowNative(640, 640, 40, -60)", "HideNative()", "ShowBanner()",
                            "HideBanner()", "ShowNative(300, 200, 10, 20)"}));
  host->Clear();
  record->SetRemoveAds(true);
  // Clears the stamp left by the first round, so that the missing ShowBanner is down to the
  // removed adverts and not to the 120 second limit.
  sdk->bannerShowTime = 0;
  AllAdverts();
  // A native advert shown before a purchase must still be taken down after it.
  EXPECT_EQ(Calls(), (Lines{"HideNative()", "HideBanner()", "ShowNative(300, 200, 10, 20)"}));
}

TEST_F(BridgeCalls, TheBannerIsAskedForAtMostOnceIn120SecondsOfGameTime) {
  // The host is not cleared between calls, so this returns a running total: an unchanged number
  // means the banner was held back.
  auto bannersAt = [&](float t) {
    engine::Time::time = t;
    sdk->ShowBanner();
    return host->Count("ShowBanner");
  };
  // The limit counts from the last banner that got through. The one at 125 is the second, and 200
  // is only 75 seconds after it.
  EXPECT_EQ(bannersAt(0), 1);
  EXPECT_EQ(bannersAt(60), 1);
  EXPECT_EQ(bannersAt(119.9f), 1);
  EXPECT_EQ(bannersAt(125), 2);
  EXPECT_EQ(bannersAt(200), 2);
}

TEST_F(BridgeCalls, AwayFromTheDeviceEveryCallIsSkippedVideosAreThereAndPurchasesGrantAtOnce) {
  // The order matters: nothing in the loop turns useSDK back on, so the round without a host has
  // to come first.
  for (bool switchedOff : {false, true}) {
    SCOPED_TRACE(switchedOff ? "useSDK off" : "no host");
    if (switchedOff) sdk->useSDK = false;
    else engine::HostBridge::Unbind();
    const int coins = record->CoinCount();
    sdk->bannerShowTime = 0;
    AllAdverts();
    EXPECT_TRUE(sdk->HasVideo());
    sdk->Buy(SKUID::coin0099);
    // No BuySuccess is sent here, so the 1000 coins come from Buy itself.
    EXPECT_EQ(record->CoinCount(), coins + 1000);
    // The second round needs a bound host, or it would not show that useSDK alone stops the calls.
    engine::HostBridge::Bind(host);
  }
  EXPECT_TRUE(Calls().empty());
}

TEST_F(BridgeCalls, OnTheDeviceTheHostSaysWhetherAVideoIsThere) {
  EXPECT_FALSE(sdk->HasVideo());
  host->SetAnswer("HasVideo", true);
  EXPECT_TRUE(sdk->HasVideo());
  EXPECT_EQ(host->Count("HasVideo"), 2);
}

TEST_F(BridgeCalls, OneBridgeForTheRunASecondDestroysItselfAndCallbacksFindTheFirst) {
  engine::GameObject* other = engine::GameObject::Create("AndroidSDKManager");
  other->AddComponent<AndroidSDKManager>();
  engine::Engine::Step();
  EXPECT_EQ(AndroidSDKManager::Instance(), sdk);
  EXPECT_TRUE(sdk->gameObject->dontDestroyOnLoad());
  const int coins = record->CoinCount();
  EXPECT_TRUE(engine::HostBridge::SendCallback("AndroidSDKManager", "AddCoinAfter", ""));
  // Callbacks are addressed by object name, and both objects had the same one. A gain of 30, not
  // 60, shows that one bridge answered.
  EXPECT_EQ(record->CoinCount(), coins + 30);
}

TEST_F(BridgeCalls, TheRecordsGiftQuotaLogGoesToTheHostsLog) {
  record->CanShowVideo(VideoADPosition::Gift);
  // The next line dereferences the last SLog call, so the test must stop here if there is none.
  ASSERT_EQ(host->Count("SLog"), 1);
  EXPECT_EQ(host->Last("SLog")->args[0].text(), "视频广告位 礼盒 当天播放次数：0/10");
}
