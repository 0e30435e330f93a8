// Malformed level files: the load fails with one log line, and the next load is unaffected.
#include <gmock/gmock.h>

#include "tests/level/LevelFixture.h"

namespace {

using leveltest::LevelTest;

struct FailCase {
  const char* fixture;
  const char* line;  // the one error line, after the level number
};

const FailCase kCases[] = {
    {"bad_no_config", "901: missing [config]"},
    {"bad_no_row_count", "901: missing [row_count]"},
    {"bad_color_count", "901: [color_count] \"x\" is not an integer"},
    {"bad_color_count_7", "901: [color_count] 7 is outside 1..6"},
    {"bad_grid_11", "901: grid 11x3 is outside 1..10"},
    {"bad_grid_0", "901: grid 3x0 is outside 1..10"},
    {"bad_no_moves", "901: missing [moves_total]"},
    {"bad_time_total", "901: missing [time_total]"},
    {"bad_charge_0", "901: [magic_charge_need] 0 is below 1"},
    {"bad_charge_text", "901: [magic_charge_need] \"lots\" is not an integer"},
    {"bad_no_target", "901: missing [target]"},
    {"bad_target_int", "901: [target_s0] \"ten\" is not an integer"},
    {"bad_flag_once", "901: flag [clean_jelly] is not closed"},
    {"bad_no_map", "901: missing [map]"},
    {"bad_map_value", "901: [map] value 2 is not 0 or 1"},
    {"bad_map_token", "901: [map] value \"x\" is not an integer"},
    {"bad_map_rows", "901: [map] has more rows than the grid"},
    {"bad_no_symbol", "901: missing [symbol]"},
    {"bad_symbol_short_row", "901: row \"*,*\" has fewer than 3 entries"},
    {"bad_symbol_rows", "901: [symbol] has fewer rows than the grid"},
    {"bad_jelly_plus", "901: character '+' in a digit layer"},
    {"bad_jelly_lone_lf", "901: a lone line feed in a digit layer"},
    {"bad_jelly_digit", "901: [jelly] digit 3 is not 0, 1 or 2"},
    {"bad_oil_digit", "901: [oil] digit 4 is not 0, 1 or 2"},
    {"bad_lock_digit", "901: [lock] digit 9 is not 0, 1 or 2"},
    {"bad_mss_digit", "901: [move_static_stone] digit 6 is above 5"},
    {"bad_mss_beyond", "901: [move_static_stone] reaches beyond the map"},
    {"bad_tool_beyond", "901: [tool] entry 10 lies beyond the grid"},
    {"bad_factory_char", "901: [factory_symbol] character \"q\" is not z or 0..5"},
    {"bad_factory_colour", "901: [factory_symbol] character \"7\" is not z or 0..5"},
    {"bad_hardstone_dot", "901: [hardstone] character '.'"},
    {"bad_firefly_beyond", "901: [firefly] reaches beyond the grid"},
    {"bad_moveoil_beyond", "901: [moveoil] reaches beyond the grid"},
    {"bad_timer_below", "901: [timer] has a timebomb below the grid"},
    {"bad_timer_value", "901: [timer] value at cell 4 is not an integer"},
    {"bad_new_short", "901: bad position \"2\""},
    {"bad_new_outside", "901: position 5,1 is outside the 3x3 grid"},
    {"bad_exit_letter", "901: bad position \"a,1\""},
    {"bad_portal_short", "901: bad portal \"0,0,2\""},
    {"bad_portal_outside", "901: position 2,7 is outside the 3x3 grid"},
    {"bad_bar", "901: bad position \"x,1\""},
    {"bad_road_token", "901: [road] value \"x\" is not an integer"},
    {"bad_road_outside", "901: position 0,12 is outside the 3x3 grid"},
    {"bad_cake_top", "901: cake at cell 0 does not fit the grid"},
    {"bad_cake_right", "901: cake at cell 5 does not fit the grid"},
    {"bad_cake_hole", "901: cake at cell 3 covers a hole"},
    {"bad_radio", "LevelLoader:901 [radio_color_0] \"x\" is not an integer"},
    {"bad_help_point", "901: bad position \"1\""},
    {"bad_help_magic_point", "901: bad position \"\""},
    {"bad_help_screen", "901: character '-' in a digit layer"},
    {"bad_hide_mss", "901: hidden [move_static_stone] digit 7 is above 5"},
    {"bad_hide_rows", "901: hidden [symbol] has fewer rows than the grid"},
    {"bad_hide_short_row", "901: row \"Z,Z\" has fewer than 3 entries"},
};

TEST_F(LevelTest, MalformedFilesFailWithOneLine) {
  for (auto& c : kCases) {
    SCOPED_TRACE(c.fixture);
    engine::Log::Take();
    EXPECT_FALSE(LoadFixture(c.fixture));
    EXPECT_THAT(ErrorLines(), testing::ElementsAre(c.line));
    engine::Resources::ClearOverrides();
  }
}

TEST_F(LevelTest, TheBaseOfTheMalformedFilesLoads) {
  EXPECT_TRUE(LoadFixture("small"));
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(LevelTest, AMissingFileFailsAndTheNextLoadStartsClean) {
  EXPECT_FALSE(loader.LoadLevel(977));
  EXPECT_THAT(ErrorLines(), testing::ElementsAre("977: no level file Levels/Screens/level_001_977"));
  // A load that fails half way leaves partial data behind; the next one starts afresh.
  EXPECT_FALSE(LoadFixture("bad_radio"));
  EXPECT_FALSE(loader.gameTargetData->empty());
  ASSERT_TRUE(LoadFixture("example_a"));
  EXPECT_EQ(loader.gameTargetData->size(), 2u);
  EXPECT_EQ(loader.column, 4);
}

}  // namespace
