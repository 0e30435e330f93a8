// Malformed level files: the load fails with one log line, and the next load is unaffected.
#include <gmock/gmock.h>

#include <filesystem>

#include "engine/Application.h"
#include "support/TempDir.h"
#include "tests/level/LevelFixture.h"

namespace {

using leveltest::LevelTest;

// Loads broken level fixtures and compares the Error entries in the log with the exact text
// expected for each. A fixture goes through LoadFixture, which overrides the text of level 901 and
// passes the fixture path as the name to print; ErrorLines then takes the log and keeps the Error
// entries. The log and the resource overrides outlive a single load, so the table loops reset both
// between cases. Other tests cover warnings on files that still load, a folder in place of a level
// file, and a good load straight after a failed one.
struct FailCase {
  const char* fixture;
  const char* line;  // the one error line, after the level and the file it names
};

// Each text is compared whole, so rewording a loader message means changing its row here. In
// bad_not_utf8 the doubled backslashes are literal text: stray bytes are expected as visible
// escapes such as \xff, while \xc3\xa9, a complete UTF-8 sequence, is expected unchanged. Cell
// numbers count along the rows from 0: in a grid of three columns, cell 5 is row 1, column 2,
// where a cake two cells wide runs past the right edge.
const FailCase kCases[] = {
    {"bad_no_config", "missing [config]"},
    {"bad_no_row_count", "missing [row_count]"},
    {"bad_color_count", "[color_count] \"x\" is not an integer"},
    {"bad_color_count_7", "[color_count] 7 is outside 1..6"},
    {"bad_not_utf8", "[color_count] \"\\xff\xc3\xa9\\xe2\\x82\" is not an integer"},
    {"bad_grid_11", "[config] grid 11x3 is outside 1..10"},
    {"bad_grid_0", "[config] grid 3x0 is outside 1..10"},
    {"bad_line_ends_lf", "the line ends are LF, not CR LF"},
    {"bad_line_ends_cr", "the line ends are CR, not CR LF"},
    {"bad_no_moves", "missing [moves_total]"},
    {"bad_moves_0", "[moves_total] 0 is below 1"},
    {"bad_moves_negative", "[moves_total] -5 is below 1"},
    {"bad_time_total", "missing [time_total]"},
    {"bad_charge_0", "[magic_charge_need] 0 is below 1"},
    {"bad_charge_text", "[magic_charge_need] \"lots\" is not an integer"},
    {"bad_no_target", "missing [target]"},
    {"bad_target_int", "[target_s0] \"ten\" is not an integer"},
    {"bad_goal_misspelt", "[target] sets no goal (a tag misspelt, an amount of 0 or less, or nothing on the board to count)"},
    {"bad_goal_amounts", "[target] sets no goal (a tag misspelt, an amount of 0 or less, or nothing on the board to count)"},
    {"bad_goal_empty", "[target] sets no goal (a tag misspelt, an amount of 0 or less, or nothing on the board to count)"},
    {"bad_flag_once", "flag [clean_jelly] is not closed"},
    {"bad_no_map", "missing [map]"},
    {"bad_map_value", "[map] value 2 is not 0 or 1"},
    {"bad_map_token", "[map] value \"x\" is not an integer"},
    {"bad_map_rows", "[map] has more rows than the grid"},
    {"bad_all_holes", "[map] has no cell to play on"},
    {"bad_all_blockers", "every cell of the board holds a blocker: no piece could ever move"},
    {"bad_no_symbol", "missing [symbol]"},
    {"bad_symbol_short_row", "[symbol] row \"*,*\" has fewer than 3 entries"},
    {"bad_symbol_rows", "[symbol] has fewer rows than the grid"},
    {"bad_jelly_plus", "[jelly] character '+' in a digit layer"},
    {"bad_jelly_lone_lf", "[jelly] a lone line feed in a digit layer"},
    {"bad_jelly_digit", "[jelly] digit 3 is not 0, 1 or 2"},
    {"bad_oil_digit", "[oil] digit 4 is not 0, 1 or 2"},
    {"bad_lock_digit", "[lock] digit 9 is not 0, 1 or 2"},
    {"bad_mss_digit", "[move_static_stone] digit 6 is above 5"},
    {"bad_mss_beyond", "[move_static_stone] reaches beyond the map"},
    {"bad_tool_beyond", "[tool] entry 10 lies beyond the grid"},
    {"bad_factory_char", "[factory_symbol] character \"q\" is not z or 0..5"},
    {"bad_factory_colour", "[factory_symbol] character \"7\" is not z or 0..5"},
    {"bad_hardstone_dot", "[hardstone] character '.'"},
    {"bad_firefly_beyond", "[firefly] reaches beyond the grid"},
    {"bad_moveoil_beyond", "[moveoil] reaches beyond the grid"},
    {"bad_timer_below", "[timer] has a timebomb below the grid"},
    {"bad_timer_value", "[timer] value at cell 4 is not an integer"},
    {"bad_new_short", "[new] bad position \"2\""},
    {"bad_new_outside", "[new] position 5,1 is outside the 3x3 grid"},
    {"bad_exit_letter", "[exit] bad position \"a,1\""},
    {"bad_portal_short", "[from] bad portal \"0,0,2\""},
    {"bad_portal_outside", "[from] position 2,7 is outside the 3x3 grid"},
    {"bad_bar", "[bar] bad position \"x,1\""},
    {"bad_road_token", "[road] value \"x\" is not an integer"},
    {"bad_road_outside", "[road] position 0,12 is outside the 3x3 grid"},
    {"bad_cake_top", "[symbol] cake at cell 0 does not fit the grid"},
    {"bad_cake_right", "[symbol] cake at cell 5 does not fit the grid"},
    {"bad_cake_hole", "[symbol] cake at cell 3 covers a hole"},
    {"bad_help_point", "[help_points] bad position \"1\""},
    {"bad_help_magic_point", "[helping_magic_gaming_points] bad position \"\""},
    {"bad_help_screen", "[help_screen] character '-' in a digit layer"},
};

// The hidden layer's errors name its own file.
const FailCase kHideCases[] = {
    {"bad_hide_mss", "[move_static_stone] digit 7 is above 5"},
    {"bad_hide_rows", "[symbol] has fewer rows than the grid"},
    {"bad_hide_short_row", "[symbol] row \"Z,Z\" has fewer than 3 entries"},
};

// The checks are EXPECT, not ASSERT, so one wrong message does not hide the rest of the table;
// SCOPED_TRACE adds the fixture's name to a failure.
TEST_F(LevelTest, MalformedFilesFailWithOneLine) {
  for (auto& c : kCases) {
    SCOPED_TRACE(c.fixture);
    // SetUp clears the log once per test, not once per case. Without this, lines left by the
    // previous case could count against this one.
    engine::Log::Take();
    EXPECT_FALSE(LoadFixture(c.fixture));
    // ElementsAre demands exactly one error, so a second message for the same fault fails the case
    // too. 901 is LoadFixture's default level number.
    EXPECT_THAT(ErrorLines(), testing::ElementsAre("901: " + leveltest::FixturePath(c.fixture) + ": " + c.line));
    // LoadText sets the hidden-layer override only when the fixture has a .hide file. An override
    // left in place would therefore be read together with the next fixture that has none.
    engine::Resources::ClearOverrides();
  }
  for (auto& c : kHideCases) {
    SCOPED_TRACE(c.fixture);
    engine::Log::Take();
    EXPECT_FALSE(LoadFixture(c.fixture));
    // LoadText appends .hide to the source name for the hidden text, which is how the message
    // tells the two files apart.
    EXPECT_THAT(ErrorLines(), testing::ElementsAre("901: " + leveltest::FixturePath(c.fixture) + ".hide: " + c.line));
    engine::Resources::ClearOverrides();
  }
  // The refill-weight reader keeps a form of its own.
  EXPECT_FALSE(LoadFixture("bad_radio"));
  // Here the prefix is "LevelLoader:901 " with no colon after the number. The log needs no
  // emptying first, because ErrorLines took everything in the last pass of the loop above.
  EXPECT_THAT(ErrorLines(), testing::ElementsAre("LevelLoader:901 " + leveltest::FixturePath("bad_radio") +
                                                 ": [radio_color_0] \"x\" is not an integer"));
}

// Read as the format says, which moves or drops cells: the level loads, and says so once.
TEST_F(LevelTest, LikelyMistakesLoadWithOneWarningEach) {
  // FailCase is reused for its two strings only; these files are expected to load.
  const FailCase warnings[] = {
      {"warn_cr_cr_lf", "some lines end in CR CR LF: the extra CR is read as part of the line and can move or drop cells"},
      {"warn_map_without_comma",
       "[map] has rows without a trailing comma: the last value of such a row is not read, and its cell is a hole"},
  };
  for (auto& c : warnings) {
    SCOPED_TRACE(c.fixture);
    engine::Log::Take();
    EXPECT_TRUE(LoadFixture(c.fixture));
    std::vector<std::string> lines;
    // ErrorLines keeps Error entries only, so the warnings are picked out by hand.
    for (auto& l : engine::Log::Take())
      if (l.level == engine::LogLevel::Warning) lines.push_back(l.text);
    EXPECT_THAT(lines, testing::ElementsAre("901: " + leveltest::FixturePath(c.fixture) + ": " + c.line));
  }
  // The loader still holds the last fixture of the list, so warn_map_without_comma must stay last:
  // a case added after it would replace the tiles checked here.
  EXPECT_EQ(loader.tileLayerData[5], game::TileType::None) << "the row without its comma lost its last cell";
}

TEST_F(LevelTest, AFolderWhereTheLevelFileShouldBeSaysSo) {
  testsupport::TempDir assets;
  // create_directories makes the last path component a folder as well, so a directory stands under
  // the level file's full name.
  std::filesystem::create_directories(assets.path() / "Levels/Screens/level_001_977.txt");
  // The asset path is global to the process. It is put back after the load so that later tests
  // find the real assets, and the check in between is an EXPECT so that the restoring line is
  // reached even if it fails.
  const std::string own = engine::Application::assetPath();
  engine::Application::SetAssetPath(assets.str());
  EXPECT_FALSE(loader.LoadLevel(977));
  engine::Application::SetAssetPath(own);
  EXPECT_THAT(ErrorLines(), testing::ElementsAre("977: " + assets.str() + "/Levels/Screens/level_001_977.txt is a folder, not a level file"));
}

// The control for the table above: if the sound fixture failed too, a bad_ case could be failing
// for something other than its own defect.
TEST_F(LevelTest, TheBaseOfTheMalformedFilesLoads) {
  EXPECT_TRUE(LoadFixture("small"));
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(LevelTest, AMissingFileFailsAndTheNextLoadStartsClean) {
  // Nothing overrides level 977 and no such file is shipped, so the lookup itself has to fail.
  EXPECT_FALSE(loader.LoadLevel(977));
  EXPECT_THAT(ErrorLines(), testing::ElementsAre("977: no level file Levels/Screens/level_001_977"));
  // A load that fails half way leaves partial data behind; the next one starts afresh.
  EXPECT_FALSE(LoadFixture("bad_radio"));
  // Shows that bad_radio fails only after its goals were stored. If the loader ever read the
  // weights before the goals, this check would fail and the next load would no longer prove
  // anything about leftovers.
  EXPECT_FALSE(loader.gameTargetData->empty());
  ASSERT_TRUE(LoadFixture("example_a"));
  // Two is example_a's own number of goals; goals kept from the failed load would push it higher.
  EXPECT_EQ(loader.gameTargetData->size(), 2u);
  EXPECT_EQ(loader.column, 4);
}

}  // namespace
