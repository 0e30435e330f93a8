// The level-file readers on small texts.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "level/ConfigReader.h"

using game::ConfigReader;
using game::LevelLoadError;
using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

namespace {

// An unset want means that no section was found, which differs from a section that is there with
// nothing in it.
struct KeyCase {
  const char* text;
  const char* key;
  std::optional<std::string> want;
};

// The expected values fit a scan in which a [-map] ahead of the first [map] uses up one [map] tag.
// In "[-map]a[map][-map]b[map][map]c[map]" the tag after a is passed over, the next two stand side
// by side, and the result is the empty text between them. In "[-map]old[-map][map]new[map]" the
// tag before new is used up and the last one has no partner, so nothing is found.
TEST(ConfigReaderReadKey, CutsSectionsAndSkipsDisabledOpenings) {
  const KeyCase cases[] = {
      {"[map]1[map]", "map", "1"},
      {"[map]1", "map", std::nullopt},
      {"", "map", std::nullopt},
      {"[map] 1 \r\n[map]", "map", " 1 \r\n"},  // untrimmed
      {"[-map]old[map]\r\n[map]new[map]", "map", "new"},
      {"[-map]old[-map][map]new[map]", "map", std::nullopt},
      {"[map]new[map][-map]old[-map]", "map", "new"},
      {"[-map]a[map][-map]b[map][map]c[map]", "map", ""},
      {"[-map]only[map]", "map", std::nullopt},
      // Tags match exactly, brackets included.
      {"[radio_tool_11]5[radio_tool_11][radio_tool_1]7[radio_tool_1]", "radio_tool_1", "7"},
      {"[help_screen]x[help_screen][screen]y[screen]", "screen", "y"},
      {"[Map]1[Map]", "map", std::nullopt},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ConfigReader::ReadKey(std::string(c.text), c.key), c.want);
  }
  // Missing text gives a missing section, so what ReadHideConfig returns for an absent file can be
  // passed on without a check.
  EXPECT_EQ(ConfigReader::ReadKey(std::nullopt, "map"), std::nullopt);
}

// The value is compared untrimmed and with its case, so one blank or a capital letter turns the
// flag off.
TEST(ConfigReaderReadKeyBool, TrueOnlyForExactTrue) {
  EXPECT_TRUE(ConfigReader::ReadKeyBool(std::string("[clean_jelly]true[clean_jelly]"), "clean_jelly"));
  EXPECT_FALSE(ConfigReader::ReadKeyBool(std::string("[clean_jelly] true[clean_jelly]"), "clean_jelly"));
  EXPECT_FALSE(ConfigReader::ReadKeyBool(std::string("[clean_jelly]True[clean_jelly]"), "clean_jelly"));
  EXPECT_FALSE(ConfigReader::ReadKeyBool(std::string("[clean_jelly]true[clean_jelly][-clean_jelly]"), "clean_jelly"));
  EXPECT_FALSE(ConfigReader::ReadKeyBool(std::string("nothing here"), "clean_jelly"));
  EXPECT_FALSE(ConfigReader::ReadKeyBool(std::nullopt, "clean_jelly"));
  // Between the first and the LAST tag.
  EXPECT_FALSE(ConfigReader::ReadKeyBool(std::string("[f]true[f][f]"), "f"));
  // A single tag throws here, while ReadKey gives nothing for the same shape of text.
  EXPECT_THROW(ConfigReader::ReadKeyBool(std::string("[clean_jelly]true"), "clean_jelly"), LevelLoadError);
}

TEST(ConfigReaderReadKeyForce, NothingWhenDisabledAnywhere) {
  EXPECT_EQ(ConfigReader::ReadKeyForce(std::string("[a]1[a][b]"), "a"), "1");
  // ReadKey still returns a section when the disabled tag comes after it, so the two methods are
  // not interchangeable.
  EXPECT_EQ(ConfigReader::ReadKeyForce(std::string("[a]1[a][-a]"), "a"), std::nullopt);
}

TEST(ConfigReaderParseMatrix, OneDigitPerCharacter) {
  // Blanks and the CRLF leave no value behind, so rows run together and the caller must know the
  // width.
  EXPECT_EQ(ConfigReader::ParseMatrix(std::string(" 10 2]\r\nx3")), (Ints{1, 0, 2, 0, 3}));
  EXPECT_EQ(ConfigReader::ParseMatrix(std::string("12\r\n34\r\n")), (Ints{1, 2, 3, 4}));
  // A lone CR is an ordinary character and reads 0.
  EXPECT_EQ(ConfigReader::ParseMatrix(std::string("1\r2")), (Ints{1, 0, 2}));
  EXPECT_EQ(ConfigReader::ParseMatrix(std::string("")), std::nullopt);
  // A bare LF throws although CRLF is skipped; ParseIntMatrix accepts such a text.
  for (const char* bad : {"1+1", "1-1", "1.1", "1\n1"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ConfigReader::ParseMatrix(std::string(bad)), LevelLoadError);
  }
}

