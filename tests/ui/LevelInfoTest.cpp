// The level start popup: the slots a level offers, choosing items from stock, buying 3 of an
// item, the life test of the play button, the free item of the video start, and closing it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "board/Board.h"
#include "tests/ui/MenuFixture.h"
#include "ui/LevelMap.h"
#include "ui/UILevelInfo.h"
#include "ui/UIVideoReward.h"

namespace menutest {
namespace {

using game::UIType;

// Path prefixes of the start popup and of the popup that sells its items. Both end in a slash,
// ready for a child's name.
const char* kInfo = "CanvasUI2/PanelLevelInfo/Content/";
const char* kBuy = "CanvasUI2/PanelBuyGameBeforeItem/Content/";

// Reads a level file whole, in binary mode so its line ends stay as they are. A missing file gives
// an empty string and no error here, and shows only when the level is used.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(MATCH3_TEST_DATA) + "/board/levels/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Puts test levels in place of the game's own and opens them from the map. Slots are named by
// their code: 0 is the line item, 1 the bomb, 2 the rainbow.
class LevelInfoTest : public MenuTest {
 protected:
  // A small level of our own as level n, offering the pre-level items of `offer`.
  static void Level(int n, const std::string& offer = "") {
    // The number is padded to three digits, so level 35 becomes "Levels/Screens/level_001_035".
    // The text stored under that path stands in for the level from then on.
    char path[64];
    std::snprintf(path, sizeof path, "Levels/Screens/level_001_%03d", n);
    std::string text = Fixture("three");
    // The offer goes between two identical tags on a line of its own. With no offer the line is
    // left out altogether, which is not the same as an empty list.
    if (!offer.empty()) text += "[magic_select]" + offer + "[magic_select]\r\n";
    engine::Resources::OverrideText(path, text);
  }
  void OpenLevel(int n, const std::string& offer = "") {
    Level(n, offer);
    // Progress is only ever raised here, so opening an earlier level after a later one does not
    // lock the later one again.
    Record().SetLevelProgress(std::max(Record().LevelProgress(), n));
    Enter("LevelSelect");
    ASSERT_TRUE(PressLevel(n));
    ASSERT_TRUE(Panel(UIType::LevelInfo)) << n;
  }
  static std::string Slot(int code) { return std::string(kInfo) + "SpecialItemContainer/" + game::UILevelInfo::kSlotNames[code]; }
  // Both signs must agree: the lock gone and the stock number shown. A slot with neither does not
  // count as open.
  static bool Open(int code) { return !Shown(Slot(code) + "/ImageLock") && Shown(Slot(code) + "/ImageNumber"); }
  // A reference to the live list, so each call sees the choices as they are now.
  std::vector<int>& Choices() { return Record().tempData.magicSelectList; }
};

TEST_F(LevelInfoTest, BelowLevel35OnlyTheOfferedSlotsOpenFrom35OnEveryOne) {
  Boot();
  Record().SetGameBeforeItemBombBreaker(2);
  // Offers the line item alone, so at level 34 slot 0 is open while slots 1 and 2 are locked.
  // Level 35 below offers nothing and must still open all three.
  OpenLevel(34, "beforelineline");
  EXPECT_TRUE(Open(0));
  EXPECT_FALSE(Open(1));
  EXPECT_FALSE(Open(2));
  // A slot the level does not offer takes no item, even with stock.
  ASSERT_GT(Record().GameBeforeItemBombBreaker(), 0);
  ASSERT_TRUE(Press(Slot(1), 0.1f));
  EXPECT_TRUE(Choices().empty());
  // The press must not open the shop either: a locked slot neither takes an item nor sells one.
  EXPECT_FALSE(Panel(UIType::BuyBeforeItem));
  Press(std::string(kInfo) + "ButtonClose");
  OpenLevel(35);
  for (int code = 0; code < 3; ++code) EXPECT_TRUE(Open(code)) << code;
}

TEST_F(LevelInfoTest, ASlotWithStockTogglesItsItemAndTick) {
  Boot();
  Record().SetGameBeforeItemColRowBreaker(2);
  OpenLevel(35);
  EXPECT_EQ(TextAt(Slot(0) + "/ImageNumber/Text"), "2");
  ASSERT_TRUE(Press(Slot(0), 0.1f));
  EXPECT_EQ(Choices(), std::vector<int>{0});
  EXPECT_TRUE(Shown(Slot(0) + "/ImageNumber/ImageGou"));
  // The tick takes the number's place, so exactly one of the two is visible. The second press must
  // bring both back to where they began.
  EXPECT_FALSE(Shown(Slot(0) + "/ImageNumber/Text"));
  ASSERT_TRUE(Press(Slot(0), 0.1f));
  EXPECT_TRUE(Choices().empty());
  EXPECT_FALSE(Shown(Slot(0) + "/ImageNumber/ImageGou"));
  EXPECT_TRUE(Shown(Slot(0) + "/ImageNumber/Text"));
}

TEST_F(LevelInfoTest, WithoutStockASlotSellsThreeForCoinsOrLeadsToTheStore) {
  Boot();
  Record().SetGameBeforeItemBombBreaker(0);
  // One coin below the price, so the first purchase must be refused and the 499 kept.
  Record().SetCoinCount(499);
  OpenLevel(35);
  EXPECT_TRUE(Shown(Slot(1) + "/ImageNumber/Image_Plus"));
  ASSERT_TRUE(Press(Slot(1)));
  ASSERT_TRUE(Panel(UIType::BuyBeforeItem));
  // 499 coins for a 500-coin item: both popups go and the store opens on its tab.
  ASSERT_TRUE(Press(std::string(kBuy) + "ButtonBuy", 0.8f));
  EXPECT_FALSE(Panel(UIType::BuyBeforeItem));
  EXPECT_FALSE(Panel(UIType::LevelInfo));
  EXPECT_TRUE(Panel(UIType::Store));
  // The store is a tab of the map's bottom bar, so its toggle has to follow when the store is
  // opened from a popup.
  EXPECT_TRUE(Shown("MapScreen/BottomBar/Tab0/ToggleOn"));
  EXPECT_EQ(Record().CoinCount(), 499);
  // With 500 the stock rises by 3 and the list shows it.
  Press("MapScreen/BottomBar/Tab1");
  Record().SetCoinCount(500);
  ASSERT_TRUE(PressLevel(35));
  ASSERT_TRUE(Press(Slot(1)));
  ASSERT_TRUE(Press(std::string(kBuy) + "ButtonBuy", 0.1f));
  EXPECT_EQ(Record().GameBeforeItemBombBreaker(), 3);
  EXPECT_EQ(Record().CoinCount(), 0);
  auto* list = PanelOf<game::UIVideoReward>(UIType::VideoReward);
  ASSERT_TRUE(list);
  // The list must name the item bought and its amount, and hold nothing else.
  EXPECT_EQ(list->rewardMap, (game::RewardList{{game::VideoRewardType::BeforeBomb, 3}}));
  EXPECT_EQ(TextAt(Slot(1) + "/ImageNumber/Text"), "3") << "the popup redraws its stock";
}

TEST_F(LevelInfoTest, NothingIsSoldWhileTheRewardListCannotOpen) {
  Boot();
  Record().SetGameBeforeItemRainbow(0);
  // Enough for the item, so a refused sale cannot be put down to missing coins.
  Record().SetCoinCount(1000);
  OpenLevel(35);
  // The reward list is opened beforehand, so the purchase cannot open its own. The slot and the
  // buy button are then driven in code, not by touch.
  ASSERT_TRUE(UI().ShowAndGetPanel(UIType::VideoReward));
  PanelOf<game::UILevelInfo>(UIType::LevelInfo)->OnItemClick(At(Slot(2)));
  ASSERT_TRUE(Panel(UIType::BuyBeforeItem));
  PanelOf<game::UIBuyGameBeforeItem>(UIType::BuyBeforeItem)->OnBuy();
  // Coins and stock must both stay: taking the coins first and failing to show the reward would
  // leave a half-finished sale.
  EXPECT_EQ(Record().GameBeforeItemRainbow(), 0);
  EXPECT_EQ(Record().CoinCount(), 1000);
}

TEST_F(LevelInfoTest, PlayWantsALifeOrInfiniteLivesAndCarriesTheChoicesIntoTheLevel) {
  Boot();
  Record().SetGameBeforeItemColRowBreaker(4);
  OpenLevel(35);
  Record().SetLifeAmount(0);
  // Chosen before the refused start. The choice has to survive the life popup, since the later
  // start is the one that uses it.
  ASSERT_TRUE(Press(Slot(0), 0.1f));
  ASSERT_TRUE(Press(std::string(kInfo) + "ButtonPlay"));
  EXPECT_TRUE(Panel(UIType::BuyLife));
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "LevelSelect");
  Press("CanvasUI2/PanelBuyLife/Content/ButtonClose");
  game::InitScript::SetInfiniteLifeTime(1);
  // No time passes after the press, so the two buttons are read before the scene changes and the
  // popup goes with it.
  ASSERT_TRUE(Press(std::string(kInfo) + "ButtonPlay", 0));
  EXPECT_FALSE(At<engine::Button>(std::string(kInfo) + "ButtonPlay")->interactable()) << "one start a press";
  EXPECT_FALSE(At<engine::Button>(std::string(kInfo) + "ButtonAD")->interactable()) << "and no second one by the video";
  ASSERT_TRUE(WaitForScene("Play", 2));
  EXPECT_EQ(Record().lastPlayedLevelNumber, 35);
  // The level start places the chosen item and pays one of the stock for it.
  Wait(3);
  // 4 less the one chosen. The stock is paid at the level's start, not when the slot is ticked,
  // hence the wait before this check.
  EXPECT_EQ(Record().GameBeforeItemColRowBreaker(), 3);
  EXPECT_EQ(Record().LifeAmount(), 0) << "the start spends no life";
}

// The first lines check the edges of the ranges: 0 to 69 gives the line item, 70 to 89 the bomb,
// 90 to 99 the rainbow, or 70, 20 and 10 of a hundred values.
TEST_F(LevelInfoTest, TheVideoStartAddsOneFreeItemThatCostsNoStock) {
  EXPECT_EQ(game::UILevelInfo::FreeItemFor(0), 0);
  EXPECT_EQ(game::UILevelInfo::FreeItemFor(69), 0);
  EXPECT_EQ(game::UILevelInfo::FreeItemFor(70), 1);
  EXPECT_EQ(game::UILevelInfo::FreeItemFor(89), 1);
  EXPECT_EQ(game::UILevelInfo::FreeItemFor(90), 2);
  EXPECT_EQ(game::UILevelInfo::FreeItemFor(99), 2);
  Boot();
  Record().SetGameBeforeItemColRowBreaker(0);
  Record().SetGameBeforeItemBombBreaker(0);
  Record().SetGameBeforeItemRainbow(0);
  OpenLevel(35);
  ASSERT_TRUE(Shown(std::string(kInfo) + "ButtonAD"));
  ASSERT_TRUE(Press(std::string(kInfo) + "ButtonAD", 0));
  // Which item comes is left to chance, so only the count is checked. For the same reason the
  // stocks are summed at the end: whichever was given, none may change.
  ASSERT_EQ(Choices().size(), 1u);
  ASSERT_TRUE(WaitForScene("Play", 2));
  Wait(3);
  EXPECT_EQ(Record().GameBeforeItemColRowBreaker() + Record().GameBeforeItemBombBreaker() + Record().GameBeforeItemRainbow(), 0)
      << "the free item leaves the stock as it was";
}

TEST_F(LevelInfoTest, TheVideoStartWithoutALifeKeepsTheVideoForLater) {
  OnDevice();
  Boot();
  OpenLevel(35);
  Record().SetLifeAmount(0);
  // Forgets the calls made while the game was starting, so the count below covers this press
  // alone.
  host->Clear();
  ASSERT_TRUE(Press(std::string(kInfo) + "ButtonAD"));
  EXPECT_TRUE(Panel(UIType::BuyLife));
  EXPECT_EQ(host->Count("ShowVideo"), 0);
  // No free item is handed out either: it belongs to a start that takes place.
  EXPECT_TRUE(Choices().empty());
}

TEST_F(LevelInfoTest, ClosedItGoesAfterItsAnimationAndANewOneMayOpenMeanwhile) {
  Boot();
  OpenLevel(1);
  engine::GameObject* first = Panel(UIType::LevelInfo);
  ASSERT_TRUE(Press(std::string(kInfo) + "ButtonClose", 0.1f));
  EXPECT_FALSE(Panel(UIType::LevelInfo)) << "unregistered at once";
  // The old popup still covers the map while it fades: the cell is touched in code.
  engine::GameObject::Find("Level 1")->GetComponent<game::UILevelItem3>()->OnClick();
  engine::GameObject* second = Panel(UIType::LevelInfo);
  // The new popup must be another object, not the closing one brought back. The old pointer is
  // only compared, never followed, since its object is on the way out.
  ASSERT_TRUE(second && second != first);
  // Lets the old popup finish fading and go. Its end must not unregister the new one, which is now
  // held under the same type.
  Wait(0.6f);
  EXPECT_EQ(Panel(UIType::LevelInfo), second) << "the old one going takes nothing with it";
}

TEST_F(LevelInfoTest, ClosedOverThePlaySceneItGoesBackToTheMap) {
  Boot();
  OpenLevel(1);
  ASSERT_TRUE(Press(std::string(kInfo) + "ButtonPlay", 0));
  ASSERT_TRUE(WaitForScene("Play", 2));
  // Opened directly over the running level. Here closing has no map beneath to return to, so it
  // has to load the map's scene.
  ASSERT_TRUE(UI().ShowAndGetPanel(UIType::LevelInfo));
  Wait(0.5f);  // its pop-in
  ASSERT_TRUE(Press(std::string(kInfo) + "ButtonClose", 0));
  EXPECT_TRUE(WaitForScene("LevelSelect", 2));
}

}  // namespace
}  // namespace menutest
