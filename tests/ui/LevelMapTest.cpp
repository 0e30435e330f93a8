// The level map: its cells with locks and stars, where it scrolls to, a cell's touch with and
// without a life, the day's bookkeeping on arrival, the next level after a win, the tab bar,
// the top bar's free coins, the back key and the discount pick.
#include <gtest/gtest.h>

#include "core/Configure.h"
#include "engine/Messenger.h"
#include "tests/ui/MenuFixture.h"
#include "ui/LevelMap.h"
#include "ui/UILevelInfo.h"
#include "ui/UIStore.h"

namespace menutest {
namespace {

using game::LevelSelectSceneController;
using game::UILevelItem3;
using game::UISelectLevel;
using game::UIType;

// Looks the map up afresh on each call, because each Enter loads the scene anew and a cell pointer
// kept from before would belong to the old map. Null means either no map in the scene or a number
// without a cell, so a test checks a cell before it reads through the pointer.
UILevelItem3* Cell(int level) {
  auto* map = engine::GameObject::FindObjectOfType<UISelectLevel>();
  return map ? map->Cell(level) : nullptr;
}

// Each star image that is active counts as 1. A missing cell also gives 0, so a zero says
// something about stars just where the cell is known to be there.
int StarsShown(int level) {
  int n = 0;
  for (int s = 1; s <= 3; ++s) n += MenuTest::Shown("Level " + std::to_string(level) + "/ImageStar" + std::to_string(s));
  return n;
}

TEST_F(MenuTest, EveryLevelHasACellOpenUpToTheProgressAndLockedBeyond) {
  Boot();
  // Progress and stars go in before Enter, as the map's buttons take their state when the map is
  // built. The list holds level n at index n - 1, so its four entries end at level 4 and level 5,
  // though open, would be index 4, one past the end.
  Record().SetLevelProgress(5);
  // Stars of levels 1 to 4; 7 is out of range and shows as 3; the list ends before level 5.
  Record().SetLevelStarList(std::vector<int>{3, 2, 7, 0});
  Enter("LevelSelect");
  // Both sides of the edge: the last level has a cell and the number after it has none.
  ASSERT_TRUE(Cell(300) && !Cell(301));
  EXPECT_EQ(Cell(300)->gameObject->name, "Level 300");
  for (int level : {1, 5}) {
    EXPECT_FALSE(Cell(level)->isLock) << level;
    EXPECT_TRUE(Shown("Level " + std::to_string(level) + "/Image")) << level;
    EXPECT_EQ(TextAt("Level " + std::to_string(level) + "/Text"), std::to_string(level));
  }
  // The first level past the progress: its cell is there, but the button is off and both picture
  // and number are hidden.
  EXPECT_TRUE(Cell(6)->isLock);
  EXPECT_FALSE(Cell(6)->button->interactable());
  EXPECT_FALSE(Shown("Level 6/Image"));
  EXPECT_FALSE(Shown("Level 6/Text"));
  EXPECT_EQ(StarsShown(1), 3);
  EXPECT_EQ(StarsShown(2), 2);
  EXPECT_EQ(StarsShown(3), 3);
  EXPECT_EQ(StarsShown(4), 0);
  EXPECT_FALSE(Shown("Level 4/StarSlot1")) << "no stars, no star places";
  EXPECT_EQ(StarsShown(5), 0) << "past the end of the star list";
  EXPECT_FALSE(Shown("Level 5/StarSlot1"));
  EXPECT_FALSE(Shown("Level 6/StarSlot1"));
}

TEST_F(MenuTest, AProgressBeyondTheLastLevelOpensEveryCellAndTheListAtItsEnd) {
  Boot();
  Record().SetLevelProgress(999);  // as a damaged save file may hold it
  Enter("LevelSelect");
  ASSERT_TRUE(Cell(300) && !Cell(301));
  EXPECT_FALSE(Cell(300)->isLock);
  EXPECT_TRUE(Cell(300)->button->interactable());
  // 1 is the top of the list, where level 1 is, and 0 the bottom. A progress past the end must be
  // held at 0.
  EXPECT_NEAR(At<engine::ScrollRect>("MapScreen/ScrollView")->verticalNormalizedPosition(), 0.0f, 1e-3f);
  // The touch must work too: PressLevel scrolls the cell into view and clicks it through the event
  // system, so a covered or disabled cell would fail here.
  ASSERT_TRUE(PressLevel(300));
  EXPECT_TRUE(Panel(UIType::LevelInfo));
  EXPECT_EQ(game::LevelLoader::Instance().level, 300);
}

TEST_F(MenuTest, ALockedCellTakesNoTouchEvenWhenARedrawOpensItsLook) {
  Boot();
  // Level 3 is one past this progress, so its button is built switched off.
  Record().SetLevelProgress(2);
  Enter("LevelSelect");
  Record().SetLevelProgress(3);  // redraws every cell
  EXPECT_FALSE(Cell(3)->isLock);
  EXPECT_TRUE(Shown("Level 3/Image"));
  // Called directly, past the event system and its hit test, so the refusal has to come from the
  // cell's own handler.
  Cell(3)->OnClick();
  // Gives a popup time to come up. Checked at once, its absence would prove little.
  Wait(0.6f);
  EXPECT_FALSE(Panel(UIType::LevelInfo)) << "the button keeps what the map was built with";
}

// One row of the table: the scroll position expected for a progress in a map of `total` levels,
// from 1 at the top to 0 at the bottom.
struct ScrollCase {
  int progress, total;
  float position;
};

TEST(MapScroll, TheListOpensOnThePlayersRow) {
  // The numbers fit rows of four: 300 levels make 75 rows and 73 scroll steps. Up to level 12, the
  // third row, the list stays at the top; level 13 is one step down, 1 - 1/73 = 72/73; level 300
  // is 72 steps down, 1/73. A progress of 999 goes to the very bottom, while zero and negative
  // ones stay at the top. Maps of up to three rows have nothing to scroll and stay at 1 even when
  // the progress exceeds their total.
  const ScrollCase cases[] = {
      {1, 300, 1}, {12, 300, 1}, {13, 300, 72.0f / 73}, {300, 300, 1.0f / 73}, {999, 300, 0},
      {0, 300, 1}, {-4, 300, 1}, {5, 8, 1}, {30, 11, 1}, {9, 12, 1},
  };
  for (const ScrollCase& c : cases)
    EXPECT_NEAR(UISelectLevel::ScrollPositionFor(c.progress, c.total), c.position, 1e-5f) << c.progress << " of " << c.total;
}

TEST_F(MenuTest, TheMapOpensOnThePlayersRowAndTheWheelOrADragScrollsIt) {
  Boot();
  Record().SetLevelProgress(150);
  Enter("LevelSelect");
  auto* scroll = At<engine::ScrollRect>("MapScreen/ScrollView");
  const float opened = scroll->verticalNormalizedPosition();
  // One row is 1/73, about 0.014, so this tolerance allows for layout rounding but not for a list
  // that is one row off.
  EXPECT_NEAR(opened, UISelectLevel::ScrollPositionFor(150, 300), 1e-3f);
  // The wheel acts on what lies under the pointer, so the pointer first goes to the middle of the
  // 720 by 1280 screen, over the list. Injected input takes effect in the next frame.
  engine::Input::InjectPointerMove({360, 640});
  engine::Input::InjectScroll({0, 2});
  engine::Engine::Step();
  const float wheeled = scroll->verticalNormalizedPosition();
  EXPECT_GT(wheeled, opened) << "the wheel turned away goes back towards level 1";
  // A drag up the screen pulls the later levels into view, and a press that only drags opens no cell.
  engine::Input::InjectPointerDown({360, 400});
  engine::Engine::Step();
  // Ten moves of 50 with a frame after each, so the scroll view sees a finger travelling and not a
  // single jump.
  for (float y = 450; y <= 900; y += 50) {
    engine::Input::InjectPointerMove({360, y});
    engine::Engine::Step();
  }
  engine::Input::InjectPointerUp({360, 900});
  engine::Engine::Step();
  // Compared with the position after the wheel, not the one at opening. The margin of 0.01 keeps
  // rounding from passing as movement.
  EXPECT_LT(scroll->verticalNormalizedPosition(), wheeled - 0.01f);
  Wait(0.6f);
  EXPECT_FALSE(Panel(UIType::LevelInfo)) << "a drag is not a tap";
}

TEST_F(MenuTest, AnOpenCellReadsItsLevelAndOpensItsStartPopupWithALife) {
  Boot();
  ASSERT_TRUE(PressLevel(1));
  auto* info = PanelOf<game::UILevelInfo>(UIType::LevelInfo);
  ASSERT_TRUE(info);
  EXPECT_EQ(game::LevelLoader::Instance().level, 1);
  EXPECT_EQ(TextAt("CanvasUI2/PanelLevelInfo/Content/Text"), "1");
  // Without this check two empty lists would count as equal below, and a popup that shows no
  // targets would pass.
  ASSERT_FALSE(info->targetItemGOList.empty());
  EXPECT_EQ(info->targetItemGOList.size(), game::LevelLoader::Instance().gameTargetData->size());
}

TEST_F(MenuTest, WithoutALifeACellOpensTheBuyLifePopupAndReadsNoLevel) {
  Boot();
  // Level 8 is open under this progress, and it differs from the level 1 that the fixture puts in
  // the loader. A loader still at 1 after the touch therefore shows that nothing was read.
  Record().SetLevelProgress(9);
  Record().SetLifeAmount(0);
  Enter("LevelSelect");
  ASSERT_TRUE(PressLevel(8));
  EXPECT_TRUE(Panel(UIType::BuyLife));
  EXPECT_FALSE(Panel(UIType::LevelInfo));
  EXPECT_EQ(game::LevelLoader::Instance().level, 1) << "no level file was read";
  // With infinite lives the popup opens all the same.
  Press("CanvasUI2/PanelBuyLife/Content/ButtonClose");
  // The argument is in hours. The life amount is still 0, so it is the infinite time alone that
  // lets the second touch through.
  game::InitScript::SetInfiniteLifeTime(2);
  ASSERT_TRUE(PressLevel(8));
  EXPECT_TRUE(Panel(UIType::LevelInfo));
}

TEST_F(MenuTest, TheFirstArrivalOfADayKeepsItsBookAndTheRewardOpensOnceAfterALevel) {
  Boot();
  // Boot already arrives on the map once, and that arrival does the day's bookkeeping.
  EXPECT_EQ(Record().DailyRewardDays(), 1) << "the first arrival of the first day";
  EXPECT_TRUE(game::InitScript::IsLaunchGameSomeday(kNow));
  EXPECT_FALSE(Panel(UIType::DailyReward)) << "from the start screen, no reward yet";
  Enter("LevelSelect");
  EXPECT_EQ(Record().DailyRewardDays(), 1) << "the same day counts once";
  // Back from a level: the reward opens, once a day.
  game::RecordManager::SceneJumpFromPlayScene = true;
  // The flag set above stands in for a return from the play scene. Without it, an arrival leaves
  // the reward closed, as checked after Boot.
  Enter("LevelSelect");
  EXPECT_TRUE(Panel(UIType::DailyReward));
  // The same day with the reward already given: the new scene must not open it a second time.
  Enter("LevelSelect");
  EXPECT_FALSE(Panel(UIType::DailyReward));
  // The next day: the next calendar day, and the streak grows.
  engine::Clock::Advance(86400);
  Enter("LevelSelect");
  // Two separate counters: the reward calendar goes from 1 to 2, while the streak counts the days
  // that followed another one, so it is 1 on the second day in a row.
  EXPECT_EQ(Record().DailyRewardDays(), 2);
  EXPECT_EQ(game::InitScript::GetContinuousLoginDays(), 1);
  EXPECT_TRUE(Panel(UIType::DailyReward));
  // A missed day breaks the streak; after day 7 comes day 1.
  Record().SetDailyRewardDays(7);
  // From the 27th to the 29th, so the 28th has no arrival. One arrival then checks both rules: the
  // calendar goes from 7 to 1 and the streak falls from 1 to 0.
  engine::Clock::Advance(2 * 86400);
  Enter("LevelSelect");
  EXPECT_EQ(Record().DailyRewardDays(), 1);
  EXPECT_EQ(game::InitScript::GetContinuousLoginDays(), 0);
}

TEST_F(MenuTest, ADamagedDayCounterStartsTheCalendarAgain) {
  Boot();
  // One value below and one above the calendar's range of 1 to 7.
  for (int damaged : {-9, 12}) {
    // Written straight into the data and not through SetDailyRewardDays, as a loaded file would
    // bring it.
    Record().gameData.dailyRewardDays = damaged;  // as a damaged save file holds it
    // The counter moves on the first arrival of a day. Boot has used up today, so without a new
    // day the damaged value would not be touched.
    engine::Clock::Advance(86400);
    Enter("LevelSelect");
    EXPECT_EQ(Record().DailyRewardDays(), 1) << damaged;
  }
}

TEST_F(MenuTest, AWonLevelBringsTheNextLevelsPopupUpToTheLast) {
  Boot();
  struct Case {
    int played, progress, opened;  // 0: none
  };
  // A damaged record may hold a progress beyond the last level.
  for (Case c : {Case{4, 5, 5}, Case{2, 9, 3}, Case{7, 7, 7}, Case{300, 300, 0}, Case{5, 999, 6}, Case{300, 999, 0}}) {
    // The popup expected is for the lower of played + 1 and the progress. Played 4 with progress 5
    // gives 5; a replay of 2 with progress 9 gives 3; played 7 with progress 7 gives 7 again, as 8
    // is not open yet. After level 300 there is no next level, whatever the progress says.
    Record().SetLevelProgress(c.progress);
    game::LevelLoader::Instance().level = c.played;
    // The win mark belongs to the controller of the scene being loaded, so it can be set no
    // earlier than in this callback. The argument `true` finds the controller even while it is
    // inactive.
    game::LoadingManager::Instance()->LoadScene("LevelSelect", [](const std::string&, int) {
      engine::GameObject::FindObjectOfType<LevelSelectSceneController>(true)->win = true;
    });
    ASSERT_TRUE(engine::Engine::AdvanceUntil([] { return !game::LoadingManager::Instance()->Pending(); }, 3));
    Wait(0.6f);
    if (c.opened == 0) {
      EXPECT_FALSE(Panel(UIType::LevelInfo)) << c.played;
      continue;
    }
    ASSERT_TRUE(Panel(UIType::LevelInfo)) << c.played;
    EXPECT_EQ(game::LevelLoader::Instance().level, c.opened) << c.played;
    // Destroys the popup, so that the next round cannot mistake it for its own.
    UI().HidePanel(UIType::LevelInfo, true);
  }
}

TEST_F(MenuTest, TheTabsSwitchBetweenStoreMapAndLeaderboardOnePanelAtATime) {
  Boot();
  // In order: the store, the map itself and the leaderboard.
  const char* tab[] = {"MapScreen/BottomBar/Tab0", "MapScreen/BottomBar/Tab1", "MapScreen/BottomBar/Tab2"};
  ASSERT_TRUE(Press(tab[0]));
  ASSERT_TRUE(Panel(UIType::Store));
  EXPECT_FALSE(Shown("CanvasUI2/PanelStore/Content/ButtonClose")) << "on the map the store is a tab page";
  EXPECT_TRUE(Shown("CanvasUI2/PanelStore/Content/RawImage"));
  EXPECT_EQ(Panel(UIType::Store)->GetComponent<engine::Canvas>()->sortingOrder, game::SortingOrders::UI_Store_InLevelSelect);
  EXPECT_TRUE(Shown(std::string(tab[0]) + "/ToggleOn"));
  EXPECT_FALSE(Shown(std::string(tab[1]) + "/ToggleOn"));
  // A second press on the tab already chosen must not stack another store; the count below would
  // then be 2.
  ASSERT_TRUE(Press(tab[0]));
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<game::UIStore>().size(), 1u);
  ASSERT_TRUE(Press(tab[2]));
  // Opening the leaderboard has to close the store first, since one tab page is up at a time.
  EXPECT_FALSE(Panel(UIType::Store));
  EXPECT_TRUE(Panel(UIType::Rank));
  ASSERT_TRUE(Press(tab[1]));
  EXPECT_FALSE(Panel(UIType::Rank));
  // The coin button opens the store as its tab, so the map tab closes it again.
  ASSERT_TRUE(Press("MapScreen/TopBar/Coin/Button"));
  EXPECT_TRUE(Panel(UIType::Store));
  ASSERT_TRUE(Press(tab[1]));
  EXPECT_FALSE(Panel(UIType::Store));
}

TEST_F(MenuTest, TheFreeCoinVideoPaysAHundredCoinsTenTimesADayAtMost) {
  // Comes before Boot, so that the game starts with a host that has a video ready. The same host
  // records the calls counted below.
  OnDevice();
  Boot();
  const char* free = "MapScreen/TopBar/ButtonFreeCoin";
  ASSERT_TRUE(Shown(free));
  const int coins = Record().CoinCount();
  ASSERT_TRUE(Press(free, 0.1f));
  EXPECT_EQ(host->Count("ShowVideo"), 1);
  // The coins come when the player is back from the video, 10 s of wall clock on.
  engine::Clock::Advance(12);
  // The clock jump by itself pays nothing. The game needs frames to run before it sees that the
  // player is back.
  Wait(1.2f);
  EXPECT_EQ(Record().CoinCount(), coins + 100);
  EXPECT_EQ(game::InitScript::GetFreeCoinsVideoTimesSomeday(engine::Clock::Now()), 1);
  // At ten a day, the button stops.
  game::InitScript::AddFreeCoinsVideoTimesSomeday(engine::Clock::Now(), 9);
  // Ten minutes on is still the same calendar day, so the count of ten holds.
  engine::Clock::Advance(600);
  Enter("LevelSelect");
  auto* button = At<engine::Button>(free);
  // The button looks usable on arrival. The limit is applied when it is pressed: no second video
  // is asked for and the button goes off.
  ASSERT_TRUE(button && button->interactable());
  button->Press();
  EXPECT_EQ(host->Count("ShowVideo"), 1);
  EXPECT_FALSE(button->interactable());
}

TEST_F(MenuTest, TheBackKeyOnTheMapClosesTheStartPopupOrAsksToQuit) {
  Boot();
  ASSERT_TRUE(PressLevel(1));
  ASSERT_TRUE(Panel(UIType::LevelInfo));
  // The popup and the map both answer to this key. If one press reached both, the quit question
  // would be up as well, which the second check below rules out.
  engine::Input::InjectKeyPress(engine::KeyCode::Escape);
  Wait(0.6f);
  EXPECT_FALSE(Panel(UIType::LevelInfo));
  EXPECT_FALSE(Panel(UIType::QuitGame)) << "one press, one step back";
  engine::Input::InjectKeyPress(engine::KeyCode::Escape);
  Wait(0.6f);
  EXPECT_TRUE(Panel(UIType::QuitGame));
  engine::Input::InjectKeyPress(engine::KeyCode::Escape);
  Wait(0.1f);
  EXPECT_FALSE(Panel(UIType::QuitGame)) << "the back key closes the question again";
}

TEST(DiscountPick, TheOfferFollowsWhatWasPaidAndHowFarThePlayerIs) {
  using C = LevelSelectSceneController;
  // Widened to a double it is about 4.9899998, so a purchase stored this way stays below a limit
  // written as 4.99.
  const float single499 = 4.99f;  // stored as a single: just below 4.99
  // The first argument is the sum paid and the second the level. The third picks among the offers
  // of that group: here 2 still gives the smallest offer and 3 the next.
  EXPECT_EQ(C::DiscountFor(0, 10, 0), UIType::Discount0099);
  EXPECT_EQ(C::DiscountFor(0, 10, 2), UIType::Discount0099);
  EXPECT_EQ(C::DiscountFor(0, 10, 3), UIType::Discount0499);
  EXPECT_EQ(C::DiscountFor(0, 10, 4), UIType::Discount0499);
  EXPECT_EQ(C::DiscountFor(single499, 10, 2), UIType::Discount0099) << "one 4.99 purchase is not enough";
  // 5.98 is a 4.99 and a 0.99 purchase together, enough to move the player to the larger offers at
  // the same level.
  EXPECT_EQ(C::DiscountFor(5.98, 10, 4), UIType::Discount1999);
  EXPECT_EQ(C::DiscountFor(5.98, 10, 7), UIType::Discount4999);
  EXPECT_EQ(C::DiscountFor(5.98, 10, 9), UIType::Discount0499);
  // Nothing paid, but at level 30 the offers differ from those at level 10, so the level counts as
  // well as the money.
  EXPECT_EQ(C::DiscountFor(0, 30, 5), UIType::Discount4999);
  EXPECT_EQ(C::DiscountFor(0, 30, 8), UIType::Discount0499);
}

}  // namespace
}  // namespace menutest
