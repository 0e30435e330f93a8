// Lives and the store: the lives bar's timer and the lives it gives back on the wall clock,
// the buy-life popup, the store's product cells from the store table and a purchase, and the
// discount offers.
#include <gtest/gtest.h>

#include "core/Configure.h"
#include "tests/ui/MenuFixture.h"
#include "ui/LevelMap.h"
#include "ui/Lives.h"
#include "ui/UIStore.h"
#include "ui/UIVideoReward.h"

namespace menutest {
namespace {

using game::UIBarLife;
using game::UIType;

// The path of the life bar with its closing slash, to which the tests add a child's name. One side
// must be made a std::string first, as two plain character pointers cannot be added.
const char* kLife = "MapScreen/TopBar/Life/";

TEST(LivesBar, TimerTexts) {
  // Minutes and seconds, each with two digits: 1500 s is 25 times 60. A time already past reads as
  // zero and not as a negative number.
  EXPECT_EQ(UIBarLife::NextLifeText(10), "00:10");
  EXPECT_EQ(UIBarLife::NextLifeText(1500), "25:00");
  EXPECT_EQ(UIBarLife::NextLifeText(-3), "00:00");
  EXPECT_EQ(UIBarLife::InfiniteTimerText(2 * 3600 + 5 * 60 + 9), "02:05:09");
  // From a day upwards the text changes form and drops the seconds: 90200 s is 1 day, 1 hour, 3
  // minutes and 20 s, and the 20 does not appear.
  EXPECT_EQ(UIBarLife::InfiniteTimerText(25 * 3600 + 3 * 60 + 20), "1d 1h 3");
  EXPECT_EQ(UIBarLife::InfiniteTimerText(-10), "00:00:00");
}

class Lives : public MenuTest {
 protected:
  // `lives` lives, the last one lost `ago` seconds before now, seen on the map.
  void Set(int lives, int ago) {
    // The record is written first and the scene entered last, so the new bar already draws these
    // values in its first frame. The stamp is kept as text, hence ToString.
    Record().SetLifeAmount(lives);
    Record().SetLastLifeDownTime(engine::Clock::Now().AddSeconds(-ago).ToString());
    Enter("LevelSelect");
  }
  std::string Timer() { return TextAt(std::string(kLife) + "TextTimer"); }
  std::string Count() { return TextAt(std::string(kLife) + "TextLife"); }
};

TEST_F(Lives, ALifeComesBackEvery1800SecondsOfWallClock) {
  Boot();
  // Lost 1790 s ago, so 10 s of the 1800 are left.
  Set(4, 1800 - 10);
  EXPECT_EQ(Timer(), "00:10");
  EXPECT_EQ(Count(), "4");
  // One second more than was left. The life is given in a frame, not by the clock, so frames have
  // to follow before anything changes.
  engine::Clock::Advance(11);
  engine::Engine::Step();
  engine::Engine::Step();
  EXPECT_EQ(Record().LifeAmount(), 5);
  EXPECT_EQ(Count(), "5");
  // Five is the full number, and with nothing to wait for the bar shows a word in place of a time.
  EXPECT_EQ(Timer(), "FULL");
}

TEST_F(Lives, AfterALongAbsenceEachFrameGivesALifeUntilTheStampCatchesUp) {
  Boot();
  // Written directly and not through Set, whose Enter runs two frames and would use up the lives
  // that the loop wants to count one by one.
  Record().SetLifeAmount(2);
  Record().SetLastLifeDownTime(engine::Clock::Now().AddSeconds(-65 * 60).ToString());
  // 65 minutes are 3900 s. The first frame takes 1800 and leaves 2100, the second leaves 300, and
  // the third finds too little for another life. The timer then shows 1800 - 300 = 1500 s, or
  // 25:00.
  for (int lives : {3, 4, 4}) {
    engine::Engine::Step();
    EXPECT_EQ(Record().LifeAmount(), lives) << "one life a frame while the stamp is 1800 s behind";
  }
  EXPECT_EQ(Timer(), "25:00");
}

TEST_F(Lives, AStampThatDoesNotReadStartsTheWaitOnceAndLivesStillComeBack) {
  Boot();
  Record().SetLifeAmount(3);
  // Text that cannot be read as a date, so there is no past moment to count from.
  Record().SetLastLifeDownTime(std::string("the day before yesterday"));
  Enter("LevelSelect");
  // Many frames pass here while the frozen wall clock stands still. A warning written in each
  // frame would show up in the count, and the timer must still have its full 30 minutes.
  engine::Engine::Advance(1);
  int warnings = 0;
  for (auto& l : engine::Log::Lines()) warnings += l.text.find("lastLifeDownTime") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(Timer(), "30:00");
  // One second past a full wait, counted from the moment the stamp was replaced.
  engine::Clock::Advance(1801);
  engine::Engine::Step();
  EXPECT_EQ(Record().LifeAmount(), 4);
}

TEST_F(Lives, InfiniteLivesShowTheirSignAndTimeAndTheNumberComesBackAfter) {
  Boot();
  game::InitScript::SetInfiniteLifeTime(2);
  Enter("LevelSelect");
  EXPECT_TRUE(Shown(std::string(kLife) + "ImageInfinite"));
  EXPECT_FALSE(Shown(std::string(kLife) + "TextLife"));
  EXPECT_EQ(Timer(), "02:00:00");
  // One second past the two hours bought.
  engine::Clock::Advance(2 * 3600 + 1);
  engine::Engine::Step();
  EXPECT_FALSE(Shown(std::string(kLife) + "ImageInfinite")) << "bought hours that run out give the number back";
  EXPECT_TRUE(Shown(std::string(kLife) + "TextLife"));
  // Lives for good: the timer's sign instead of any text.
  game::InitScript::SetNoLifeLimit();
  engine::Engine::Step();
  EXPECT_TRUE(Shown(std::string(kLife) + "ImageInfiniteTimer"));
  EXPECT_FALSE(Shown(std::string(kLife) + "TextTimer"));
}

TEST_F(Lives, TheBuyLifePopupSellsALifeForNineHundredOrLeadsToTheStore) {
  Boot();
  const char* popup = "CanvasUI2/PanelBuyLife/Content/";
  // With full lives there is nothing to sell, so the buy button turns into a plain OK.
  Record().SetLifeAmount(5);
  ASSERT_TRUE(Press(std::string(kLife) + "Button"));
  EXPECT_EQ(TextAt(std::string(popup) + "ButtonBuy/Text"), "OK");
  EXPECT_FALSE(Shown(std::string(popup) + "ButtonAD")) << "no video with every life there";
  ASSERT_TRUE(Press(std::string(popup) + "ButtonBuy"));
  EXPECT_FALSE(Panel(UIType::BuyLife));
  EXPECT_TRUE(Panel(UIType::Store)) << "OK leads to the store too";
  // The map tab closes the store again before the second half of the test.
  Press("MapScreen/BottomBar/Tab1");
  Record().SetLifeAmount(2);
  // Exactly the price: it must be enough, and it leaves 0.
  Record().SetCoinCount(900);
  ASSERT_TRUE(Press(std::string(kLife) + "Button"));
  EXPECT_EQ(TextAt(std::string(popup) + "ButtonBuy/Text"), "Buy 900");
  ASSERT_TRUE(Press(std::string(popup) + "ButtonBuy"));
  EXPECT_EQ(Record().LifeAmount(), 3);
  EXPECT_EQ(Record().CoinCount(), 0);
  EXPECT_FALSE(Panel(UIType::BuyLife));
  // The video gives the life at once.
  ASSERT_TRUE(Press(std::string(kLife) + "Button"));
  ASSERT_TRUE(Press(std::string(popup) + "ButtonAD"));
  // No host is bound in this test, so the life arrives without a real video, taking 3 to 4.
  EXPECT_EQ(Record().LifeAmount(), 4);
  EXPECT_FALSE(Panel(UIType::BuyLife));
}

// ---- the store

class Store : public MenuTest {
 protected:
  // A table of our own: a coin product, a pack for good and one without lives.
  static void Table() {
    // In the last column -1 stands for lives for good, 0 for none and a positive number for hours.
    // The products left out matter too, as one test looks at a cell without a row.
    engine::Resources::OverrideText(
        "Config/SKUTable",
        "SKUID,Name,USD,IsPack,CoinAmount,Hammer,Same,BeforeBomb,BeforeRainbow,InfiniteLifeTime\n"
        "q5_vmel047230619.coins1000.0099,Pouch,0.99,0,1000,0,0,0,0,0\n"
        "q5_vmel047230619.coinspack1.0199,Forever Pack,1.99,1,2000,0,2,0,5,-1\n"
        "q5_vmel047230619.coinspack2.0399,Day Pack,3.99,1,4000,3,0,1,0,0\n"
        "q5_vmel047230619.coinspack3.0799,Hours Pack,7.99,1,9000,0,0,0,0,24\n");
    // Drops the tables already read, so the next access reads the replacement. Table therefore has
    // to run before Boot.
    game::StaticConfigManager::Reset();
  }
  // Takes the middle part of a product's id: the row ending in coins1000.0099 fills "Item
  // coins1000".
  static std::string Cell(const char* id) { return std::string("CanvasUI2/PanelStore/Content/Scroll View/Viewport/Content/Item ") + id; }
};

TEST_F(Store, CellsFillFromTheStoreTableAndAnUnknownProductKeepsItsLook) {
  Table();
  Boot();
  ASSERT_TRUE(Press("MapScreen/BottomBar/Tab0"));
  EXPECT_EQ(TextAt(Cell("coins1000") + "/Container/ButtonBuy/Text"), "$0.99");
  EXPECT_EQ(TextAt(Cell("coins1000") + "/Props/Coins/Text"), "1000");
  const std::string forever = Cell("coinspack1");
  EXPECT_EQ(TextAt(forever + "/TextTitle"), "Forever Pack");
  // The -1 of this pack shows as a sign, and the hours text beside it stays hidden.
  EXPECT_TRUE(Shown(forever + "/Props/Life/ImageInfinite"));
  EXPECT_FALSE(Shown(forever + "/Props/Life/Text"));
  EXPECT_EQ(TextAt(forever + "/Props/Same/Text"), "x2");
  EXPECT_EQ(TextAt(forever + "/Props/BeforeRainbow/Text"), "x5");
  // An amount of 0 in the table hides the prop altogether; it does not show as "x0".
  EXPECT_FALSE(Shown(forever + "/Props/Hammer"));
  EXPECT_FALSE(Shown(forever + "/Props/Bomb"));
  EXPECT_FALSE(Shown(Cell("coinspack2") + "/Props/Life")) << "no lives in it";
  EXPECT_EQ(TextAt(Cell("coinspack2") + "/Props/Hammer/Text"), "x3");
  EXPECT_EQ(TextAt(Cell("coinspack3") + "/Props/Life/Text"), "24h");
  EXPECT_EQ(TextAt(Cell("coins5500") + "/Container/ButtonBuy/Text"), "$") << "not in this table: the cell keeps its look";
}

TEST_F(Store, APurchaseGrantsItsCoinsAndListsThemAwayFromTheDevice) {
  Boot();
  ASSERT_TRUE(Press("MapScreen/BottomBar/Tab0"));
  const int coins = Record().CoinCount();
  // No host is bound, so the purchase completes without a payment dialogue and the grant is there
  // after a moment.
  ASSERT_TRUE(Press(Cell("coins1000") + "/Container/ButtonBuy", 0.1f));
  EXPECT_EQ(Record().CoinCount(), coins + 1000);
  EXPECT_TRUE(Record().RemoveAds()) << "any purchase removes the adverts";
  EXPECT_EQ(TextAt("CanvasUI2/PanelStore/Content/Coin/Text"), std::to_string(coins + 1000));
  auto* list = PanelOf<game::UIVideoReward>(UIType::VideoReward);
  ASSERT_TRUE(list);
  // The whole list is compared, so an extra entry, for instance for the adverts removed above,
  // would fail.
  EXPECT_EQ(list->rewardMap, (game::RewardList{{game::VideoRewardType::Coin, 1000}}));
}

TEST_F(Store, InALevelTheStoreDrawsOverEverythingWithItsTitleHidden) {
  Boot();
  ASSERT_TRUE(PressLevel(1));
  // No settling time, so that the wait below covers the scene change from its start.
  ASSERT_TRUE(Press("CanvasUI2/PanelLevelInfo/Content/ButtonPlay", 0));
  ASSERT_TRUE(WaitForScene("Play", 2));
  engine::GameObject* store = UI().ShowAndGetPanel(UIType::Store);
  ASSERT_TRUE(store);
  Wait(0.1f);
  // The same panel as on the map, but with another drawing order, close button shown and title
  // hidden: the store takes its look from the scene it opens in.
  EXPECT_EQ(store->GetComponent<engine::Canvas>()->sortingOrder, game::SortingOrders::UI_Store_InLevelPlay);
  EXPECT_FALSE(Shown("CanvasUI2/PanelStore/Content/ImageTitle"));
  EXPECT_TRUE(Shown("CanvasUI2/PanelStore/Content/ButtonClose"));
  EXPECT_NEAR(store->GetComponent<engine::Image>()->alpha(), 0.546875f, 1e-5f);
}

TEST_F(Store, AnOfferBuysOnceAndGoesAfterItsCloseWithoutTakingANewerOne) {
  // With a host bound, a purchase becomes a Pay call that can be counted. Without one it would be
  // granted on the spot.
  OnDevice();
  Boot();
  for (UIType t : {UIType::Discount0099, UIType::Discount0499, UIType::Discount1999, UIType::Discount4999, UIType::Discount9999})
    EXPECT_TRUE(UI().ShowAndGetPanel(t)) << game::UITypeName(t);
  EXPECT_FALSE(UI().ShowAndGetPanel(UIType::Discount0999)) << "no template, no offer";
  // A Ref turns false once its object is destroyed. A plain pointer could not be asked that at the
  // end of the test.
  engine::Ref<engine::GameObject> offer = Panel(UIType::Discount9999);
  Wait(0.5f);
  // Forgets the calls made so far, so the count below starts from zero.
  host->Clear();
  auto* d = offer->GetComponent<game::UIDiscount>();
  d->OnBuy();
  // A second press before the payment is answered must not ask for the money twice.
  d->OnBuy();
  EXPECT_EQ(host->Count("Pay"), 1);
  EXPECT_EQ(host->Last("Pay")->args.at(0), "q5_vmel047230619.coins150000.9999");
  d->OnClose();
  // The registry lets go of the offer at once, while the object itself stays for its fade. That
  // gap is what lets a newer one open next to it.
  EXPECT_FALSE(Panel(UIType::Discount9999));
  engine::GameObject* newer = UI().ShowAndGetPanel(UIType::Discount9999);
  ASSERT_TRUE(newer);
  // Just beyond the 0.35 s, so the old offer's destruction has happened when the registry is read.
  Wait(0.4f);
  EXPECT_FALSE(offer) << "gone 0.35 s after its close";
  EXPECT_EQ(Panel(UIType::Discount9999), newer);
}

}  // namespace
}  // namespace menutest