// These results hold rows times columns values, lined up with the last row of the text. Too few
// rows put zero rows on top, too many lose the first ones, and a short row is filled with zeros on
// the right.
TEST(ConfigReaderParseIntMatrix, FitsRowsFromTheTop) {
  EXPECT_EQ(ConfigReader::ParseIntMatrix(std::string("12"), 2, 3), (Ints{0, 0, 0, 1, 2, 0}));
  EXPECT_EQ(ConfigReader::ParseIntMatrix(std::string("111\r\n222\r\n333"), 2, 3), (Ints{2, 2, 2, 3, 3, 3}));
  EXPECT_EQ(ConfigReader::ParseIntMatrix(std::string("1a+\r\n2"), 2, 3), (Ints{1, 0, 0, 2, 0, 0}));
  // An LF-only file is one long line: the other rows come in as zeros.
  EXPECT_EQ(ConfigReader::ParseIntMatrix(std::string("12\n34"), 2, 2), (Ints{0, 0, 1, 2}));
}

TEST(ConfigReaderParseMatrixString, OneCharacterPerCell) {
  EXPECT_EQ(ConfigReader::ParseMatrixString(std::string(" ab, c\r\n\td\r\n")), (Strings{"a", "b", "c", "d"}));
  // A bare LF becomes a cell of its own and shifts the cells behind it.
  EXPECT_EQ(ConfigReader::ParseMatrixString(std::string("a\nb")), (Strings{"a", "\n", "b"}));
}

TEST(ConfigReaderParseMatrixStringRows, TakesTheFirstColumnsOfTheLastRows) {
  EXPECT_EQ(ConfigReader::ParseMatrixString(std::string("0,1,*,5,\r\n6,7,8,9,"), 2, 4),
            (Strings{"0", "1", "*", "5", "6", "7", "8", "9"}));
  // Extra leading rows go; missing rows are not made up.
  EXPECT_EQ(ConfigReader::ParseMatrixString(std::string("x,x,\r\n1,2,\r\n3,4,"), 2, 2), (Strings{"1", "2", "3", "4"}));
  // The result can be shorter than rows times columns, so its size has to be checked before it is
  // indexed.
  EXPECT_EQ(ConfigReader::ParseMatrixString(std::string("1,2,"), 2, 2), (Strings{"1", "2"}));
  // Tokens are kept as written.
  EXPECT_EQ(ConfigReader::ParseMatrixString(std::string(" a,b ,"), 1, 2), (Strings{"a", "b "}));
  // A short row throws instead of being filled up: 3 stands alone where two columns are needed.
  EXPECT_THROW(ConfigReader::ParseMatrixString(std::string("1,2,\r\n3"), 2, 2), LevelLoadError);
}

TEST(ConfigReaderParseMatrixStringV2, EveryCommaToken) {
  EXPECT_EQ(ConfigReader::ParseMatrixStringV2(std::string("1,2\r\n3,4")), (Strings{"1", "2", "3", "4"}));
  // The comma at the end of a row opens one more, empty token, so four values become six.
  EXPECT_EQ(ConfigReader::ParseMatrixStringV2(std::string("1,2,\r\n3,4,")), (Strings{"1", "2", "", "3", "4", ""}));
}

TEST(ConfigReaderParseMatrixStringV3, FixedWidthRows) {
  using Rows = std::vector<Strings>;
  EXPECT_EQ(ConfigReader::ParseMatrixStringV3(std::string("1,1,1,"), 3), (Rows{{"1", "1", "1"}}));
  // Without its closing comma the third value comes out as 0, yet a line with no commas at all, as
  // in the next check, gives one cell per character.
  EXPECT_EQ(ConfigReader::ParseMatrixStringV3(std::string("1,1,1"), 3), (Rows{{"1", "1", "0"}}));
  EXPECT_EQ(ConfigReader::ParseMatrixStringV3(std::string("11"), 3), (Rows{{"1", "1", "0"}}));
  // Values beyond the width are dropped and do not wrap into another row.
  EXPECT_EQ(ConfigReader::ParseMatrixStringV3(std::string("1,2,3,4,5,"), 2), (Rows{{"1", "2"}}));
  // Blank lines inside the text are rows of their own.
  EXPECT_EQ(ConfigReader::ParseMatrixStringV3(std::string("1,\r\n\r\n2,"), 1), (Rows{{"1"}, {"0"}, {"2"}}));
}

