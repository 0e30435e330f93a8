/*
 * Checks the bounds and repeatability of the random numbers, and the text forms and calendar
 * arithmetic of DateTime.
 */
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Random.h"

using namespace engine;

TEST(Random, IntRangeIsHalfOpenAndFloatRangeClosed) {
  // A fixed seed makes the 2000 draws the same in each run, so the check for the low bound cannot
  // fail by chance.
  Random::InitState(7);
  bool sawLow = false;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    sawLow |= v == 3;
    float f = Random::Range(-5.0f, -2.0f);
    ASSERT_GE(f, -5.0f);
    ASSERT_LE(f, -2.0f);
  }
  EXPECT_TRUE(sawLow);
  // An empty range gives its lower bound.
  EXPECT_EQ(Random::Range(4, 4), 4);
}

TEST(Random, SameSeedSameDraws) {
  Random::InitState(99);
  std::vector<int> a;
  for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 1000));
  Random::InitState(99);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 1000), a[i]);
}

TEST(DateTime, RoundTripsBothFormsAndRejectsJunk) {
  auto t = DateTime::FromCivil(2024, 2, 29, 23, 59, 58);
  EXPECT_EQ(t.ToString(), "2024-02-29 23:59:58");
  EXPECT_EQ(t.ToDayKey(), "2024-02-29");
  EXPECT_EQ(DateTime::Parse(t.ToString()), t);
  EXPECT_EQ(DateTime::Parse("2024-02-29"), t.Date());
  // Two seconds carry through minute, hour, day and month at once, from a leap day.
  EXPECT_EQ(t.AddSeconds(2).ToString(), "2024-03-01 00:00:00");
  // 2023 has no 29 February; the others break the field order, the month or hour range, or the
  // separator.
  for (const char* bad : {"", "2023-02-29", "12/31/2024 10:00:00", "2024-13-01", "2024-01-01 24:00:00", "2024-01-01T10:00:00"})
    EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
}
