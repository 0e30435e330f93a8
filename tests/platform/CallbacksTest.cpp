// The host app's answers: leaderboard data, verified purchases and the quit dialog. Text that
// does not read is logged and changes nothing.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "tests/platform/BridgeFixture.h"

using namespace game;
using bridgetest::BridgeFixture;

namespace {
struct Callbacks : BridgeFixture {
  int rankRefreshes = 0;
  void SetUp() override {
    // The base set-up empties the screens table, so the hook has to be installed after it.
    BridgeFixture::SetUp();
    AndroidSDKManager::screens.RefreshRank = [this] { ++rankRefreshes; };
    CountRefreshes();
  }
  void TearDown() override {
    // TheQuitDialogsAnswer ends with a quit requested; without this reset it would still stand
    // when the next test starts.
    engine::Application::ResetQuit();
    BridgeFixture::TearDown();
  }
  // Sends text the way the host does, by object and method name. True means only that a receiver
  // took it, not that the text could be read.
  bool Message(const std::string& text) { return engine::HostBridge::SendCallback("AndroidSDKManager", "OnSDKMessage", text); }
  // The entries are JSON carried inside a JSON string. Building the message through the library
  // escapes their inner quotes.
  static std::string Board(int id, const std::string& which, const std::string& entries) {
    nlohmann::json j = {{"ID", id}, {"intValue", 0}, {"stringValue", which}, {"stringValue2", entries}};
    return j.dump();
  }
};
}  // namespace

TEST_F(Callbacks, TheLeaderboardAndThePlayersEntryAreStoredAndShown) {
  // The two entries differ on purpose: Ann's rank and score are texts, Bo's are numbers and his
  // imageUrl is missing. Bo is stored as "2", "150" and an empty picture text.
  Message(Board(401, "high_level",
                R"([{"userName":"Ann","rank":"1","score":"300","imageUrl":"","playerId":"p1"},)"
                R"({"userName":"Bo","rank":2,"score":150,"playerId":"p2"}])"));
  ASSERT_TRUE(record->RankDataList);
  ASSERT_EQ(record->RankDataList->size(), 2u);
  EXPECT_EQ((*record->RankDataList)[1], (RankItemData{"Bo", "2", "150", "", "p2"}));
  // Message 402 carries one object, where 401 carries an array.
  Message(Board(402, "high_level", R"({"userName":"Me","rank":"17","score":"42","imageUrl":"u","playerId":"me"})"));
  ASSERT_TRUE(record->PlayerRankData);
  EXPECT_EQ(record->PlayerRankData->rank, "17");
  EXPECT_EQ(rankRefreshes, 2);
  EXPECT_EQ(refreshes, 2);
  EXPECT_EQ(host->Lines()[0], "CallMethod.SLog(\"OnSDKMessage\")");
  EXPECT_EQ(host->Lines()[1], "CallMethod.SLog(\"OnSDKMessage=>ID:401\")");
}

TEST_F(Callbacks, AVerifiedPurchaseSendsItsEvent) {
  // The product id travels in stringValue. The analytics event is picked from it, here
  // buydiscount2 for pack0399.
  Message(R"({"ID":601,"intValue":0,"stringValue":")" + std::string(SKUID::pack0399) + R"(","stringValue2":null})");
  EXPECT_EQ(EventsSent(), std::vector<std::string>{"buydiscount2"});
}

