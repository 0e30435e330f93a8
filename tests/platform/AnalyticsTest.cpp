// Analytics events: the table, once-only marks and the events of purchases, levels and logins.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/InitScript.h"
#include "engine/FileSystem.h"
#include "tests/platform/BridgeFixture.h"

using namespace game;
using bridgetest::BridgeFixture;

namespace {
// Checks which analytics events leave the game and under which tokens. A test either loads its own
// table through With or uses the shipped one, then calls the event manager and reads back what
// went out. Tracked gives the tokens that reached the host, while EventsSent gives event names.
// Once-only marks live in the player preferences, so wiping those makes an event sendable again.
struct Analytics : BridgeFixture {
  // The table has to be replaced before Reset, because the next Instance call builds a manager
  // that reads it. Anything that affects the reading, such as useSDK, must be set before this
  // call.
  KestleEventManager& With(const std::string& table) {
    engine::Resources::OverrideText(KestleEventManager::configPath, table);
    KestleEventManager::Reset();
    return KestleEventManager::Instance();
  }
  // Keeps the order of the calls and repeats, so a test can compare the whole sequence. Calls to
  // other classes or methods are left out.
  std::vector<std::string> Tracked() const {
    std::vector<std::string> out;
    for (const auto& c : host->calls())
      if (c.className == KestleEventManager::AdjustKestle && c.method == "trackEvent") out.push_back(c.args[0].text());
    return out;
  }
};
}  // namespace

TEST_F(Analytics, AOnceOnlyEventGoesOnceUntilThePreferencesAreWiped) {
  // The third cell is the mark: 1 sends the event once, 2 sends it each time.
  KestleEventManager& k = With("n_start_3,abc123,1\nn_video_all,zz9zz9,2\n");
  k.SendEvent("n_start_3");
  k.SendEvent("n_start_3");
  k.SendEvent("n_video_all");
  k.SendEvent("n_video_all");
  k.SendEvent("n_start_4");  // not in the table
  EXPECT_EQ(Tracked(), (std::vector<std::string>{"abc123", "zz9zz9", "zz9zz9"}));
  // The mark is stored under the token, not the event name, so giving an event a new token lets it
  // go out once more. Repeat events leave no mark.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("[/!KESTLEEVENTMANGER~/][abc123]"), 1);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("[/!KESTLEEVENTMANGER~/][zz9zz9]"));
  EXPECT_TRUE(engine::Log::Contains("SendAdjustEvent:Name=n_start_3,ID=abc123,MarkType=Single"));
  EXPECT_TRUE(engine::Log::Contains("SendAdjustEvent:Name=n_video_all,ID=zz9zz9,MarkType=Repeat"));

  engine::PlayerPrefs::DeleteAll();
  k.SendEvent("n_start_3");
  // The last token before the wipe was zz9zz9, so finding abc123 at the end proves a new send. The
  // manager is the same one, so it must look at the preferences again and not rely on memory.
  EXPECT_EQ(Tracked().back(), "abc123");
}

TEST_F(Analytics, TheTableKeepsItsGoodLinesAndNamesTheBadOnes) {
  const auto parse = ParseAdjustMarkTable(
      "a_one,aaaaaa,1\r\n"
      "a_two,bbbbbb,2\r\n"
      "\r\n"
      "a_three,cccccc\n"
      ",dddddd,1\n"
      "a_four,TOKEN1,1\n"
      "a_five,eeeee,1\n"
      "a_one,ffffff,2\n"
      "a_six,gggggg,x\n"
      "a_seven,hhhhhh,2\r\n");
  ASSERT_EQ(parse.rows.size(), 4u);
  EXPECT_EQ(parse.rows[1].eventName, "a_two");
  EXPECT_EQ(parse.rows[1].markType, MarkType::Repeat) << "a CR before the line end is not part of the mark";
  // This is a_six, whose mark is "x": an unreadable mark does not drop the line but falls back to
  // sending once.
  EXPECT_EQ(parse.rows[2].markType, MarkType::Single);
  EXPECT_EQ(parse.rows[3].markType, MarkType::Repeat);
  // Line numbers start at 1 and count empty lines, so they match what an editor shows. The final
  // line break adds no entry.
  EXPECT_EQ(parse.skipped, (std::vector<std::string>{
                               "line 3: empty",
                               "line 4: fewer than three cells",
                               "line 5: no event name",
                               "line 6: token \"TOKEN1\" is not six lower-case letters and digits",
                               "line 7: token \"eeeee\" is not six lower-case letters and digits",
                               "line 8: event \"a_one\" repeats an earlier line",
                           }));

  // A bad line costs only itself: the manager logs it and still loads the event after it.
  KestleEventManager& k = With("a_one,aaaaaa,1\nbroken\na_two,bbbbbb,2\n");
  EXPECT_EQ(k.eventList.size(), 2u);
  EXPECT_TRUE(engine::Log::Contains("Config/AdjustMarkTable line 2: fewer than three cells; line skipped"));
  k.SendEvent("a_two");
  EXPECT_EQ(Tracked(), std::vector<std::string>{"bbbbbb"});
}

