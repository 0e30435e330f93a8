/*
 * Exercises small helpers that need no scene: text and emptiness checks, the centre of four
 * corners, a search through value lists, random draws and curve paths. Most tests compare fixed
 * inputs with fixed results. The state they share is the engine's random generator and its log, so
 * tests that draw seed the generator first, and the one that looks for a log line clears the log
 * before the call. Drawn lists are judged by size, difference and membership, not by an exact
 * sequence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/BezierUtil.h"
#include "core/StringExtension.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "engine/Random.h"

using namespace game;
using engine::Vector3;

// The accepted form is an optional sign, digits, an optional point and digits. Each part may be
// absent, which is why "" and "-." pass. The whole text has to match, so a blank or a carriage
// return left at the end of a line makes it fail.
TEST(Util, IsNumericMatchesSignDigitsPointDigits) {
  struct Case {
    const char* text;
    bool numeric;
  } cases[] = {
      // Degenerate texts pass: the level reader must still cope with the conversion failing.
      {"", true}, {"-", true}, {"+", true}, {".", true}, {"-.", true},
      {"1.5", true}, {"-12", true}, {"+.5", true}, {"7.", true}, {"007", true},
      {"1.2.3", false}, {"a", false}, {"1a", false}, {" 1", false}, {"1 ", false}, {"--1", false},
      {"1-", false}, {"1e5", false}, {"1,5", false}, {"1\r", false},
      {"\xd9\xa1", false},  // ARABIC-INDIC DIGIT ONE: ASCII digits only
  };
  for (const Case& c : cases) EXPECT_EQ(Util::IsNumeric(c.text), c.numeric) << '"' << c.text << '"';
}

TEST(Util, IsNullOrEmptyTakesMissingAndEmptyLists) {
  const std::vector<int>* none = nullptr;
  std::vector<int> empty, one{1};
  EXPECT_TRUE(Util::IsNullOrEmpty(none));
  EXPECT_TRUE(Util::IsNullOrEmpty(&empty));
  EXPECT_FALSE(Util::IsNullOrEmpty(&one));
  EXPECT_TRUE(Util::IsNullOrEmpty(empty));
  EXPECT_FALSE(Util::IsNullOrEmpty(one));
  EXPECT_TRUE(Util::IsNullOrEmpty(std::optional<std::vector<Vector3>>{}));
  // This optional does hold a value, an empty list, so testing has_value() alone would not be
  // enough.
  EXPECT_TRUE(Util::IsNullOrEmpty(std::optional<std::vector<Vector3>>{std::vector<Vector3>{}}));
  EXPECT_FALSE(Util::IsNullOrEmpty(std::optional<std::vector<int>>{one}));
  EXPECT_TRUE(Util::IsNullOrEmpty(std::shared_ptr<std::vector<int>>{}));
  EXPECT_FALSE(Util::IsNullOrEmpty(std::make_shared<std::vector<int>>(one)));
}

TEST(StringExtension, IsNullOrEmpty) {
  // The cast gives the null a type, so that the pointer overload is the one called.
  EXPECT_TRUE(StringExtension::IsNullOrEmpty(static_cast<const char*>(nullptr)));
  EXPECT_TRUE(StringExtension::IsNullOrEmpty(""));
  EXPECT_TRUE(StringExtension::IsNullOrEmpty(std::string()));
  // A blank counts as content; nothing is trimmed.
  EXPECT_FALSE(StringExtension::IsNullOrEmpty(" "));
  EXPECT_FALSE(StringExtension::IsNullOrEmpty(std::string("0")));
}

TEST(Util, CenterOfWorldCorners) {
  // The corners go round the rectangle, so the first and third are opposite and their midpoint is
  // the centre: (0 + 4) / 2 = 2 and (0 + 2) / 2 = 1. In the second case the same sum gives (-1,
  // 3), and the depth of 5 is kept.
  EXPECT_EQ(Util::GetCenterByWorldCorners({Vector3{0, 0, 0}, {0, 2, 0}, {4, 2, 0}, {4, 0, 0}}),
            (Vector3{2, 1, 0}));
  // Off the origin and at a depth.
  EXPECT_EQ(Util::GetCenterByWorldCorners({Vector3{-3, 1, 5}, {-3, 5, 5}, {1, 5, 5}, {1, 1, 5}}),
            (Vector3{-1, 3, 5}));
}

TEST(Util, ContainInAllValuesLooksAtValuesNotKeys) {
  using Cell = std::pair<int, int>;  // (row, column)
  std::map<Cell, std::vector<Cell>> portals{
      {{0, 0}, {{5, 5}}},
      {{1, 2}, {{3, 4}, {6, 7}}},
  };
  EXPECT_TRUE(Util::ContainInAllValues(portals, Cell{6, 7}));
  EXPECT_TRUE(Util::ContainInAllValues(portals, Cell{5, 5}));
  EXPECT_FALSE(Util::ContainInAllValues(portals, Cell{1, 2})) << "a key alone is not a value";
  EXPECT_FALSE(Util::ContainInAllValues(portals, Cell{7, 6})) << "row and column are not interchangeable";
  EXPECT_FALSE(Util::ContainInAllValues(std::map<Cell, std::vector<Cell>>{}, Cell{0, 0}));
  // An insertion-ordered table (vector of pairs) with an empty value list.
  std::vector<std::pair<Cell, std::vector<Cell>>> ordered{{{0, 1}, {}}, {{2, 2}, {{0, 1}}}};
  // The pair (0, 1) is the key of an empty list and a value under (2, 2), so the search must go on
  // past the empty list to find it.
  EXPECT_TRUE(Util::ContainInAllValues(ordered, Cell{0, 1}));
}

TEST(Util, CreateRandomList) {
  engine::Random::InitState(5);
  const std::vector<int> list{1, 2, 3, 4, 5};

  // Asking for more than the list holds returns it in its own order, without a draw.
  EXPECT_EQ(Util::CreateRandomList(list, 6), list) << "fewer items than asked: the list itself";
  EXPECT_TRUE(Util::CreateRandomList(list, 0).empty());

  // A count of 5 equals the list's size and is still a draw: each item must come out exactly once,
  // in whatever order.
  for (int count : {1, 3, 5}) {
    auto drawn = Util::CreateRandomList(list, count);
    ASSERT_EQ(static_cast<int>(drawn.size()), count);
    std::set<int> distinct(drawn.begin(), drawn.end());
    EXPECT_EQ(static_cast<int>(distinct.size()), count) << "items must differ";
    for (int v : drawn) EXPECT_NE(std::find(list.begin(), list.end(), v), list.end());
  }

  // Duplicates leave fewer different items than asked for: the draw ends with what there is.
  engine::Log::Clear();
  // Four items cover a draw of 3, so the short-list case above does not apply, yet only 7 and 8
  // differ. A loop that waited for a third different item would never end.
  auto drawn = Util::CreateRandomList(std::vector<int>{7, 7, 7, 8}, 3);
  // The order of a draw is random, so it is sorted before the comparison.
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<int>{7, 8}));
  EXPECT_TRUE(engine::Log::Contains("CreateRandomList: only 2 different items for a draw of 3"));
}

TEST(Util, GetRandomIntIsHalfOpen) {
  engine::Random::InitState(11);
  for (int i = 0; i < 200; ++i) {
    // The upper bound is left out, so the possible results are -2, -1 and 0. With equal bounds, as
    // below, the lower one is returned.
    int v = Util::GetRandomInt(-2, 1);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 1);
  }
  EXPECT_EQ(Util::GetRandomInt(3, 3), 3);
}

TEST(BezierUtil, PathLeavesOutTheStartAndEndsExactlyAtTheEnd) {
  const Vector3 a{0, 0, 0}, b{1, 3, 0}, c{4.1f, -0.7f, 2.3f};
  auto path = BezierUtil::GetPath(20, a, b, c);
  ASSERT_EQ(path.size(), 20u);
  // With 20 points the parameter runs from 1/20 to 20/20, so the first point lies at 0.05 and not
  // at the start.
  const Vector3 first = BezierUtil::CalculateCubicBezierPoint(0.05f, a, b, c);
  EXPECT_FLOAT_EQ(path.front().x, first.x);
  EXPECT_FLOAT_EQ(path.front().y, first.y);
  // Compared exactly, not approximately: an end point computed from the weights could be off by a
  // rounding error with coordinates such as 4.1, so the path has to finish on c itself.
  EXPECT_EQ(path.back(), c);
  EXPECT_NE(path.front(), a);

  EXPECT_TRUE(BezierUtil::GetPath(0, a, b, c).empty());
  EXPECT_TRUE(BezierUtil::GetPath(-3, a, b, c).empty());
  EXPECT_EQ(BezierUtil::GetPath(1, a, b, c), std::vector<Vector3>{c});
}

TEST(BezierUtil, CurveIsQuadraticThroughTheControlPoint) {
  const Vector3 a{0, 0, 0}, b{2, 4, 0}, c{4, 0, 0};
  // At the middle: a/4 + b/2 + c/4.
  const Vector3 mid = BezierUtil::CalculateCubicBezierPoint(0.5f, a, b, c);
  EXPECT_FLOAT_EQ(mid.x, 2.0f);
  EXPECT_FLOAT_EQ(mid.y, 2.0f);
  EXPECT_EQ(BezierUtil::CalculateCubicBezierPoint(0.0f, a, b, c), a);
}
