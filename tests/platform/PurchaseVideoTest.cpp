// What a purchase grants, once per purchase, and what a rewarded video pays.
#include <gtest/gtest.h>

#include "core/InitScript.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "tests/platform/BridgeFixture.h"

using namespace game;
using bridgetest::BridgeFixture;

namespace {
struct Purchase : BridgeFixture {
  // Plays a whole purchase: Buy leaves it waiting, and the host's BuySuccess then grants it.
  // Either half alone changes no holdings on the device.
  void Bought(const std::string& id) {
    sdk->Buy(id);
    EXPECT_TRUE(engine::HostBridge::SendCallback("AndroidSDKManager", "BuySuccess", id));
  }
};

// A copy of the counts at one moment, needed because the record itself changes in place.
struct Holdings {
  int coins, rainbow, hammer, bomb, same;
  static Holdings Of(const RecordManager& r) {
    // The values must follow the order of the fields above. They are all ints, so a swapped pair
    // would still compile.
    return {r.CoinCount(), r.GameBeforeItemRainbow(), r.SingleBoosterCount(), r.BombBoosterCount(), r.SameBoosterCount()};
  }
};

struct EveryProduct : Purchase, ::testing::WithParamInterface<const char*> {};
}  // namespace

TEST_P(EveryProduct, GrantsItsRowOnceRemovesAdvertsAndCountsOnePurchase) {
  const std::string id = GetParam();
  const SKUConfigData* row = StaticConfigManager::Instance().GetSKUConfigData(id);
  // The row is dereferenced for the expected amounts, so a missing one has to end the test here.
  ASSERT_NE(row, nullptr) << id << " has no row in the shipped store table";
  const Holdings before = Holdings::Of(*record);
  const float paid = record->TotalPayMoney();

  sdk->Buy(id);
  EXPECT_EQ(host->Count("Pay"), 1);
  EXPECT_EQ(record->CoinCount(), before.coins) << "nothing before the host confirms";
  EXPECT_TRUE(engine::HostBridge::SendCallback("AndroidSDKManager", "BuySuccess", id));

  const Holdings after = Holdings::Of(*record);
  // The expected gains are read from the table row, so a changed amount in the store table needs
  // no change here.
  EXPECT_EQ(after.coins, before.coins + row->coinAmount);
  EXPECT_EQ(after.rainbow, before.rainbow + row->beforeRainbow);
  EXPECT_EQ(after.hammer, before.hammer + row->hammerAmount);
  EXPECT_EQ(after.bomb, before.bomb + row->bomb);
  EXPECT_EQ(after.same, before.same + row->same);
  EXPECT_FLOAT_EQ(record->TotalPayMoney(), paid + row->usd);
  EXPECT_TRUE(record->RemoveAds());
  EXPECT_EQ(host->Count("SetHomeInterstitialFalse"), 1);
  EXPECT_EQ(InitScript::GetTotalPayTimes(), 1);

  RewardList expected;
  // Builds the list the panel should get. The comparison below is by position, so the order coins,
  // rainbow, hammer, bomb, same is part of the check; amounts of zero are left out. The rainbow
  // amount goes in under the BeforeSame type.
  for (auto [amount, type] : {std::pair{row->coinAmount, VideoRewardType::Coin}, {row->beforeRainbow, VideoRewardType::BeforeSame},
                              {row->hammerAmount, VideoRewardType::Hammer}, {row->bomb, VideoRewardType::Bomb},
                              {row->same, VideoRewardType::Same}})
    if (amount > 0) expected.emplace_back(type, amount);
  // Tested against 0 and not for being positive, because -1 means infinite lives for good and must
  // be shown too.
  if (row->infiniteLifeTime != 0) expected.emplace_back(VideoRewardType::InfiniteLife, row->infiniteLifeTime);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], expected);

  // The host repeats its answer: the purchase was granted already.
  EXPECT_TRUE(engine::HostBridge::SendCallback("AndroidSDKManager", "BuySuccess", id));
  // The first answer used up the waiting purchase, so the repeat is taken but only logged: coins,
  // purchase count and panel stay as they were.
  EXPECT_EQ(record->CoinCount(), after.coins);
  EXPECT_EQ(InitScript::GetTotalPayTimes(), 1);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_TRUE(engine::Log::Contains("no purchase of \"" + id + "\" is waiting"));
}

// Makes one test for each id in kSKUIDs, so a product added there is covered without further work
// here.
INSTANTIATE_TEST_SUITE_P(ShippedTable, EveryProduct, ::testing::ValuesIn(kSKUIDs));

