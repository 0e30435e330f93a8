/*
 * Checks that the constant tables of paths, kinds, skins, refill keys and booster prices agree
 * with one another. The first test sends each entry of kConfigEntries and two kind-keyed
 * dictionaries through one shared path or name check; most later tests rebuild the expected string
 * from a stem and a colour number and compare it with the stored one. Code counts colours from 1
 * to 6 while most of the stored names count from 0, so a shift of n - 1 runs through these tests.
 * They read constant data only and need no fixture or set-up order.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/Configure.h"
#include "engine/Resources.h"

using namespace game;

namespace {

// Turns a null constant into "", because building a std::string from a null pointer is undefined;
// a missing name then shows up as an ordinary mismatch.
std::string Str(const char* s) { return s ? s : ""; }

// A path of data that the resource store accepts: relative, no "." or "..", no empty element,
// no backslash, no blank.
void ExpectWellFormedPath(std::string_view what, std::string_view path) {
  EXPECT_TRUE(engine::Resources::IsSafePath(path)) << what << " = \"" << path << "\"";
  EXPECT_EQ(path.find("//"), std::string_view::npos) << what;
  // Precondition: path is not empty, since back() on an empty view is undefined.
  EXPECT_NE(path.back(), '/') << what << " ends in '/' but is not a folder prefix";
  EXPECT_EQ(path.find_first_of(" \t\r\n"), std::string_view::npos) << what;
}

}  // namespace

TEST(ConfigurePaths, EveryNamedPathIsWellFormed) {
  int folders = 0;
  for (const ConfigEntry& e : kConfigEntries) {
    std::string_view v = e.value;
    // ASSERT, not EXPECT: the Folder case calls v.back(), which needs at least one character, so
    // an empty value has to end the test here.
    ASSERT_FALSE(v.empty()) << e.name;
    switch (e.kind) {
      case ConfigEntryKind::Path:
        ExpectWellFormedPath(e.name, v);
        break;
      case ConfigEntryKind::Folder:
        // Exactly one trailing slash, and what stands before it is a path.
        ++folders;
        ASSERT_EQ(v.back(), '/') << e.name;
        // "A/B/" is passed on as "A/B", since the shared check rejects a final slash. A value
        // ending in "//" still fails, because one slash is left after the cut.
        ExpectWellFormedPath(e.name, v.substr(0, v.size() - 1));
        break;
      case ConfigEntryKind::Name:
        // A Name is a single element, so either kind of slash or a blank in it is an error.
        EXPECT_EQ(v.find_first_of("/\\ "), std::string_view::npos) << e.name;
        break;
    }
  }
  // Keeps the Folder branch honest: if no entry had that kind, its checks would never run and the
  // loop would still pass.
  EXPECT_GT(folders, 0);
  // These tables are keyed by kind and have no constant's name to show, so ItemTypeName labels the
  // failure.
  for (const auto& [kind, path] : Configure::TypeResourcePathDict)
    ExpectWellFormedPath(ItemTypeName(kind), path);
  for (const auto& [kind, path] : Configure::typePrefixDict)
    ExpectWellFormedPath(ItemTypeName(kind), path);
}

TEST(ConfigurePaths, ColourFamiliesCountFromZeroAndAreComplete) {
  // In each of these arrays slot n - 1 holds the constant of colour n. The constants are separate
  // names, so one with the wrong digit is caught only by listing them by hand.
  const char* cookies[] = {Configure::Cookie1, Configure::Cookie2, Configure::Cookie3,
                           Configure::Cookie4, Configure::Cookie5, Configure::Cookie6};
  const char* cols[] = {Configure::cookie1ColumnBreaker, Configure::cookie2ColumnBreaker,
                        Configure::cookie3ColumnBreaker, Configure::cookie4ColumnBreaker,
                        Configure::cookie5ColumnBreaker, Configure::cookie6ColumnBreaker};
  const char* rows[] = {Configure::cookie1RowBreaker, Configure::cookie2RowBreaker,
                        Configure::cookie3RowBreaker, Configure::cookie4RowBreaker,
                        Configure::cookie5RowBreaker, Configure::cookie6RowBreaker};
  const char* bombs[] = {Configure::Cookie1BombBreaker, Configure::cookie2BombBreaker,
                         Configure::cookie3BombBreaker, Configure::cookie4BombBreaker,
                         Configure::cookie5BombBreaker, Configure::cookie6BombBreaker};
  const char* fish[] = {Configure::butterfly1, Configure::butterfly2, Configure::butterfly3,
                        Configure::butterfly4, Configure::butterfly5, Configure::butterfly6};
  const char* eggs[] = {Configure::egg1, Configure::egg2, Configure::egg3,
                        Configure::egg4, Configure::egg5, Configure::egg6};
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE("colour " + std::to_string(n));
    // Colour 1 gives "0" and colour 6 gives "5", so Cookie1 must equal cookiePrefix + "0" and
    // cookie6ColumnBreaker must end in "col5".
    const std::string idx = std::to_string(n - 1);
    EXPECT_EQ(Str(cookies[n - 1]), Str(Configure::cookiePrefix) + idx);
    // Columns, rows and bombs are compared with a spelled-out folder, the other three families
    // with their prefix constant. Moving a prefix together with its six constants therefore
    // passes, while moving the col, row or bomb files needs a change here too.
    EXPECT_EQ(Str(cols[n - 1]), "Prefabs/Cookies/col" + idx);
    EXPECT_EQ(Str(rows[n - 1]), "Prefabs/Cookies/row" + idx);
    EXPECT_EQ(Str(bombs[n - 1]), "Prefabs/Cookies/bomb" + idx);
    EXPECT_EQ(Str(fish[n - 1]), Str(Configure::butterflyPrefix) + idx);
    EXPECT_EQ(Str(eggs[n - 1]), Str(Configure::eggPrefix) + idx);
  }

  // Layer families count from 1.
  const char* stones[] = {Configure::Stone1, Configure::Stone2, Configure::Stone3,
                          Configure::Stone4, Configure::Stone5};
  const char* coconuts[] = {Configure::Coconut1, Configure::Coconut2, Configure::Coconut3,
                            Configure::Coconut4, Configure::Coconut5};
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(Str(stones[n - 1]), "Prefabs/Items/stone" + std::to_string(n));
    EXPECT_EQ(Str(coconuts[n - 1]), "Prefabs/Items/move_stone" + std::to_string(n));
  }
  const char* chocolates[] = {Configure::Chocolate3, Configure::Chocolate4, Configure::Chocolate5,
                              Configure::Chocolate6};
  // The family starts at 3, so the slot is n - 3: n = 3 reads slot 0 and expects "chocolate_3", n
  // = 6 reads slot 3, the last one.
  for (int n = 3; n <= 6; ++n)
    EXPECT_EQ(Str(chocolates[n - 3]), "Prefabs/Items/chocolate_" + std::to_string(n));
}

// Every special kind of every colour has its sprite, its prefix and its skin, each naming the
// same colour (a row/column mix-up or an off-by-one shows here).
TEST(ConfigureTables, SpecialKindsOfEveryColourAreCoveredWithTheirOwnColour) {
  // Ties the function that turns a colour number into a special kind to the sprite prefix and the
  // skin stem which that kind must lead to.
  struct Family {
    ItemType (*of)(int);
    const char* spritePrefix;
    const char* skin;
  } families[] = {
      {&ColumnBreakerOf, Configure::CookieColumnBreakerPrefix, "col"},
      {&RowBreakerOf, Configure::CookieRowBreakerPrefix, "row"},
      {&BombBreakerOf, Configure::CookieBombBreakerPrefix, "bomb"},
  };
  for (const Family& f : families) {
    for (int n = 1; n <= 6; ++n) {
      const ItemType t = f.of(n);
      SCOPED_TRACE(std::string(ItemTypeName(t)));
      const std::string idx = std::to_string(n - 1);
      // Find gives a pointer to the stored value, itself a const char*, or null when the key is
      // absent. Both results are asserted before they are dereferenced below.
      const char* const* sprite = Configure::TypeResourcePathDict.Find(t);
      const char* const* prefix = Configure::typePrefixDict.Find(t);
      ASSERT_NE(sprite, nullptr);
      ASSERT_NE(prefix, nullptr);
      EXPECT_EQ(Str(*sprite), Str(f.spritePrefix) + idx);
      // For these kinds typePrefixDict holds the complete sprite path, digit included. Butterflies
      // differ: their entry is the bare prefix, as the next test shows.
      EXPECT_EQ(Str(*prefix), Str(*sprite));
      // For the column kind of colour 3 the index is "2", so the skin must be "col2".
      EXPECT_EQ(Str(Configure::GetSpineSymbolSkinName(t)), f.skin + idx);
    }
  }
}

TEST(ConfigureTables, ButterflySpritesCountFromOneButObjectsFromZero) {
  for (int n = 1; n <= 6; ++n) {
    const ItemType t = ButterflyOf(n);
    EXPECT_EQ(Configure::butterflyTypeList[n - 1], t);
    const char* const* sprite = Configure::TypeResourcePathDict.Find(t);
    ASSERT_NE(sprite, nullptr);
    // The sprite keeps the colour number as it is: colour 6 ends in 6 here, while its object ends
    // in 5.
    EXPECT_EQ(Str(*sprite), Str(Configure::ButterflySpritePrefix) + std::to_string(n));
    // The object is the prefix plus n - 1.
    const char* const* prefix = Configure::typePrefixDict.Find(t);
    ASSERT_NE(prefix, nullptr);
    EXPECT_EQ(Str(*prefix), Str(Configure::butterflyPrefix));
  }
  // Both counts are pinned with literals for one colour. The loop compares against constants, so a
  // wrong prefix used consistently on both sides would pass it.
  EXPECT_EQ(Str(*Configure::TypeResourcePathDict.Find(ItemType::Butterfly1)), "Textures/symbol/fish1");
  EXPECT_EQ(Str(Configure::butterfly1), "Prefabs/Items/fish0");
}

TEST(ConfigureTables, CookieListIsThePlainKindsInColourOrder) {
  for (int n = 1; n <= 6; ++n) {
    // The position carries the colour: slot 0 must be CookieOf(1) and slot 5 CookieOf(6).
    EXPECT_EQ(Configure::cookieTypeList[n - 1], CookieOf(n));
    EXPECT_TRUE(IsCookieType(Configure::cookieTypeList[n - 1]));
  }
}

TEST(ConfigureTables, KindsWithoutASkinGetDefault) {
  // The one kind here whose skin carries no colour digit.
  EXPECT_STREQ(Configure::GetSpineSymbolSkinName(ItemType::CookieRainbow), "same");
  // The last two values are raw numbers cast to the enum. They too must come back as "default" and
  // must not index past a table.
  for (ItemType t : {ItemType::None, ItemType::CookieRandom, ItemType::Cookie1, ItemType::Cookie6,
                     ItemType::Cat1, ItemType::HardStone, ItemType::Butterfly1, ItemType::FireflyBox,
                     static_cast<ItemType>(-1), static_cast<ItemType>(kItemTypeCount)})
    EXPECT_STREQ(Configure::GetSpineSymbolSkinName(t), "default") << ToInt(t);
}

TEST(ConfigureTables, RatioKeys) {
  // Starts as something other than None, so the None checked below can only have been written by
  // the lookup.
  ItemType t = ItemType::Cookie1;
  // Present but None: the refill table skips it without a log line.
  ASSERT_TRUE(Configure::ratioConfigItemTypeDict.TryGetValue(std::string_view("radio_tool_3"), t));
  EXPECT_EQ(t, ItemType::None);

  // Near misses: a number past the six colours, a wrong capital, a trailing blank, the empty key
  // and a bare stem. Matching is therefore exact and case-sensitive, with no trimming and no
  // prefix search.
  for (std::string_view absent : {"radio_color_6", "radio_tool_5", "radio_fruit_14", "Radio_color_0",
                                  "radio_color_0 ", "", "radio_"}) {
    // Cat2 is a marker that no lookup in this loop should replace.
    ItemType out = ItemType::Cat2;
    EXPECT_FALSE(Configure::ratioConfigItemTypeDict.TryGetValue(absent, out)) << absent;
    EXPECT_EQ(out, ItemType::Cat2) << "a failed lookup must leave the result alone";
  }

  // The colour keys give the plain kinds, file colour d being colour d + 1.
  for (int d = 0; d < 6; ++d) {
    const ItemType* k = Configure::ratioConfigItemTypeDict.Find("radio_color_" + std::to_string(d));
    ASSERT_NE(k, nullptr) << d;
    EXPECT_EQ(*k, CookieOf(d + 1));
  }
  // The refill reads the last character of each key as a digit.
  for (const auto& [key, kind] : Configure::ratioConfigItemTypeDict) {
    // back() on an empty string is undefined, so this must stop the test first.
    ASSERT_FALSE(key.empty());
    // Only the last character counts, so a key ending in "13" would read as 3, and one ending in a
    // letter would give no usable digit.
    EXPECT_TRUE(key.back() >= '0' && key.back() <= '9') << key;
  }
}

// The price has a single exception: SingleDestroy costs 400, and whatever else is passed costs
// 500, including None and the numbers 4 and -1 cast to the enum.
TEST(Price, MagicPriceIsFourHundredOnlyForTheHammer) {
  struct Case {
    BoosterType type;
    int price;
  } cases[] = {
      {BoosterType::SingleDestroy, 400}, {BoosterType::BombDestroy, 500},
      {BoosterType::SameDestroy, 500},   {BoosterType::None, 500},
      {static_cast<BoosterType>(4), 500}, {static_cast<BoosterType>(-1), 500},
  };
  for (const Case& c : cases) EXPECT_EQ(Price::GetMagicPrice(c.type), c.price) << static_cast<int>(c.type);
}