TEST_F(Callbacks, MessagesThatDoNotReadChangeNothing) {
  const std::string good = R"([{"userName":"Ann","rank":"1","score":"3","imageUrl":"","playerId":"p1"}])";
  // Each text breaks at a different depth: the outer JSON, the type or range of a field, the
  // board's name, or the entries inside. 4294967697 is 2^32 + 401, so an ID cut down to 32 bits
  // would pass for 401. 401.0 equals 401 but is not an integer, and 1e40 does not fit an int. The
  // last text is 2 MiB of spaces.
  const std::string cases[] = {
      "",
      "not json",
      "[401]",
      R"({"intValue":0,"stringValue":"high_level"})",
      R"({"ID":"401","stringValue":"high_level","stringValue2":"[]"})",
      R"({"ID":401.0,"stringValue":"high_level","stringValue2":"[]"})",
      R"({"ID":99999999999999999999,"stringValue":"high_level","stringValue2":"[]"})",
      R"({"ID":4294967697,"stringValue":"high_level","stringValue2":"[]"})",
      R"({"ID":401,"intValue":1e40,"stringValue":"high_level","stringValue2":"[]"})",
      R"({"ID":401,"stringValue":7,"stringValue2":"[]"})",
      Board(401, "other", good),
      Board(401, "high_level", "not json"),
      Board(401, "high_level", R"({"userName":"Ann"})"),
      Board(401, "high_level", R"([{"userName":["Ann"]}])"),
      Board(401, "high_level", R"([{"userName":"Ann"}, 3])"),
      R"({"ID":401,"stringValue":"high_level"})",
      Board(402, "high_level", "[]"),
      R"({"ID":601,"stringValue":null})",
      Board(777, "high_level", good),
      std::string(2 << 20, ' '),
  };
  for (const std::string& text : cases) {
    // Cut to 80 characters because one of the cases is 2 MiB long.
    SCOPED_TRACE(text.substr(0, 80));
    // Without this, a line logged for an earlier case could satisfy the check at the end of the
    // loop.
    engine::Log::Clear();
    EXPECT_TRUE(Message(text)) << "the callback is taken, not lost in the engine";
    EXPECT_FALSE(record->RankDataList);
    EXPECT_FALSE(record->PlayerRankData);
    EXPECT_EQ(rankRefreshes, 0);
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(EventsSent().empty());
    // "other" is a leaderboard the game does not keep: not a fault.
    if (text.find("\"other\"") == std::string::npos) {
      EXPECT_TRUE(engine::Log::Contains("ignored") || engine::Log::Contains("refused"));
    }
  }
}

TEST_F(Callbacks, TheQuitDialogsAnswer) {
  int flagCleared = 0;
  AndroidSDKManager::screens.ClearQuitDialogFlag = [&] { ++flagCleared; };
  // Only the exact texts "1" and "0" count as answers. "1 " and "0x1" are here because a lenient
  // number parser could read both as 1.
  for (const char* text : {"2", "-1", "", "one", "70000", "1 ", "0x1"})
    engine::HostBridge::SendCallback("AndroidSDKManager", "OnDialogPopUpCallBack", text);
  EXPECT_FALSE(engine::Application::QuitRequested());
  EXPECT_EQ(flagCleared, 0);
  EXPECT_TRUE(Calls().empty());

  // "1" means the player stays: the dialog's flag is cleared and the native advert taken down,
  // with no quit.
  engine::HostBridge::SendCallback("AndroidSDKManager", "OnDialogPopUpCallBack", "1");
  EXPECT_EQ(flagCleared, 1);
  EXPECT_EQ(Calls(), std::vector<std::string>{"HideNative()"});
  EXPECT_FALSE(engine::Application::QuitRequested());

  // "0" comes last because a quit request stays set, and the checks above need it to be still
  // false.
  engine::HostBridge::SendCallback("AndroidSDKManager", "OnDialogPopUpCallBack", "0");
  EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST_F(Callbacks, TheHostCanAddCoins) {
  const int coins = record->CoinCount();
  engine::HostBridge::SendCallback("AndroidSDKManager", "AddCoinAfter", "");
  // The callback's text plays no part in the amount: two calls at 30 coins each make 60.
  engine::HostBridge::SendCallback("AndroidSDKManager", "AddCoinAfter", "ignored text");
  EXPECT_EQ(record->CoinCount(), coins + 60);
}

TEST(SDKDataJson, KeysInOrderAndMissingTextsAsNull) {
  SDKData d{41, 7, "a", std::nullopt};
  EXPECT_EQ(ToJson(d).dump(), R"({"ID":41,"intValue":7,"stringValue":"a","stringValue2":null})");
  std::string why;
  // The round trip shows that null reads back as a missing text and not as an empty one.
  EXPECT_EQ(ParseSDKData(ToJson(d).dump(), why), d);
}