TEST(ConfigReaderParseInt, SignBlanksAndRange) {
  struct Case {
    const char* text;
    std::optional<int> want;
  };
  // The range ends exactly at the 32-bit limits: 2147483647 is read, and one more is refused, not
  // wrapped. Blanks may surround the number but not split it.
  const Case cases[] = {{"9", 9},          {"\r\n9\r\n", 9}, {" -12 ", -12},     {"+3", 3},     {"2147483647", 2147483647},
                        {"-2147483648", INT32_MIN}, {"2147483648", {}}, {"", {}}, {"1 2", {}}, {"1.0", {}},
                        {"0x1", {}},       {"-", {}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    int v = 0;
    bool ok = ConfigReader::TryParseInt(c.text, v);
    EXPECT_EQ(ok, c.want.has_value());
    // On failure v is not checked, so callers should go by the return value.
    if (c.want) {
      EXPECT_EQ(v, *c.want);
    }
  }
}

// Values in log lines stay readable text: UTF-8 as it is, other bytes and controls escaped,
// and a long value cut between characters, never inside one.
TEST(ConfigReaderQuote, EscapesWhatIsNotTextAndCutsBetweenCharacters) {
  struct Case {
    std::string in, out;
  };
  std::string long45;
  // 45 characters of two bytes make 90 bytes. The expected text keeps 80 of them, which is 40
  // whole characters, and then adds the dots.
  for (int i = 0; i < 45; ++i) long45 += "\xc3\xa9";
  const Case cases[] = {
      {"ab\r\n\t", "\"ab\\r\\n\\t\""},
      {"caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\""},
      {"\xff\xfe", "\"\\xff\\xfe\""},
      {"\xe2\x82", "\"\\xe2\\x82\""},           // cut short
      {"\xc0\xaf", "\"\\xc0\\xaf\""},           // an overlong "/"
      {"\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},  // a surrogate
      {long45, "\"" + long45.substr(0, 80) + "...\""},
  };
  for (const Case& c : cases) EXPECT_EQ(game::ConfigReader::Quote(c.in), c.out) << c.in;
}

TEST(ConfigReaderPaths, PaddedNumbersAndTheTestFolder) {
  // Three digits are the least width: 7 becomes 007, while 1000 keeps its four digits.
  EXPECT_EQ(ConfigReader::LevelPath(7), "Levels/Screens/level_001_007");
  EXPECT_EQ(ConfigReader::LevelPath(120), "Levels/Screens/level_001_120");
  EXPECT_EQ(ConfigReader::LevelPath(1000), "Levels/Screens/level_001_1000");
  // LevelPath follows this source and HidePath does not, so hidden layers come from the normal
  // folder even in test mode.
  ConfigReader::SetUseTestScreenSource([] { return true; });
  EXPECT_EQ(ConfigReader::LevelPath(5), "Levels/TestScreens/level_001_005");
  EXPECT_EQ(ConfigReader::HidePath(5), "Levels/Screens/level_001_005.hide");
  // The source is static state; left in place, it would send later tests in the same process to
  // the test folder.
  ConfigReader::SetUseTestScreenSource(nullptr);
  EXPECT_EQ(ConfigReader::LevelPath(5), "Levels/Screens/level_001_005");
}

// The record manager's scene setting is what switches the game to its test levels.
TEST(ConfigReaderPaths, TheRecordsTestScreenSettingReachesTheReader) {
  engine::Engine::Reset();
  // The test never calls SetUseTestScreenSource itself: creating the component from its scene data
  // is enough to connect the setting to the reader.
  engine::GameObject* go = engine::InstantiateNode(
      {{"name", "GameDataManager"},
       {"components", {{{"type", "GameDataManager"}, {"useLocalSaveFile", false}, {"useTestScreen", true}}}}});
  ASSERT_TRUE(go->GetComponent<game::GameDataManager>());
  EXPECT_EQ(ConfigReader::LevelPath(5), "Levels/TestScreens/level_001_005");
  EXPECT_EQ(ConfigReader::HidePath(5), "Levels/Screens/level_001_005.hide");
  engine::Engine::Reset();
  EXPECT_EQ(ConfigReader::LevelPath(5), "Levels/Screens/level_001_005") << "no record manager, no test levels";
}

TEST(ConfigReaderPaths, ReadsTextByteForByteAndNothingForAMissingHideFile) {
  // The override supplies this text under the level's resource path. Its mixed line ends must
  // arrive unchanged, because the parsers treat CRLF, LF and CR differently.
  engine::Resources::OverrideText("Levels/Screens/level_001_950", "a\r\nb\nc\r");
  EXPECT_EQ(ConfigReader::ReadConfig(950), "a\r\nb\nc\r");
  EXPECT_EQ(ConfigReader::ReadHideConfig(950), std::nullopt);
  engine::Resources::ClearOverrides();
}

TEST(GridPosTest, RowsCountFromTheBottomInFiles) {
  // File row r is board row rows - 1 - r. On 9 by 9, "0,0" is row 8, index 8 * 9 + 0 = 72, and
  // "8,8" is row 0, index 8.
  EXPECT_EQ(game::GridPos::FromFileToken("0,0", 9, 9).Index(9), 72);
  EXPECT_EQ(game::GridPos::FromFileToken("8,8", 9, 9).Index(9), 8);
  // Character 1 is not looked at, characters after 2 are ignored.
  EXPECT_EQ(game::GridPos::FromFileToken("8;10", 9, 9), (game::GridPos{0, 1}));
  for (const char* bad : {"8,", "a,1", "1,b", "9,0", "0,9"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(game::GridPos::FromFileToken(bad, 9, 9), LevelLoadError);
  }
  EXPECT_THROW(game::GridPos::FromFile(-1, 0, 9, 9), LevelLoadError);
}

}  // namespace
