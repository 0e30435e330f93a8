// What the map gives: the seven-day reward (on close or doubled by its video), the level and
// star chests with their tip and reward panel, and the leaderboard and rating page.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/Configure.h"
#include "engine/HostBridge.h"
#include "tests/ui/MenuFixture.h"
#include "ui/Chests.h"
#include "ui/LevelMap.h"
#include "ui/UIDailyReward.h"
#include "ui/UIRank.h"
#include "ui/UIVideoReward.h"

namespace menutest {
namespace {

using game::RewardList;
using game::UIType;
using game::VideoRewardType;
using R = VideoRewardType;

// ---- the daily reward

struct DayCase {
  // The stored day counter as it is, which may lie outside 1 to 7.
  int day;
  RewardList onClose, withVideo;
};

// RewardOf is asked directly, with no panel open. A counter of 0 gives the reward of day 1 and a
// counter of 12 that of day 7, with and without the video.
TEST(DailyRewardTable, EachDayGivesItsRewardAndTheVideoDoublesIt) {
  const DayCase cases[] = {
      {1, {{R::Coin, 10}}, {{R::Coin, 20}}},
      {2, {{R::Hammer, 1}}, {{R::Hammer, 2}}},
      {3, {{R::Coin, 30}}, {{R::Coin, 60}}},
      {4, {{R::Bomb, 1}}, {{R::Bomb, 2}}},
      {5, {{R::Coin, 50}}, {{R::Coin, 100}}},
      {6, {{R::Coin, 100}}, {{R::Coin, 200}}},
      {7, {{R::Bomb, 2}, {R::Hammer, 2}, {R::Same, 2}}, {{R::Bomb, 4}, {R::Hammer, 4}, {R::Same, 4}}},
      {0, {{R::Coin, 10}}, {{R::Coin, 20}}},  // a damaged counter reads as the nearest day
      {12, {{R::Bomb, 2}, {R::Hammer, 2}, {R::Same, 2}}, {{R::Bomb, 4}, {R::Hammer, 4}, {R::Same, 4}}},
  };
  for (const DayCase& c : cases) {
    EXPECT_EQ(game::UIDailyReward::RewardOf(c.day, false), c.onClose) << c.day;
    EXPECT_EQ(game::UIDailyReward::RewardOf(c.day, true), c.withVideo) << c.day;
  }
}

class Rewards : public MenuTest {
 protected:
  // Writes the day into the record before showing the panel, so the panel opens on that day, and
  // then gives it half a second to settle. The result is null when the panel could not be shown,
  // which callers assert on.
  game::UIDailyReward* OpenDay(int day) {
    Record().gameData.dailyRewardDays = day;
    engine::GameObject* go = UI().ShowAndGetPanel(UIType::DailyReward);
    Wait(0.5f);
    return go ? go->GetComponent<game::UIDailyReward>() : nullptr;
  }
  // Tells whether a day's item carries its check picture. The picture is on for each day up to the
  // current one, not just for the current day.
  static bool Reached(int day) { return Shown("CanvasUI2/PanelDailyReward/Content/DailyRewardItem" + std::to_string(day) + "/ImageComplete"); }
  static bool Glows(int day) { return Shown("CanvasUI2/PanelDailyReward/Content/DailyRewardItem" + std::to_string(day) + "/effect_glow"); }
  // Gives an empty list when the reward panel is not open, so a missing panel fails the comparison
  // and does not crash the test.
  RewardList Listed() {
    auto* list = PanelOf<game::UIVideoReward>(UIType::VideoReward);
    return list ? list->rewardMap : RewardList{};
  }
};

TEST_F(Rewards, TheDayIsMarkedAndItsRewardGivenAtTheCloseOrDoubledByTheVideo) {
  Boot();
  ASSERT_TRUE(OpenDay(3));
  // On day 3 the marks cover days 1 to 3, while only day 3 itself glows.
  EXPECT_TRUE(Reached(1) && Reached(2) && Reached(3));
  EXPECT_FALSE(Reached(4));
  EXPECT_TRUE(Glows(3));
  EXPECT_FALSE(Glows(2));
  // Read after the panel has opened, so the difference measures what the button gives.
  int coins = Record().CoinCount();
  ASSERT_TRUE(Press("CanvasUI2/PanelDailyReward/Content/ButtonClose"));
  EXPECT_EQ(Record().CoinCount(), coins + 30);
  EXPECT_EQ(Listed(), (RewardList{{R::Coin, 30}}));
  // The reward list has to go before the second round, because an open one cannot be shown again
  // for the next reward.
  UI().HidePanel(UIType::VideoReward, true);
  Wait(0.1f);
  coins = Record().CoinCount();
  ASSERT_TRUE(OpenDay(3));
  ASSERT_TRUE(Press("CanvasUI2/PanelDailyReward/Content/ButtonAD"));
  EXPECT_FALSE(Panel(UIType::DailyReward));
  // The video button also shuts the panel. If that shutting paid the plain reward as well, the
  // gain would be 60 + 30 = 90 coins, not 60.
  EXPECT_EQ(Record().CoinCount(), coins + 60) << "twice the day's coins, and the close gave nothing more";
  EXPECT_EQ(Listed(), (RewardList{{R::Coin, 60}}));
}

TEST_F(Rewards, DaySevenGivesTwoOfEachBoosterAndADamagedDayCountsAsTheNearest) {
  Boot();
  const int hammers = Record().SingleBoosterCount(), bombs = Record().BombBoosterCount(), same = Record().SameBoosterCount();
  // Day 9 is past the end of the week and has to look and pay like day 7: all seven items marked,
  // the seventh glowing, two of each booster given.
  ASSERT_TRUE(OpenDay(9));
  for (int d = 1; d <= 7; ++d) EXPECT_TRUE(Reached(d)) << d;
  EXPECT_TRUE(Glows(7));
  ASSERT_TRUE(Press("CanvasUI2/PanelDailyReward/Content/ButtonClose"));
  EXPECT_EQ(Record().SingleBoosterCount(), hammers + 2);
  EXPECT_EQ(Record().BombBoosterCount(), bombs + 2);
  EXPECT_EQ(Record().SameBoosterCount(), same + 2);
  EXPECT_EQ(Listed(), (RewardList{{R::Bomb, 2}, {R::Hammer, 2}, {R::Same, 2}}));
}

TEST_F(Rewards, WithoutAVideoTheCloseButtonTakesTheVideoButtonsPlace) {
  host = std::make_shared<engine::RecordingHost>();  // a device with no video ready
  // The host is bound before Boot so that the game starts with it already in place.
  engine::HostBridge::Bind(host);
  Boot();
  ASSERT_TRUE(OpenDay(1));
  EXPECT_FALSE(Shown("CanvasUI2/PanelDailyReward/Content/ButtonAD"));
  // Compared with the marker object's position and not with fixed numbers, so the layout can move
  // without breaking the test.
  EXPECT_EQ(At("CanvasUI2/PanelDailyReward/Content/ButtonClose")->transform->position(),
            At("CanvasUI2/PanelDailyReward/Content/NoAdPosition")->transform->position());
}

TEST_F(Rewards, TheRewardIsGivenEvenWhenNoListCanShowIt) {
  Boot();
  // Opening the list panel beforehand takes its place, so the daily reward has no list to show
  // itself in.
  ASSERT_TRUE(UI().ShowAndGetPanel(UIType::VideoReward));
  const int coins = Record().CoinCount();
  ASSERT_TRUE(OpenDay(5));
  // OnClose is called directly instead of through a touch. Day 5's 50 coins have to arrive
  // although the list cannot open, so the payment must not depend on the list.
  PanelOf<game::UIDailyReward>(UIType::DailyReward)->OnClose();
  EXPECT_EQ(Record().CoinCount(), coins + 50);
}

// ---- chests

class Chests : public MenuTest {
 protected:
  // True picks the level chest and false the star chest, here and in Target.
  static game::UIChest* Chest(bool blue) {
    return At<game::UIChest>(blue ? "MapScreen/BlueChest" : "MapScreen/RedChest");
  }
  // The level chest's text is the next milestone alone, such as 20. The star chest's text is the
  // stars held over the price, such as 47/20.
  static std::string Target(bool blue) { return TextAt(std::string(blue ? "MapScreen/BlueChest" : "MapScreen/RedChest") + "/UnComplete/Text"); }
  // Opens the reward panel's chest with `touches` presses, and lets it fly and close.
  static void TouchChest(int touches) {
    // The engine steps once after the press and once after the release, so each touch is seen as a
    // separate down and up.
    for (int i = 0; i < touches; ++i) {
      engine::Input::InjectPointerDown({360, 640});
      engine::Engine::Step();
      engine::Input::InjectPointerUp({360, 640});
      engine::Engine::Step();
    }
    Wait(2.2f);
  }
  // Adds up all six prop counts, because the test does not fix which prop the chest gives. One
  // more in total is all it can expect.
  int Props() {
    auto& r = Record();
    return r.GameBeforeItemColRowBreaker() + r.GameBeforeItemBombBreaker() + r.GameBeforeItemRainbow() +
           r.SingleBoosterCount() + r.BombBoosterCount() + r.SameBoosterCount();
  }
};

TEST_F(Chests, TheLevelChestOpensAtEachMilestoneAndGivesOnePropAndOneCoin) {
  Boot();
  // Level 45 is past both the 20 and the 40 milestone with neither claimed, so two rewards are
  // due, one after the other.
  Record().SetLevelProgress(45);
  Enter("LevelSelect");
  EXPECT_EQ(Target(true), "20");
  ASSERT_TRUE(Chest(true)->toBeClaimed);
  EXPECT_TRUE(Shown("MapScreen/BlueChest/Complete"));
  // Taken before the chest is pressed, so the totals hold whether the gain is booked at the press
  // or when the chest opens.
  const int props = Props(), coins = Record().CoinCount();
  ASSERT_TRUE(Press("MapScreen/BlueChest", 0.1f));
  ASSERT_TRUE(Panel(UIType::GetProps));
  EXPECT_FALSE(Shown("CanvasUI2/PanelGetProps/Content/Props")) << "nothing shows before the chest opens";
  // The press claims milestone 20 at once and the text moves on to 40. Level 45 already covers 40,
  // yet the chest stays unready until the scene is entered again, so one visit gives one reward.
  EXPECT_EQ(Target(true), "40");
  EXPECT_FALSE(Chest(true)->toBeClaimed);
  EXPECT_TRUE(Shown("MapScreen/BlueChest/UnComplete")) << "not ready again until the map is entered again";
  TouchChest(3);
  EXPECT_FALSE(Panel(UIType::GetProps));
  // The extra touches land while the chest is opening or flying off, and must not give a second
  // prop.
  EXPECT_EQ(Props(), props + 1) << "three touches open the chest once";
  EXPECT_EQ(Record().CoinCount(), coins + 1);
  EXPECT_TRUE((*Record().PlayerLevelTaskData())[0].claimed);
  Enter("LevelSelect");
  EXPECT_EQ(Target(true), "40");
  EXPECT_TRUE(Chest(true)->toBeClaimed);
}

TEST_F(Chests, TheStarChestCostsTwentyStarsAndAShortOneShowsItsTip) {
  Boot();
  // The stars are written straight into the record, and the map is then entered so that the chest
  // reads them.
  Record().PlayerStarTaskData()->currentStar = 47;
  Enter("LevelSelect");
  EXPECT_EQ(Target(false), "47/20");
  ASSERT_TRUE(Chest(false)->toBeClaimed);
  ASSERT_TRUE(Press("MapScreen/RedChest", 0.1f));
  // The price comes off at the press: 47 - 20 = 27. The rest is kept for the next chest, not reset
  // to zero.
  EXPECT_EQ(Target(false), "27/20");
  EXPECT_EQ(Record().PlayerStarTaskData()->currentStar, 27);
  // 27 of 20 would fill 1.35 of the bar, so the fill is held at 1. Further down, 19 of 20 gives
  // 0.95.
  EXPECT_FLOAT_EQ(At<engine::Image>("MapScreen/RedChest/UnComplete/ImageStarProgress")->fillAmount(), 1);
  // Opens and closes the reward panel so that it is out of the way before the chest is tried
  // again.
  TouchChest(1);
  Record().PlayerStarTaskData()->currentStar = 19;
  Enter("LevelSelect");
  EXPECT_EQ(Target(false), "19/20");
  EXPECT_FLOAT_EQ(At<engine::Image>("MapScreen/RedChest/UnComplete/ImageStarProgress")->fillAmount(), 0.95f);
  // With 19 stars the same press opens the tip instead of the reward panel.
  ASSERT_TRUE(Press("MapScreen/RedChest"));
  ASSERT_TRUE(Panel(UIType::GiftboxTip));
  EXPECT_EQ(TextAt("CanvasUI2/PanelGiftboxTip/Content/TextTitle"), "Star Chest");
  EXPECT_EQ(TextAt("CanvasUI2/PanelGiftboxTip/Content/TextContentRed"), game::UIGiftboxTip::textRed);
}

TEST_F(Chests, ALevelChestShortOfItsLevelTellsItAndOneWithEveryTaskClaimedSaysSo) {
  Boot();
  // Right after Boot the first milestone is not reached, so the tip names level 20.
  ASSERT_TRUE(Press("MapScreen/BlueChest"));
  EXPECT_EQ(TextAt("CanvasUI2/PanelGiftboxTip/Content/TextContentBlue"), game::UIGiftboxTip::BlueText(20));
  EXPECT_EQ(TextAt("CanvasUI2/PanelGiftboxTip/Content/TextTitle"), "Toon Chest");
  UI().HidePanel(UIType::GiftboxTip, true);
  // Each task is marked claimed and the level is set to 300, so a chest that is not ready can only
  // be explained by the lack of tasks left.
  for (auto& task : *Record().PlayerLevelTaskData()) task.claimed = true;
  Record().SetLevelProgress(300);
  Enter("LevelSelect");
  EXPECT_FALSE(Chest(true)->toBeClaimed);
  ASSERT_TRUE(Press("MapScreen/BlueChest"));
  // A level of 0 passed to BlueText stands for no milestone left.
  EXPECT_EQ(TextAt("CanvasUI2/PanelGiftboxTip/Content/TextContentBlue"), game::UIGiftboxTip::BlueText(0));
}

TEST_F(Chests, NothingIsClaimedWhileTheRewardPanelCannotOpen) {
  Boot();
  Record().SetLevelProgress(25);
  Enter("LevelSelect");
  // With the reward panel already up, the chest cannot open it for its own reward.
  ASSERT_TRUE(UI().ShowAndGetPanel(UIType::GetProps));
  Chest(true)->OnClick();
  // The task may be marked claimed only once the panel has opened. Marked earlier, the milestone
  // would be used up with no prop given.
  EXPECT_FALSE((*Record().PlayerLevelTaskData())[0].claimed);
  EXPECT_TRUE(Chest(true)->toBeClaimed);
}

TEST(ChestProps, SevenInTwoGroupsOfThreeAfterTheChestsOwnPicture) {
  game::UIGetProps p;
  using P = game::UIGetProps::PropType;
  // The order matters, because PropFor picks by position: the chest's own picture at 0, the first
  // group at 1 to 3, the second at 4 to 6.
  for (P t : {P::BlueChest, P::BeforeColRow, P::BeforeBomb, P::Hammer, P::BeforeSame, P::Bomb, P::Same}) p.propStructs.push_back({t, nullptr});
  EXPECT_EQ(p.PropFor(0, 0)->propType, P::BeforeColRow);
  // The first number picks the group and the second the place in it. Up to 69 the first group is
  // used, so 69 with place 2 lands on position 3. From 70 on it is the second group, so 70 with
  // place 0 lands on position 4.
  EXPECT_EQ(p.PropFor(69, 2)->propType, P::Hammer);
  EXPECT_EQ(p.PropFor(70, 0)->propType, P::BeforeSame);
  EXPECT_EQ(p.PropFor(99, 2)->propType, P::Same);
  // Five entries leave positions 0 to 4, while 99 with place 2 asks for position 6, so the result
  // has to be empty and not a read past the end.
  p.propStructs.resize(5);
  EXPECT_FALSE(p.PropFor(99, 2)) << "a short list gives nothing";
}

// ---- leaderboard and rating page

class Ranks : public MenuTest {
 protected:
  static constexpr const char* kRows = "CanvasUI2/PanelRank/Content/Scroll View/Viewport/Content";
  static constexpr const char* kOwn = "CanvasUI2/PanelRank/Content/PlayerRankData";
  // Gives -1 when the panel is not there, which keeps a missing board apart from an open one with
  // no rows.
  static int Rows() { return At(kRows) ? At(kRows)->transform->childCount() : -1; }
};

TEST_F(Ranks, OffByDefaultTheTabShowsItsComingSoonPictureAndConnectsNothing) {
  Boot();
  ASSERT_TRUE(Press("MapScreen/BottomBar/Tab2"));
  ASSERT_TRUE(Panel(UIType::Rank));
  EXPECT_TRUE(Shown("CanvasUI2/PanelRank/Content/GoogleConnect/ImageComingSoon"));
  EXPECT_FALSE(At<engine::Button>("CanvasUI2/PanelRank/Content/GoogleConnect/Button")->interactable());
  // Called directly because the button cannot be pressed. The handler itself must also refuse
  // while the leaderboard is disabled.
  PanelOf<game::UIRank>(UIType::Rank)->OnConnect();
  EXPECT_FALSE(Record().isConnectedToGoogle);
  EXPECT_EQ(Rows(), 0);
}

TEST_F(Ranks, AwayFromTheDeviceTheBoardShowsTheTestEntriesOnceEachAndTheOwnRow) {
  Boot();
  // Turned on before the tab is pressed, since the leaderboard is disabled by default.
  Record().disableRank = false;
  ASSERT_TRUE(Press("MapScreen/BottomBar/Tab2"));
  ASSERT_TRUE(Press("CanvasUI2/PanelRank/Content/GoogleConnect/Button", 0.1f));
  EXPECT_TRUE(Record().isConnectedToGoogle);
  EXPECT_EQ(Rows(), 12);
  // Drawing the same answer again must replace the rows. Appending them would give 24 instead of
  // 12.
  PanelOf<game::UIRank>(UIType::Rank)->RefreshRank();  // a second answer
  Wait(0.1f);
  EXPECT_EQ(Rows(), 12);
  EXPECT_FALSE(Shown("CanvasUI2/PanelRank/Content/GoogleConnect"));
  EXPECT_EQ(TextAt(std::string(kOwn) + "/TextName"), "You");
  EXPECT_EQ(TextAt(std::string(kOwn) + "/Level/Text"), "200");
  // Three stars a level: 200 * 3 = 600.
  EXPECT_EQ(TextAt(std::string(kOwn) + "/Star/Text"), "600");
  EXPECT_EQ(TextAt(std::string(kOwn) + "/Rank/Text"), "50");
  // The first row carries the gold medal; the player keeps the avatar drawn for its id.
  engine::Transform* first = At(kRows)->transform->GetChild(0);
  EXPECT_TRUE(first->Find("Rank/Image1")->gameObject->activeSelf());
  EXPECT_FALSE(first->Find("Rank/Text")->gameObject->activeSelf());
  // An index of 0 or more means an avatar has been assigned. It is read again after the map and
  // the panel are reopened, to show that drawing the row anew keeps it.
  const int head = Record().GetPlayerHeadImageIndex("test-01");
  EXPECT_GE(head, 0);
  Enter("LevelSelect");
  Press("MapScreen/BottomBar/Tab2");
  Wait(0.1f);
  EXPECT_EQ(Record().GetPlayerHeadImageIndex("test-01"), head);
}

TEST_F(Ranks, ARowShowsItsMedalItsLevelAndThreeStarsALevelAndTakesOddTextAsItCame) {
  Boot();
  Record().disableRank = false;
  // The fields run name, rank, level, picture address, player id. The second entry has words where
  // numbers are expected.
  Record().RankDataList = std::vector<game::RankItemData>{{"Kim", "2", "57", "", "p1"}, {"Odd", "first", "lots", "", "p2"}};
  // Marking the record as connected makes the panel draw the list put there by hand, with no
  // connect press needed.
  Record().isConnectedToGoogle = true;
  Press("MapScreen/BottomBar/Tab2");
  Wait(0.1f);
  ASSERT_EQ(Rows(), 2);
  engine::Transform* kim = At(kRows)->transform->GetChild(0);
  engine::Transform* odd = At(kRows)->transform->GetChild(1);
  EXPECT_TRUE(kim->Find("Rank/Image2")->gameObject->activeSelf());
  EXPECT_EQ(kim->Find("Level/Text")->gameObject->GetComponent<engine::Text>()->text, "57");
  // 57 * 3 = 171. The second row's level text is not a number, so no star count can be worked out
  // and its star text stays empty.
  EXPECT_EQ(kim->Find("Star/Text")->gameObject->GetComponent<engine::Text>()->text, "171");
  EXPECT_EQ(odd->Find("Rank/Text")->gameObject->GetComponent<engine::Text>()->text, "first");
  EXPECT_EQ(odd->Find("Star/Text")->gameObject->GetComponent<engine::Text>()->text, "");
}

TEST_F(Ranks, TheHostsLeaderboardRedrawsTheOpenPanelAndWaitsForAShutOne) {
  Boot();
  Record().disableRank = false;
  Record().isConnectedToGoogle = true;
  // Builds the message as the host sends it: the entries are themselves JSON text inside a string
  // field of the outer JSON, so the receiver has to parse twice.
  auto answer = [](const char* entries) {
    const nlohmann::json j = {{"ID", 401}, {"intValue", 0}, {"stringValue", "high_level"}, {"stringValue2", entries}};
    return engine::HostBridge::SendCallback("AndroidSDKManager", "OnSDKMessage", j.dump());
  };
  // Shut: the answer is kept for the panel to read when it opens.
  ASSERT_TRUE(answer(R"([{"userName":"Ann","rank":"1","score":"30","imageUrl":"","playerId":"p1"}])"));
  Press("MapScreen/BottomBar/Tab2");
  Wait(0.1f);
  ASSERT_EQ(Rows(), 1);
  // The second answer repeats the first player and adds another. Two rows and not three show that
  // an answer replaces the list instead of adding to it.
  ASSERT_TRUE(answer(R"([{"userName":"Ann","rank":"1","score":"30","imageUrl":"","playerId":"p1"},)"
                     R"({"userName":"Bo","rank":"2","score":"20","imageUrl":"","playerId":"p2"}])"));
  Wait(0.1f);
  ASSERT_EQ(Rows(), 2) << "the open panel shows the new answer";
  EXPECT_EQ(At(kRows)->transform->GetChild(1)->Find("Level/Text")->gameObject->GetComponent<engine::Text>()->text, "20");
}

TEST_F(Ranks, TheRatingPageLeadsToTheStoreRatingAndBackToTheNextLevel) {
  OnDevice();
  Boot();
  Record().SetLevelProgress(21);
  // Level 20 has just been played and the record already stands at 21, so the page has a next
  // level to lead to.
  game::LevelLoader::Instance().level = 20;
  ASSERT_TRUE(UI().ShowAndGetPanel(UIType::RatePage));
  Wait(0.6f);
  // Forgets the messages sent during start-up, so the count below belongs to the rate button
  // alone.
  host->Clear();
  ASSERT_TRUE(Press("CanvasUI2/RatePage/Content/ButtonRate", 0.1f));
  EXPECT_EQ(host->Count("SendSDKMessage"), 1);
  EXPECT_FALSE(game::InitScript::CheckFirstShowRate()) << "the player has rated";
  // Polls for up to 3 s because the popup comes only after the scene change, whose length the test
  // does not fix.
  ASSERT_TRUE(engine::Engine::AdvanceUntil([] { return Panel(UIType::LevelInfo) != nullptr; }, 3))
      << "the map comes back with the next level's popup";
  EXPECT_FALSE(Panel(UIType::RatePage));
  EXPECT_EQ(game::LevelLoader::Instance().level, 21);
}

}  // namespace
}  // namespace menutest