TEST_F(Analytics, TheShippedTableCarriesEveryEventTheGameSends) {
  // Read straight from the assets folder, so a table overridden through Resources has no influence
  // here.
  auto text = engine::FileSystem::ReadFile(std::string(MATCH3_ASSETS) + "/Config/AdjustMarkTable.csv");
  ASSERT_TRUE(text);
  const auto parse = ParseAdjustMarkTable(*text);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(parse.skipped.empty()) << parse.skipped.front();
  for (const char* name : kAdjustEventNames) {
    bool found = false;
    for (const auto& r : parse.rows) found |= r.eventName == name;
    EXPECT_TRUE(found) << name;
  }
  std::set<std::string> tokens;
  // insert reports false for a token already seen. Since once-only marks are stored by token, two
  // events sharing one would block each other.
  for (const auto& r : parse.rows) EXPECT_TRUE(tokens.insert(r.eventID).second) << "two events share " << r.eventID;
}

TEST_F(Analytics, WithTheBridgeSwitchedOffNothingIsReadOrSent) {
  // Switched off before the manager is built, so the table is not read at all and the event list
  // stays empty.
  sdk->useSDK = false;
  KestleEventManager& k = With("n_start_1,aaaaaa,2\n");
  EXPECT_TRUE(k.eventList.empty());
  k.SendEvent("n_start_1");
  k.KesPurchaseTimes();
  EXPECT_TRUE(Tracked().empty());
  EXPECT_TRUE(EventsSent().empty());
}

TEST_F(Analytics, TheNamedHelpersSendTheirEvents) {
  KestleEventManager& k = KestleEventManager::Instance();  // the shipped table
  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> sent;
  };
  // An empty list means that nothing may be sent, as for levels 0 and 21. A watched video sends
  // two events, the common one and its own. That one begins with a digit, which a C++ name cannot,
  // hence n_ in the enumerator and 2_ in the event.
  const Case cases[] = {
      {"level 3", [&] { k.KestleStartLevel(3); }, {"n_start_3"}},
      {"level 21", [&] { k.KestleStartLevel(21); }, {}},
      {"level 0", [&] { k.KestleStartLevel(0); }, {}},
      {"shop", [&] { k.KestleEnterPage(PageType::PAGE_SHOP); }, {"n_buycoins_dialog"}},
      {"home page", [&] { k.KestleEnterPage(PageType::PAGE_HOME); }, {}},
      {"click", [&] { k.KestleShopItemButtonClick(SKUID::coin4999); }, {"n_buy4999_click"}},
      {"pack bought", [&] { k.KesPurchaseSuccess(SKUID::pack2499); }, {"n_buydiscount4_buy"}},
      {"unknown product", [&] { k.KesPurchaseSuccess("q5.unknown"); }, {}},
      {"video", [&] { k.KestleWatchVideo(AdjustEventName::n_addlife_video_ad_click); },
       {"n_video_all", "2_addlife_video_ad_click"}},
      {"button", [&] { k.KestleShowVideoButton(AdjustEventName::n_video_login_button); }, {"n_video_login_button"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the events of the previous case, so each comparison sees only its own.
    engine::Log::Clear();
    c.act();
    EXPECT_EQ(EventsSent(), c.sent);
  }
  // Watching the life video also leaves a mark in InitScript, a side effect of the "video" case
  // above.
  EXPECT_EQ(InitScript::IsWatchedVideo(InitScript::VIDEO_LIFE), 1);
}

TEST_F(Analytics, PurchaseCountsAndLoginStreaks) {
  KestleEventManager& k = KestleEventManager::Instance();
  // The purchase is counted before the thresholds are looked at: 15 becomes 16, which also sends
  // the event for more than 15.
  engine::PlayerPrefs::SetInt(InitScript::TOTAL_PAY_TIMES, 15);
  k.KesPurchaseTimes();
  EXPECT_EQ(EventsSent(), (std::vector<std::string>{"money_pay", "money_pay_15more"}));
  EXPECT_EQ(InitScript::GetTotalPayTimes(), 16);

  // The index is the number of days in a row. The events add up: on day 5 those for days 2, 3 and
  // 4 go out again, in this order, because their marks were wiped.
  const std::vector<std::vector<std::string>> byDays = {
      {},
      {},
      {"n_login_continue_2d"},
      {"n_login_continue_2d", "n_login_continue_3d", "n_than_3d"},
      {"n_login_continue_2d", "n_login_continue_3d", "n_than_3d", "n_login_continue_4d"},
      {"n_login_continue_2d", "n_login_continue_3d", "n_than_3d", "n_login_continue_4d", "n_login_continue_5d"},
  };
  for (size_t d = 0; d < byDays.size(); ++d) {
    SCOPED_TRACE(d);
    engine::PlayerPrefs::DeleteAll();  // the streak events go once an installation
    // Has to follow DeleteAll, which would wipe the day count too.
    engine::PlayerPrefs::SetInt(InitScript::CONTINUOUS_LOGIN_DAYS, static_cast<int>(d));
    engine::Log::Clear();
    k.KestleContinuousLoginDay();
    EXPECT_EQ(EventsSent(), byDays[d]);
  }
}
