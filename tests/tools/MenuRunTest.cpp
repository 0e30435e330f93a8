// The whole game through its screens, as `match3-sim run` plays it from the blank first scene:
// into a level from the map and back with the next level's popup, lives and the wall clock,
// the store, the daily reward, a chest and the first level's lesson.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/IOHelper.h"
#include "engine/Clock.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

using testsupport::Ran;

// Each test writes a script of clicks, waits and clock changes, lets Run play it in a separate
// process, and then checks the `scene` lines it printed and the record it saved. The data folder
// belongs to the fixture, so a second Run in the same test goes on from the first one's save,
// while another test starts afresh. StartWith builds on that: it lets the game write its first
// record, then edits the file before the real run. Scenes and Panels turn the output into values
// to compare.
struct MenuRun : testing::Test {
  testsupport::TempDir dir;

  // The seed is fixed so that a script meets the same boards each time; extra flags go after the
  // fixed arguments.
  Ran Run(const std::string& script, std::vector<std::string> flags = {}) {
    std::vector<std::string> args = {MATCH3_SIM, "run", "--data-dir", dir.str(), "--seed", "3"};
    args.insert(args.end(), flags.begin(), flags.end());
    return testsupport::RunProgram(args, testsupport::RunOptions().Input(script));
  }
  std::string SaveFile() const { return dir.str() + "/Save/GameData.sav"; }
  // The record as the game left it.
  game::GameData Record() const {
    auto r = game::IOHelper::GetData(SaveFile());
    // A missing record is reported here, and the empty one returned below lets the test go on to
    // its other checks without an exception.
    EXPECT_TRUE(r.data) << "no record in " << SaveFile();
    return r.data.value_or(game::GameData{});
  }
  // A first run writes the starting record; `edit` changes it for the next run.
  template <class F>
  void StartWith(F edit) {
    ASSERT_EQ(Run("scene\n").status, 0);
    // The edit starts from a record the game wrote, so fields a test does not set keep their
    // starting values.
    game::GameData d = Record();
    edit(d);
    ASSERT_TRUE(game::IOHelper::SetData(SaveFile(), d));
  }
  // Every `scene` line the run printed, in order.
  static std::vector<nlohmann::json> Scenes(const Ran& r) {
    std::vector<nlohmann::json> out;
    size_t start = 0;
    while (start < r.out.size()) {
      size_t end = r.out.find('\n', start);
      // A last line without a line end still counts: its end is the end of the text, and the next
      // start lies beyond it, which ends the loop.
      if (end == std::string::npos) end = r.out.size();
      const std::string line = r.out.substr(start, end - start);
      // Only lines that begin with the "scene" key are parsed, so what `state` and `calls` print
      // may stand between them.
      if (line.rfind("{\"scene\"", 0) == 0) out.push_back(nlohmann::json::parse(line));
      start = end + 1;
    }
    return out;
  }
  // The names keep the order in which they were printed, and the tests compare that order too.
  static std::vector<std::string> Panels(const nlohmann::json& scene) { return scene["panels"].get<std::vector<std::string>>(); }
};

// The button sits in the level's popup, so a script has to click a level and wait for the popup
// before it uses this.
const char* kPlay = "click CanvasUI2/PanelLevelInfo/Content/ButtonPlay\n";

