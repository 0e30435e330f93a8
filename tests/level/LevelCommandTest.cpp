// match3-sim level: the level data as JSON, and the failure path.
#include <gmock/gmock.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/FileSystem.h"
#include "tests/level/LevelFixture.h"
#include "tests/support/TempDir.h"

namespace {

struct Result {
  // Stays -1 when the program did not exit normally, for example after a signal, so it cannot be
  // mistaken for an exit code.
  int status = -1;
  std::string out;
  std::string err;
};

// Keeps blanks in paths from splitting an argument in the shell. The text must not contain a
// single quote itself.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Runs the program through the shell with both output streams sent to files in a temporary folder.
// The files are read into the result before the folder object goes out of scope.
Result RunSim(const std::string& arguments) {
  testsupport::TempDir dir;
  const std::string out = dir.file("out"), err = dir.file("err");
  const std::string cmd = Quoted(MATCH3_SIM) + " " + arguments + " >" + Quoted(out) + " 2>" + Quoted(err);
  int rc = std::system(cmd.c_str());
  Result r;
  // std::system returns a wait status, not the exit code, so it has to be unpacked first.
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.out = engine::FileSystem::ReadFile(out).value_or("");
  r.err = engine::FileSystem::ReadFile(err).value_or("");
  return r;
}

// Already quoted for a command line; comparisons with printed paths need the plain FixturePath.
std::string Fixture(const std::string& name) { return Quoted(leveltest::FixturePath(name)); }

TEST(LevelCommand, PrintsTheLevelDataInFieldOrder) {
  Result r = RunSim("level 3 --file " + Fixture("example_b") + " --seed 7");
  ASSERT_EQ(r.status, 0) << r.err;
  // ordered_json keeps the keys as printed. The plain json type sorts them, which would make the
  // check of the field order below meaningless.
  auto j = nlohmann::ordered_json::parse(r.out);
  std::vector<std::string> keys;
  for (auto& [k, v] : j.items()) keys.push_back(k);
  EXPECT_THAT(keys, testing::ElementsAre(
                        "level", "moves", "timeMode", "timeTotal", "row", "column", "ColorCount", "tileLayerData",
                        "spawnerTileData", "itemLayerData", "hideConfigItemLayerData", "itemDetailedInfomation",
                        "jellyLayerData", "bearLayerData", "lockLayerData", "oilLayerData", "footclothValue",
                        "gameTargetData", "fromToDict", "dictMultipleFromTo", "ratioDict", "roadData", "barData",
                        "mapExitData", "timebombValue", "timebommValueMatrix", "mapValue", "magicChargePoint",
                        "AutoOilTarget", "hasHelp", "fromOneToMulti", "helpMagic", "helpImage", "helpScreen",
                        "helpPointsList", "helpMagicPoint", "magicSelectList", "bRoadData", "bearTypes"));
  EXPECT_EQ(j["level"], 3);
  EXPECT_EQ(j["row"], 4);
  EXPECT_EQ(j["tileLayerData"][0], 4);  // enumerations as numbers
  EXPECT_EQ(j["itemDetailedInfomation"][18].dump(),
            R"({"type":68,"color":2,"layerNumber":-1,"cakePart":0,"cakeIndex":0,"isOriginalRandom":false,"movableOil":null})");
  EXPECT_EQ(j["gameTargetData"][1].dump(),
            R"({"type":7,"itemType":27,"color":1,"amount":1,"spritePath":"Prefabs/Items/f12"})");
  // Tables keyed by a cell print as lists of pairs, since a JSON object key must be a string. This
  // one has a single entry, from (1,4) to (3,4).
  EXPECT_EQ(j["fromToDict"].dump(), "[[[1,4],[3,4]]]");
  EXPECT_EQ(j["ratioDict"].dump(), R"([["radio_color_0",50]])");
  EXPECT_EQ(j["barData"].dump(), "[[[1,3],[2,3]]]");
  EXPECT_EQ(j["helpMagicPoint"].dump(), "[0,0]");
  // Unset values print as null and their keys stay, so the list of keys above does not depend on
  // the level.
  EXPECT_TRUE(j["footclothValue"].is_null());
  EXPECT_TRUE(j["bearTypes"].is_null());
  EXPECT_TRUE(j["helpImage"].is_null());
  EXPECT_EQ(j["timebommValueMatrix"][2].dump(), R"(["0","0","0","9","0"])");
  // Without a hidden file of level 3 beside --file, the hidden layer is empty.
  EXPECT_EQ(j["hideConfigItemLayerData"][7], 0);
}

// Compares the two outputs as whole texts, so a draw that does not come from the seed would show
// up in whichever field it touched.
TEST(LevelCommand, TheSeedFixesTheRandomDraws) {
  Result a = RunSim("level 901 --file " + Fixture("every_layer") + " --seed 11");
  Result b = RunSim("level 901 --file " + Fixture("every_layer") + " --seed 11");
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  auto j = nlohmann::ordered_json::parse(a.out);
  EXPECT_EQ(j["dictMultipleFromTo"].dump(), "[[[6,0],[[4,0]]],[[6,1],[[4,1],[4,2]]]]");
  EXPECT_EQ(j["itemDetailedInfomation"][75]["movableOil"].dump(), R"({"layerNumber":1})");
  EXPECT_EQ(j["bearLayerData"][50].dump(), R"({"type":"a","nodes":[],"order":50,"cleared":false})");
}

TEST(LevelCommand, ShippedLevelsAndTheTestFolder) {
  testsupport::TempDir assets;
  std::filesystem::create_directories(assets.path() / "Levels/TestScreens");
  // The copy exists in the test folder alone, as level 2. The same assets therefore load with
  // --test-screens and fail without it.
  std::filesystem::copy_file(leveltest::FixturePath("example_a"), assets.path() / "Levels/TestScreens/level_001_002");
  Result test = RunSim("level 2 --test-screens --assets " + Quoted(assets.str()));
  ASSERT_EQ(test.status, 0) << test.err;
  EXPECT_EQ(nlohmann::json::parse(test.out)["column"], 4);
  Result shipped = RunSim("level 2 --assets " + Quoted(assets.str()));
  EXPECT_EQ(shipped.status, 1);
  // The message names the resource path, not the place on disk.
  EXPECT_EQ(shipped.err, "2: no level file Levels/Screens/level_001_002\n");
  Result first = RunSim("level 1");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(nlohmann::json::parse(first.out)["moves"], 30);
}

TEST(LevelCommand, AFailedLoadPrintsTheLogLineAndExitsWithOne) {
  // The number 12 goes into the log line even though the text comes from the given file.
  Result r = RunSim("level 12 --file " + Fixture("bad_radio"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "LevelLoader:12 " + leveltest::FixturePath("bad_radio") + ": [radio_color_0] \"x\" is not an integer\n");
}

// Status 2 stands for a command line that cannot be understood, status 1 for a proper one whose
// level cannot be loaded.
TEST(LevelCommand, UsageErrors) {
  EXPECT_EQ(RunSim("level").status, 2);
  EXPECT_EQ(RunSim("level seven").status, 2);
  EXPECT_EQ(RunSim("level 1 --file").status, 2);
  EXPECT_EQ(RunSim("level 1 --file /nonexistent/level").status, 1);
}

}  // namespace
