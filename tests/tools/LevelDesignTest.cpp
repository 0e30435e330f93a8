// The level designer's tool: the shipped files are what the plan makes, mistakes in a plan
// are named by their line, the levels it writes load, and the tuning moves a level towards
// its band.
#include <gtest/gtest.h>

#include <string>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "level/ConfigReader.h"
#include "level/LevelLoader.h"
#include "support/RunProgram.h"
#include "tools/design/LevelDesign.h"

namespace {

const char* const kShapes =
    "shape full\n#####\n#####\n#####\n#####\n#####\n\n"
    "shape gap\n#####\n#####\n.....\n#####\n#####\n\n";

design::Plan PlanOf(const std::string& levels) {
  design::Plan plan;
  std::string error;
  EXPECT_TRUE(design::ParsePlan(std::string(kShapes) + levels, plan, error)) << error;
  return plan;
}

// The level of a one-level plan, as text; the error when it cannot be made.
std::string Build(const std::string& line, std::string* error = nullptr) {
  design::Plan plan = PlanOf(line + "\n");
  design::LevelFiles files;
  std::string why;
  if (plan.levels.empty() || !design::BuildLevel(plan, plan.levels[0], 0, files, why)) {
    if (error) *error = why;
    return "";
  }
  return files.level;
}

TEST(LevelDesign, TheShippedLevelsAreWhatThePlanMakes) {
  const auto r = testsupport::RunProgram({MATCH3_DESIGN, "check"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("are as the plan makes them"), std::string::npos) << r.out;
}

TEST(LevelDesign, MistakesInThePlanNameTheirLine) {
  struct Case {
    std::string plan, says;
  };
  const Case cases[] = {
      {"level 2 shape=full colours=4 moves=20 goals=s0:10\n", "plan line 15: levels are numbered 1, 2, 3"},
      {"level 1 shape=full colours=4 moves=20 goals=s0:10 colour=4\n", "unknown key colour"},
      {"level 1 shape=round colours=4 moves=20 goals=s0:10\n", "no shape named round"},
      {"level 1 shape=full colours=4 moves=20 goals=s4:10\n", "a colour not in play"},
      {"level 1 shape=full colours=4 moves=20 goals=jelly\n", "the goal jelly has nothing on the board"},
      {"level 1 shape=full colours=4 moves=20 goals=s0:5 footcloth=2\n", "list footcloth among the goals"},
      {"level 1 shape=full colours=4 moves=20 goals=stone stone=30\n", "room for only"},
      {"level 1 shape=full colours=4 moves=20 goals=s0:5 portal=gap\n", "no gap for portals"},
      {"level 1 shape=full colours=4 moves=20 goals=s0:5 lesson=dance\n", "no lesson dance"},
      {"level 1 shape=full colours=4 moves=20\n", "a level needs goals"},
      {"level 1 shape=full colours=9 moves=20 goals=s0:5\n", "colours takes a whole number from 3 to 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    design::Plan plan;
    std::string error;
    if (design::ParsePlan(std::string(kShapes) + c.plan, plan, error)) {
      design::LevelFiles files;
      ASSERT_FALSE(design::BuildLevel(plan, plan.levels[0], 0, files, error));
    }
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  design::Plan plan;
  std::string error;
  EXPECT_FALSE(design::ParsePlan("shape wide\n####\n###\n", plan, error));
  EXPECT_NE(error.find("plan line 3: the rows of a shape are of one width"), std::string::npos) << error;
}

// Every feature the plan places ends up in a file the game reads, with CR LF line ends, the
// portals across the gap and the lesson's picture named.
TEST(LevelDesign, AWrittenLevelLoadsWithWhatThePlanAsked) {
  const std::string text = Build(
      "level 1 shape=gap colours=4 moves=20 goals=jelly,stone,s1:12 portal=gap jelly=4 stone=2:2 lesson=jelly");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "CR LF line ends";
  EXPECT_EQ(text, Build("level 1 shape=gap colours=4 moves=20 goals=jelly,stone,s1:12 portal=gap jelly=4 stone=2:2 lesson=jelly"))
      << "the same line gives the same file";
  engine::Resources::OverrideText(game::ConfigReader::LevelPath(950), text);
  engine::Resources::OverrideText(game::ConfigReader::HidePath(950), "");
  game::LevelLoader loader;
  ASSERT_TRUE(loader.LoadLevel(950)) << text;
  engine::Resources::ClearOverrides();
  EXPECT_EQ(loader.row, 5);
  EXPECT_EQ(loader.moves, 20);
  EXPECT_EQ(loader.fromToDict.size(), 5u) << "one portal a column across the gap";
  int jelly = 0, stones = 0;
  for (auto j : loader.jellyLayerData) jelly += j != game::JellyType::None;
  for (auto k : loader.itemLayerData) stones += k == game::ItemType::Stone2Layer;
  EXPECT_EQ(jelly, 4 + 3) << "the plan's jelly and the lesson's";
  EXPECT_EQ(stones, 2);
  ASSERT_EQ(loader.gameTargetData->size(), 3u);
  EXPECT_EQ(loader.helpImage.value_or(""), "jelly.png");
  ASSERT_EQ(loader.helpPointsList.size(), 2u);
  EXPECT_EQ(loader.helpPointsList[1].row, loader.helpPointsList[0].row + 1) << "the mover stands under the gap it fills";
}

TEST(LevelDesign, TuningMovesALevelTowardsItsBand) {
  struct Case {
    const char* band;
    int wins;
    double movesLeft;  // seconds on a timed level
    int before, after;
    bool timed = false;  // 60 s, steps of 5 s
  };
  const Case cases[] = {
      {"easy", 50, 6, 0, 0},     // easy levels may be won every time
      {"easy", 20, 2, 0, 2},     // far below its band
      {"normal", 20, 2, 0, 1},   // just below
      {"normal", 40, 3, 2, 2},   // within
      {"normal", 50, 4, 2, 1},   // always won with moves to spare
      {"normal", 50, 1, 2, 2},   // always won, but only just
      {"normal", 50, 10, 2, -1}, // always won with many moves to spare: several go at once
      {"easy", 50, 14, 0, -3},
      {"hard", 0, 0, 3, 7},      // never won
      {"hard", 0, 0, 9, 10},     // never won, and at the most it may get
      {"normal", 50, 3, 0, 0, true},      // always won with 3 s left: one move, not three
      {"normal", 50, 30, 0, -15, true},   // 30 s: ten moves, (10 - 4) / 2 steps
      {"normal", 20, 10, 0, 5, true},     // just below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.band) + " " + std::to_string(c.wins));
    design::Plan plan = PlanOf(std::string("level 1 shape=full colours=4 goals=s0:10 band=") + c.band +
                               (c.timed ? " moves=99 time=60\n" : " moves=20\n"));
    design::Tuning before;
    before.extra[1] = c.before;
    std::map<int, design::ReportLine> report{{1, {1, 50, c.wins, c.movesLeft}}};
    std::vector<std::string> changes;
    EXPECT_EQ(design::Tune(plan, before, report, changes).extra[1], c.after);
    EXPECT_EQ(changes.size(), c.before == c.after ? 0u : 1u);
  }
  // A level drawn to stay as it is keeps its moves.
  design::Plan fixed = PlanOf("level 1 shape=full colours=4 moves=20 goals=s0:10 tuned=no\n");
  std::vector<std::string> changes;
  EXPECT_EQ(design::Tune(fixed, {}, {{1, {1, 50, 0, 0}}}, changes).extra.count(1), 0u);
}

}  // namespace
