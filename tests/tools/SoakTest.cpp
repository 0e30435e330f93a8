// The short soak: the bot plays every fixture level to its end with two seeds, and the first
// turns of every shipped level with one, and every check holds after every turn
// (tools/soak/Soak.h). A shipped level must load; a fixture the reader refuses must say why.
// The long soak, every level to its end with many seeds, is the runner's `soak` command.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "tools/soak/Soak.h"

namespace {

struct SoakCase {
  std::string id;  // for the test's name
  soak::LevelSource level;
  bool shipped = false;
};
void PrintTo(const SoakCase& c, std::ostream* os) { *os << c.level.name; }

// Enough turns of a shipped level to play its start, its layers and a cascade or two; there
// are hundreds of them, and the long soak plays them out.
constexpr int kShippedTurns = 4;

std::vector<SoakCase> AllLevels() {
  auto id = [](std::string s) {
    for (char& c : s)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
  };
  std::vector<SoakCase> out;
  for (auto& l : soak::ShippedLevels(MATCH3_ASSETS)) out.push_back({id(l.name), l, true});
  for (const char* folder : {"board", "level"})
    for (auto& l : soak::FixtureLevels(std::string(MATCH3_TEST_DATA) + "/" + folder + "/levels"))
      out.push_back({id(std::string(folder) + "_" + l.name), l, false});
  return out;
}

class ShortSoak : public testing::TestWithParam<SoakCase> {};

TEST_P(ShortSoak, PlaysWithEveryCheckHolding) {
  const SoakCase& c = GetParam();
  soak::RunOptions options;
  if (c.shipped) options.maxTurns = kShippedTurns;
  const std::vector<uint64_t> seeds = c.shipped ? std::vector<uint64_t>{static_cast<uint64_t>(c.level.level)}
                                                : std::vector<uint64_t>{1, 2};
  for (uint64_t seed : seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    soak::RunResult r = soak::Play(c.level, seed, options);
    if (!r.loaded) {
      EXPECT_FALSE(c.shipped) << "a shipped level does not load: " << r.error;
      EXPECT_FALSE(r.error.empty()) << "a refused level gives the reader's line";
      return;
    }
    // The recorded game replays the failure: match3-sim play with the same moves.
    EXPECT_EQ(r.failure, "") << r.game.Format();
    EXPECT_TRUE(r.end == "GameWin" || r.end == "GameFailed" || r.end == "WaitUserSwap") << r.end;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShortSoak, testing::ValuesIn(AllLevels()),
                         [](const testing::TestParamInfo<SoakCase>& i) { return i.param.id; });

}  // namespace
