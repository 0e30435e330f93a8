// The store table: the shipped table, the reading rules and malformed lines.
#include <gtest/gtest.h>

#include <string>

#include "core/StaticConfigManager.h"
#include "engine/Log.h"
#include "engine/Resources.h"

using namespace game;
using engine::Log;
using engine::Resources;

namespace {
// Checks how ParseSKUTable turns comma-separated text into product rows and how
// StaticConfigManager serves those rows by product id. The parsing tests hand text straight to
// ParseSKUTable and compare its rows and its list of skipped lines. The manager tests go through
// Resources, where an override takes the place of the shipped asset, and the first Instance()
// after a Reset() does the loading. Overrides, loaded assets, the manager and the log outlive a
// single test, so the fixture clears them first; otherwise a table loaded by one test would answer
// the next.
struct SKUTableTest : ::testing::Test {
  void SetUp() override {
    Resources::ClearOverrides();
    Resources::UnloadUnusedAssets();
    StaticConfigManager::Reset();
    Log::Clear();
  }
  void TearDown() override {
    Resources::ClearOverrides();
    Resources::UnloadUnusedAssets();
    StaticConfigManager::Reset();
  }
};

const std::string kPrefix = "q5_vmel047230619.";
}  // namespace

TEST_F(SKUTableTest, ShippedTableHasEveryProductWithoutASkippedLine) {
  auto asset = Resources::Load<engine::TextAsset>("Config/SKUTable");
  ASSERT_TRUE(asset);
  SKUTableParse p = ParseSKUTable(asset->text);
  ASSERT_TRUE(p.ok);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(p.skipped.empty()) << p.skipped.front();

  // Every product id the Android side knows; the price is in the id's last part, the coins
  // of a coin bundle in its first.
  struct Product { const char* part; int coins; };
  const Product products[] = {
      {"coins1000.0099", 1000}, {"coins5500.0499", 5500}, {"coins12000.0999", 12000},
      {"coins25000.1999", 25000}, {"coins70000.4999", 70000}, {"coins150000.9999", 150000},
      {"coinspack1.0199", -1}, {"coinspack2.0399", -1}, {"coinspack3.0799", -1},
      {"coinspack4.2499", -1}, {"coinspack5.3999", -1}, {"coinspack6.8999", -1},
      {"adsremove.0099", 0},
  };
  // The loop below would notice a missing product but not an extra one; the count catches a row
  // added to the table and not listed here.
  ASSERT_EQ(p.rows.size(), std::size(products));
  StaticConfigManager& table = StaticConfigManager::Instance();
  ASSERT_TRUE(table.loaded());
  EXPECT_TRUE(Log::Contains("SKUTable loaded: 13 products"));
  for (const Product& pr : products) {
    SCOPED_TRACE(pr.part);
    const SKUConfigData* row = table.GetSKUConfigData(kPrefix + pr.part);
    ASSERT_NE(row, nullptr);
    const std::string part = pr.part;
    // The last four characters are cents: "coins5500.0499" gives "0499", which stoi reads as 499,
    // so 4.99 is expected.
    const int cents = std::stoi(part.substr(part.size() - 4));
    EXPECT_FLOAT_EQ(row->usd, cents / 100.0f);
    EXPECT_EQ(row->isPack, part.rfind("coinspack", 0) == 0);
    // Packs carry -1 because the digit in their id numbers the pack and says nothing of its coins;
    // for them any amount above zero will do.
    if (pr.coins >= 0) {
      EXPECT_EQ(row->coinAmount, pr.coins);
    }
    EXPECT_FALSE(row->name.empty());
    if (row->isPack) {
      EXPECT_GT(row->coinAmount, 0);
    }
  }
  EXPECT_EQ(table.GetSKUConfigData("q5_vmel047230619.coins999.0001"), nullptr);
}

TEST_F(SKUTableTest, EitherLineEndGivesTheSameRows) {
  const std::string lf = "SKUID,Name,USD,IsPack,CoinAmount\na,A,0.99,0,10\nb,B,1.5,1,20\n";
  std::string crlf;
  // CoinAmount is the last column, so a CR left on the line would end up in that cell.
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  SKUTableParse a = ParseSKUTable(lf), b = ParseSKUTable(crlf);
  EXPECT_EQ(a.rows, b.rows);
  ASSERT_EQ(a.rows.size(), 2u);
  EXPECT_EQ(a.rows[1].name, "B");
  EXPECT_EQ(a.rows[1].coinAmount, 20);
}

TEST_F(SKUTableTest, ColumnsNotGivenKeepZero) {
  // The text also ends without a line feed, and its last row still counts. Comparing the whole row
  // covers the columns the header lacks.
  SKUTableParse p = ParseSKUTable("SKUID,Name,USD,IsPack,CoinAmount\nq5_vmel047230619.coins1000.0099,Coins,0.99,0,1000");
  ASSERT_EQ(p.rows.size(), 1u);
  SKUConfigData want;
  want.id = "q5_vmel047230619.coins1000.0099";
  want.name = "Coins";
  want.usd = 0.99f;
  want.coinAmount = 1000;
  EXPECT_EQ(p.rows[0], want);
}