TEST_F(Purchase, InfiniteLivesForHoursOrForGood) {
  Bought(SKUID::pack0799);  // 6 hours
  EXPECT_TRUE(InitScript::IsInfiniteLife());
  // The end time can be compared exactly because the fixture freezes the clock: 6 * 3600 = 21600
  // seconds after kNow.
  EXPECT_EQ(InitScript::GetInfiniteLifeTime(), bridgetest::kNow.AddSeconds(6 * 3600));
  EXPECT_EQ(InitScript::GetNoLifeLimit(), 0);
  // Bought second, so that the limit flag is seen at 0 after the timed pack and at 1 only after
  // this one.
  Bought(SKUID::pack8999);  // for good
  EXPECT_EQ(InitScript::GetNoLifeLimit(), 1);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].back(), std::pair(VideoRewardType::InfiniteLife, -1));
}

TEST_F(Purchase, AnUnknownProductOrAnAnswerWithoutAPurchaseChangesNothing) {
  const Holdings before = Holdings::Of(*record);
  // The last id is a real one with a space added: ids have to match exactly and are not trimmed.
  for (const std::string& id : std::vector<std::string>{"q5_vmel047230619.coins1.0001", "", std::string(SKUID::coin0099) + " "}) {
    sdk->Buy(id);
    engine::HostBridge::SendCallback("AndroidSDKManager", "BuySuccess", id);
  }
  // A real product the game never started a purchase of.
  engine::HostBridge::SendCallback("AndroidSDKManager", "BuySuccess", SKUID::coin9999);
  // Even the Buy calls above never reached the host, so unknown ids are turned away before any
  // payment starts.
  EXPECT_EQ(host->Count("Pay"), 0);
  EXPECT_EQ(record->CoinCount(), before.coins);
  EXPECT_FALSE(record->RemoveAds());
  EXPECT_EQ(record->TotalPayMoney(), 0);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(InitScript::GetTotalPayTimes(), 0);
}

TEST_F(Purchase, APurchaseStartedBeforeARestartIsStillGrantedOnce) {
  // Buying the same product twice shows that waiting purchases are counted, not just flagged.
  sdk->Buy(SKUID::coin0499);
  sdk->Buy(SKUID::coin0499);
  engine::PlayerPrefs::Reload();  // the preference store as the next run reads it
  EXPECT_EQ(AndroidSDKManager::PendingPurchases(SKUID::coin0499), 2);
  const int coins = record->CoinCount();
  // Three answers for two purchases: the first two pay 5500 each, 11000 in all, and the third
  // finds nothing waiting.
  for (int i = 0; i < 3; ++i) engine::HostBridge::SendCallback("AndroidSDKManager", "BuySuccess", SKUID::coin0499);
  EXPECT_EQ(record->CoinCount(), coins + 2 * 5500);
  EXPECT_EQ(AndroidSDKManager::PendingPurchases(SKUID::coin0499), 0);
}

TEST_F(Purchase, WithoutTheRewardPanelTheGrantStillHappens) {
  // An empty hook stands for a panel that is not there. The grant must not depend on it.
  AndroidSDKManager::screens.ShowRewardList = nullptr;
  const int coins = record->CoinCount();
  Bought(SKUID::coin0999);
  EXPECT_EQ(record->CoinCount(), coins + 12000);
  EXPECT_TRUE(record->RemoveAds());
}

TEST_F(Purchase, EveryPurchaseSendsItsEventAndTheNextPurchaseCount) {
  Bought(SKUID::coin0099);
  Bought(SKUID::adsremove);
  // The product's own event goes first, then money_pay, then the same name with the running
  // purchase count, 1 and then 2.
  EXPECT_EQ(EventsSent(), (std::vector<std::string>{"n_buy0099_buy", "money_pay", "money_pay_1", "n_buynoad_buy",
                                                    "money_pay", "money_pay_2"}));
}

// ---------------------------------------------------------------- rewarded videos

namespace {
struct Video : BridgeFixture {
  engine::Button* button = nullptr;
  void SetUp() override {
    BridgeFixture::SetUp();
    // The recording host answers false unless told otherwise, and ShowVideo asks for nothing when
    // no video is there.
    host->SetAnswer("HasVideo", true);
    button = engine::GameObject::Create("BtnVideo")->AddComponent<engine::Button>();
  }
  // The player watches for `seconds` of wall-clock time while the game stands still, then
  // the game runs on for two seconds.
  void Watch(double seconds) {
    // The wall clock has to move before the game runs on, since the watched time decides the
    // payout. The two seconds of game time afterwards do not count towards it: 9 seconds watched
    // still pays nothing.
    engine::Clock::Advance(seconds);
    engine::Engine::Advance(2);
  }
};
}  // namespace