TEST_F(MenuRun, FromTheBlankSceneThroughAWonLevelBackToTheNextLevelsPopup) {
  // The five `scene` commands become s[0] to s[4]: the blank scene, the map, the map with the
  // popup, the level, and the map again. The waits between them give each screen time to arrive.
  const std::string script = std::string("scene\nwait 4\nscene\nclick Level 1\nwait 1\nscene\n") + kPlay +
                             "wait 3\nscene\nclick ButtonPassGame\nwait 8\nstate\n"
                             "click CanvasUI2/Panels/UIWin/Content/ButtonQuit\nwait 3\nscene\n";
  Ran r = Run(script, {"--cheat"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto s = Scenes(r);
  ASSERT_EQ(s.size(), 5u) << r.out;
  EXPECT_EQ(s[0]["scene"], "EmptyScene");
  EXPECT_EQ(s[1]["scene"], "LevelSelect") << "through the start screen's preload";
  EXPECT_EQ(Panels(s[2]), std::vector<std::string>{"LevelInfo"});
  EXPECT_EQ(s[3]["scene"], "Play");
  EXPECT_NE(r.out.find("\"state\":\"GameWin\""), std::string::npos) << r.out;
  EXPECT_EQ(s[4]["scene"], "LevelSelect");
  EXPECT_EQ(Panels(s[4]), (std::vector<std::string>{"DailyReward", "LevelInfo"}))
      << "the day's reward after the first level, and the next level's popup";
  EXPECT_EQ(Record().levelProgress, 2);
  EXPECT_EQ(r.err, "") << "a quiet terminal";
}

TEST_F(MenuRun, OnTheDeviceTheScreensCallsAreListedAndTheHostsAnswersArrive) {
  for (bool device : {true, false}) {
    SCOPED_TRACE(device);
    Ran r = Run("wait 4\ncalls\nhost AddCoinAfter\ncalls\n", device ? std::vector<std::string>{"--device"}
                                                                      : std::vector<std::string>{});
    ASSERT_EQ(r.status, 0) << r.err;
    const bool asked = r.out.find(R"({"call":"ShowInterstitial","args":["home"]})") != std::string::npos;
    EXPECT_EQ(asked, device) << "the start screen asks the host for its advert: " << r.out;
    // Both passes use the same data folder, so the second goes on from the first one's save: 1000
    // + 30 = 1030 with the device, then 1030 + 30 = 1060 without it. Swapping the passes would
    // swap the sums.
    EXPECT_EQ(Record().coinCount, device ? 1030 : 1060) << "the host's coin answer is paid either way";
  }
}

TEST_F(MenuRun, WithoutALifeACellOpensTheBuyLifePopupUntilTheWallClockBringsOneBack) {
  // The last life went a second ago (stamps hold whole seconds, and a life comes back only
  // once more than 1800 s have gone by).
  StartWith([](game::GameData& d) {
    d.lifeAmount = 0;
    d.lastLifeDownTime = engine::Clock::Now().AddSeconds(-1).ToString();
  });
  // The life was lost a second before the run, so after `clock 1800` at least 1801 s have gone by,
  // just past the limit. That is far short of the time for a second life, which is why the record
  // ends with exactly one.
  Ran r = Run("clock 0\nwait 4\nclick Level 1\nwait 1\nscene\nclick CanvasUI2/PanelBuyLife/Content/ButtonClose\n"
              "clock 1800\nwait 1\nclick Level 1\nwait 1\nscene\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto s = Scenes(r);
  ASSERT_EQ(s.size(), 2u) << r.out;
  EXPECT_EQ(Panels(s[0]), std::vector<std::string>{"BuyLife"});
  EXPECT_EQ(Panels(s[1]), std::vector<std::string>{"LevelInfo"}) << "1800 s later a life is back";
  EXPECT_EQ(Record().lifeAmount, 1);
}

TEST_F(MenuRun, APurchaseInTheStoreGrantsItsCoins) {
  Ran r = Run("wait 4\nclick MapScreen/BottomBar/Tab0\nwait 1\nscene\n"
              "click CanvasUI2/PanelStore/Content/Scroll View/Viewport/Content/Item coins1000/Container/ButtonBuy\nwait 1\nscene\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto s = Scenes(r);
  ASSERT_EQ(s.size(), 2u) << r.out;
  EXPECT_EQ(Panels(s[0]), std::vector<std::string>{"Store"});
  EXPECT_EQ(Panels(s[1]), (std::vector<std::string>{"Store", "VideoReward"}));
  // The 1000 coins of a new record and the 1000 of the pack.
  EXPECT_EQ(Record().coinCount, 1000 + 1000);
  EXPECT_TRUE(Record().removeAds);
}

TEST_F(MenuRun, TheDailyRewardComesOnceADayAfterALevel) {
  const std::string level = std::string("click Level 1\nwait 1\n") + kPlay + "wait 3\nclick CanvasUI2/Panels/UIPause/Content/ButtonClose\n";
  const std::string home = "key escape\nwait 1\nclick CanvasUI2/Panels/UIPause/Content/ButtonHome\nwait 3\nscene\n";
  // Each `home` prints one scene, so the three visits give s[0] to s[2]. The reward and the video
  // popup are closed after the first visit, or they would still be listed in the second. The clock
  // then moves on by 86400 s, which is 24 hours, before the third.
  Ran r = Run("clock 0\nwait 4\n" + level + home + "click CanvasUI2/PanelDailyReward/Content/ButtonClose\nwait 1\n" +
              "click CanvasUI2/PanelVideoReward/Content/ButtonClose\nwait 1\n" + level + home +
              "clock 86400\n" + level + home);
  ASSERT_EQ(r.status, 0) << r.err;
  auto s = Scenes(r);
  ASSERT_EQ(s.size(), 3u) << r.out;
  EXPECT_EQ(Panels(s[0]), std::vector<std::string>{"DailyReward"});
  EXPECT_EQ(Panels(s[1]), std::vector<std::string>{}) << "once a day";
  EXPECT_EQ(Panels(s[2]), std::vector<std::string>{"DailyReward"}) << "the next day again";
  // Three visits but two days, so the second visit must not have been counted.
  EXPECT_EQ(Record().dailyRewardDays, 2);
}

TEST_F(MenuRun, AChestIsClaimedOnce) {
  // Progress names the level to play next, as winning level 1 sets it to 2; 21 therefore means
  // that level 20 is done.
  StartWith([](game::GameData& d) { d.levelProgress = 21; });
  // The same chest is clicked twice. The tap on the screen closes the popup with the props in
  // between, so the last scene shows only what the second click opened.
  Ran r = Run("wait 4\nclick MapScreen/BlueChest\nwait 1\nscene\ntap-screen 360 640\nwait 3\nscene\n"
              "click MapScreen/BlueChest\nwait 1\nscene\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto s = Scenes(r);
  ASSERT_EQ(s.size(), 3u) << r.out;
  EXPECT_EQ(Panels(s[0]), std::vector<std::string>{"GetProps"});
  EXPECT_EQ(Panels(s[1]), std::vector<std::string>{});
  EXPECT_EQ(Panels(s[2]), std::vector<std::string>{"GiftboxTip"}) << "the next milestone is 40";
  game::GameData d = Record();
  // The list is optional, so it is checked before the lines below look inside it.
  ASSERT_TRUE(d.playerLevelTaskDatas);
  EXPECT_TRUE((*d.playerLevelTaskDatas)[0].claimed);
  EXPECT_FALSE((*d.playerLevelTaskDatas)[1].claimed);
}

TEST_F(MenuRun, TheFirstLevelTeachesItsSwapAndTheSwapEndsTheLesson) {
  // The first wait leaves time for the lesson to appear, since the first scene has to show it; the
  // second lets the swap finish before the other scene is taken.
  Ran r = Run(std::string("wait 4\nclick Level 1\nwait 1\n") + kPlay + "wait 5\nscene\nswap 6 4 down\nwait 2\nscene\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto s = Scenes(r);
  ASSERT_EQ(s.size(), 2u) << r.out;
  auto shown = [](const nlohmann::json& j) { return j["shown"].get<std::vector<std::string>>(); };
  // The lesson is looked up by name because other things may be shown along with it.
  auto has = [](const std::vector<std::string>& v, const char* x) { return std::find(v.begin(), v.end(), x) != v.end(); };
  EXPECT_TRUE(has(shown(s[0]), "UINewbieHelp")) << s[0].dump();
  EXPECT_FALSE(has(shown(s[1]), "UINewbieHelp")) << s[1].dump();
}

}  // namespace