TEST_F(SKUTableTest, CellRules) {
  // Columns in another order, an unknown column, and cells that read leniently.
  const std::string text =
      "Extra,InfiniteLifeTime,IsPack,SKUID,USD,CoinAmount,Hammer,Same,BeforeBomb,BeforeRainbow,Name\n"
      "x,,1,p1,1.99,5,1,2,3,4,Pack One\n"
      "x,-1,yes,p2,2,6,,,,,Pack Two\n"
      "x,24,0,p3,3.5,7,0,0,0,0,Three\n"
      "x,0,,p4,4,8\n";
  SKUTableParse p = ParseSKUTable(text);
  ASSERT_TRUE(p.skipped.empty()) << p.skipped.front();
  ASSERT_EQ(p.rows.size(), 4u);
  // "1" and "yes" both mean a pack, while "0" and an empty cell do not.
  EXPECT_TRUE(p.rows[0].isPack);
  EXPECT_EQ(p.rows[0].infiniteLifeTime, 0);
  EXPECT_EQ(p.rows[0].hammerAmount, 1);
  EXPECT_EQ(p.rows[0].same, 2);
  EXPECT_EQ(p.rows[0].bomb, 3);
  EXPECT_EQ(p.rows[0].beforeRainbow, 4);
  EXPECT_EQ(p.rows[0].name, "Pack One");
  EXPECT_TRUE(p.rows[1].isPack);
  EXPECT_EQ(p.rows[1].infiniteLifeTime, -1);
  EXPECT_EQ(p.rows[1].usd, 2.0f);
  EXPECT_FALSE(p.rows[2].isPack);
  EXPECT_EQ(p.rows[2].infiniteLifeTime, 24);
  EXPECT_FALSE(p.rows[3].isPack);
  // The fourth row stops after CoinAmount, six cells of eleven; a short line is accepted and its
  // missing name stays empty.
  EXPECT_EQ(p.rows[3].name, "");
}

TEST_F(SKUTableTest, MalformedLinesAreSkippedByNameAndTheRestStays) {
  const std::string text =
      "SKUID,Name,USD,IsPack,CoinAmount,Hammer\n"
      "good1,G,0.99,0,100,0\n"
      "good1,Again,0.99,0,100,0\n"
      "wide,W,0.99,0,100,0,extra\n"
      "badusd,B,0,99,0,100,0\n"
      "commausd,B,\"0,99\",0,100\n"
      "emptycoins,E,0.99,0,,0\n"
      "badhammer,H,0.99,0,100,two\n"
      "\n"
      ",NoId,0.99,0,1\n"
      "nanusd,N,nan,0,1\n"
      "good2,G,4.99,1,200,3\n";
  // Cells are split at each comma, quotes or not: "0,99" in quotes becomes two cells, so USD is
  // left as a quote mark and 0. An empty CoinAmount costs the line, unlike the empty Hammer cell
  // in the test above.
  SKUTableParse p = ParseSKUTable(text);
  ASSERT_EQ(p.rows.size(), 2u);
  EXPECT_EQ(p.rows[0].id, "good1");
  EXPECT_EQ(p.rows[1].id, "good2");
  EXPECT_EQ(p.rows[1].hammerAmount, 3);
  const std::vector<std::string> want = {
      "line 3: product id \"good1\" repeats an earlier line",
      "line 4: more cells than the header",
      "line 5: more cells than the header",
      "line 6: USD \"\"0\" is not a price",
      "line 7: CoinAmount \"\" is not a whole number",
      "line 8: Hammer \"two\" is not a whole number",
      "line 9: empty",
      "line 10: no product id",
      "line 11: USD \"nan\" is not a price",
  };
  EXPECT_EQ(p.skipped, want);

  // The same text through the manager: skipped lines do not make the table count as not loaded.
  Resources::OverrideText("Config/SKUTable", text);
  StaticConfigManager& t = StaticConfigManager::Instance();
  EXPECT_TRUE(t.loaded());
  EXPECT_NE(t.GetSKUConfigData("good2"), nullptr);
  EXPECT_TRUE(Log::Contains("store table Config/SKUTable line 4: more cells than the header; line skipped"));
}

TEST_F(SKUTableTest, MissingTableIsReadAgainOnTheNextUse) {
  Resources::Override(typeid(engine::TextAsset), "Config/SKUTable", nullptr);
  EXPECT_FALSE(StaticConfigManager::Instance().loaded());
  EXPECT_TRUE(Log::Contains("store table Config/SKUTable is missing"));
  Resources::OverrideText("Config/SKUTable", "SKUID,USD,CoinAmount\nz,1.25,3\n");
  // The failed load is not remembered, so this call reads the table again without a Reset().
  EXPECT_TRUE(StaticConfigManager::Instance().loaded());
  EXPECT_EQ(StaticConfigManager::Instance().GetSKUConfigData("z")->coinAmount, 3);
}