TEST_F(Video, ACoinVideoPaysOnlyWhenThePlayerIsBackTenSecondsLater) {
  struct Case {
    int coinCount;
    double watched;
    int paid;
  };
  // The limit is inclusive: 10 seconds pays and 9 does not. A coinCount of -1 stands for the
  // default reward of 30 coins.
  for (const Case c : {Case{100, 12, 100}, Case{100, 8, 0}, Case{-1, 10, 30}, Case{-1, 9, 0}}) {
    SCOPED_TRACE(std::to_string(c.coinCount) + " after " + std::to_string(c.watched) + " s");
    // A paid video leaves the button hidden and disabled, so both are restored before the next
    // case.
    button->gameObject->SetActive(true);
    button->SetInteractable(true);
    shown.clear();
    const int coins = record->CoinCount();
    sdk->ShowVideo(true, button, "", c.coinCount);
    Watch(c.watched);
    EXPECT_EQ(record->CoinCount(), coins + c.paid);
    EXPECT_EQ(shown.size(), c.paid ? 1u : 0u);
    if (c.paid) {
      EXPECT_EQ(shown[0], (RewardList{{VideoRewardType::Coin, c.paid}}));
    }
    // Without a payout the button stays visible and usable, so the player can try again.
    EXPECT_EQ(button->interactable(), !c.paid);
    EXPECT_EQ(button->gameObject->activeSelf(), !c.paid);
  }
  EXPECT_EQ(host->Count("ShowVideo"), 4);
}

TEST_F(Video, APlacementThatGrantsItselfGetsNoCoinsAndNoVideoMeansNoCall) {
  const int coins = record->CoinCount();
  // With false as the first argument no coins are paid, although 20 seconds is well past the
  // limit. The event name still marks the win video as watched.
  sdk->ShowVideo(false, button, AdjustEventName::n_video_goon_freecoin, -1);
  Watch(20);
  EXPECT_EQ(record->CoinCount(), coins);
  EXPECT_EQ(host->Count("ShowVideo"), 1);
  EXPECT_EQ(InitScript::IsWatchedVideo(InitScript::VIDEO_WIN), 1);

  // From here the host has no video: the ShowVideo count stays at 1 and no coins come in.
  host->SetAnswer("HasVideo", false);
  sdk->ShowVideo(true, button, "", 100);
  Watch(20);
  EXPECT_EQ(host->Count("ShowVideo"), 1);
  EXPECT_EQ(record->CoinCount(), coins);
  EXPECT_EQ(host->Lines().front(), "CallMethod.SLog(\"ShowVideo1\")");
}

TEST_F(Video, TheTopBarsQuotaAllowsFivePlaysADaySixtySecondsApart) {
  // The caller counts the play in the record's quota before it asks for the video.
  int played = 0;
  // Seven tries give five plays. The first plays, the second comes about 30 seconds later and is
  // refused, the third to sixth play, and the seventh is refused by the daily limit.
  for (int i = 0; i < 7; ++i) {
    if (record->ShowVideo(VideoADPosition::RightTopBar)) {
      ++played;
      sdk->ShowVideo(true, button, AdjustEventName::n_video_freecoins, 100);
    }
    Watch(i == 0 ? 30 : 61);  // the second try comes too soon
  }
  EXPECT_EQ(played, 5);
  EXPECT_EQ(host->Count("ShowVideo"), 5);
  EXPECT_EQ(InitScript::IsWatchedVideo(InitScript::VIDEO_FREECOIN), 1);
}

TEST_F(Video, TheFreeCoinAnimationShowsAtMostOnceIn15Seconds) {
  auto animations = [] { return static_cast<int>(engine::GameObject::FindObjectsOfType<engine::SpriteRenderer>().size()); };
  engine::Engine::Advance(1);
  sdk->GenerateFreeCoin();
  EXPECT_EQ(animations(), 1);
  engine::Engine::Advance(10);
  // If the first animation were still there, the zero after the next call would prove nothing, so
  // the test stops here in that case.
  ASSERT_EQ(animations(), 0) << "the animation has gone by now";
  sdk->GenerateFreeCoin();
  EXPECT_EQ(animations(), 0);
  // The limit runs from the last animation shown: the refused try came about 10 seconds after it,
  // this one about 16.
  engine::Engine::Advance(6);
  sdk->GenerateFreeCoin();
  EXPECT_EQ(animations(), 1);
  EXPECT_FLOAT_EQ(sdk->lastVideoShowTime, engine::Time::time);
}
