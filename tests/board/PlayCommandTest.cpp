// match3-sim play, driven by a script as a tester would.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/FileSystem.h"
#include "support/TempDir.h"
#include "tests/board/BoardPicture.h"

namespace {

// status is the exit code, or -1 when the pipe could not be opened or the command did not exit
// normally; lines is standard output split at newlines, and err is all of standard error.
struct SimRun {
  int status;
  std::vector<std::string> lines;
  std::string err;
};

std::string Level(const std::string& name) { return std::string(MATCH3_TEST_DATA) + "/board/levels/" + name; }

// Runs the simulator to its end in a temporary data directory. args goes into a shell command
// unquoted, so it is split at spaces and a path in it must hold none.
SimRun Play(const std::string& args, const std::string& script) {
  testsupport::TempDir dir;
  engine::FileSystem::WriteFileAtomic(dir.file("script"), script);
  // Standard error goes to a file, so it cannot mix with the output lines that the tests count.
  const std::string cmd = std::string(MATCH3_SIM) + " play " + args + " --assets " + MATCH3_ASSETS + " --data-dir " +
                          dir.str() + " --script " + dir.file("script") + " 2>" + dir.file("err");
  FILE* p = ::popen(cmd.c_str(), "r");
  SimRun r{-1, {}, ""};
  if (!p) return r;
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // The output has been read to its end by now, so closing the pipe does not cut the program off;
  // pclose waits for it and gives its wait status.
  const int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) r.lines.push_back(line);
  r.err = engine::FileSystem::ReadFile(dir.file("err")).value_or("");
  return r;
}

TEST(PlayCommand, PrintsBoardStateAndSettle) {
  // swap prints nothing, so the lines are the board at 0, the two settles at 1 and 2, the state at
  // 3 and the log from 4 on.
  SimRun r = Play("901 --file " + Level("three") + " --seed 3",
                  "board\nsettle\nswap 2 2 down\nsettle 20\nstate\nlog\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.lines.size(), 4u);
  // ordered_json keeps the keys as they were printed; plain json would sort them by name and hide
  // a change of order.
  auto board = nlohmann::ordered_json::parse(r.lines[0]);
  EXPECT_EQ(board["rows"], 5);
  EXPECT_EQ(board["columns"], 5);
  ASSERT_EQ(board["cells"].size(), 25u);
  const std::vector<std::string> keys = {"tile", "type", "color", "layer", "next", "jelly", "lock", "oil", "footcloth"};
  std::vector<std::string> got;
  // Index 12 is row 2, column 2 of a board with 5 columns: 2 * 5 + 2.
  for (auto& [k, v] : board["cells"][12].items()) got.push_back(k);
  EXPECT_EQ(got, keys) << "the keys in the order of the format";
  EXPECT_EQ(board["cells"][12]["type"], 2) << "cell (2,2) holds a colour-1 plain piece";
  EXPECT_EQ(r.lines[1].rfind("settled ", 0), 0u) << r.lines[1];
  EXPECT_EQ(r.lines[2].rfind("settled ", 0), 0u) << r.lines[2];
  auto state = nlohmann::json::parse(r.lines[3]);
  EXPECT_EQ(state["state"], "WaitUserSwap");
  EXPECT_EQ(state["moveLeft"], 19);
  EXPECT_EQ(state["score"], 9);
  EXPECT_EQ(state["swapLock"], false);
  ASSERT_EQ(state["gameTargets"].size(), 1u);
  // The goal of 5 less the three pieces that the swap collected.
  EXPECT_EQ(state["gameTargets"][0]["amount"], 2);
  // The log of the whole run so far.
  bool shown = false;
  for (size_t i = 4; i < r.lines.size(); ++i) shown = shown || r.lines[i].rfind("PlaySound: ", 0) == 0;
  EXPECT_TRUE(shown);
}

TEST(PlayCommand, BusyWhenTheBoardDoesNotSettleInTime) {
  SimRun r = Play("901 --file " + Level("three"), "settle 0.5\n");
  // Not settling in time is an answer, not an error, so the run still ends with status 0.
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0], "busy") << "the level start takes 2.2 s";
}

// A finished level never waits for a swap again: settle says how it ended instead of
// running its whole time and saying busy.
TEST(PlayCommand, SettleSaysHowTheLevelEnded) {
  const std::string three = engine::FileSystem::ReadFile(Level("three")).value_or("");
  // With one move, three pieces fall short of the goal of 5 and the level is lost; with a goal of
  // 3 the same swap wins it.
  struct Case {
    const char* moves;
    const char* goal;
    const char* says;
  };
  // The swap collects three pieces of colour 1.
  for (const Case& c : {Case{"1", "5", "ended GameFailed"}, Case{"20", "3", "ended GameWin"}}) {
    SCOPED_TRACE(c.says);
    std::string text = three;
    // The lengths cover the opening tag and its value: 13 + 2 characters here, 11 + 1 below. If
    // the level file no longer holds these texts, find gives npos and replace throws, so the test
    // fails instead of running an unchanged level.
    text.replace(text.find("[moves_total]20"), 15, std::string("[moves_total]") + c.moves);
    text.replace(text.find("[target_s0]5"), 12, std::string("[target_s0]") + c.goal);
    testsupport::TempDir dir;
    engine::FileSystem::WriteFileAtomic(dir.file("level"), text);
    SimRun r = Play("901 --file " + dir.file("level"), "settle\nswap 2 2 down\nsettle 600\nsettle\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[1], c.says);
    EXPECT_EQ(r.lines[2], c.says) << "and stays ended";
  }
}

TEST(PlayCommand, BadCommandsEndTheRunWithStatus2) {
  // No wait or settle longer than an hour of game time.
  const char* scripts[] = {"jump\n", "swap 1 1 sideways\n", "swap 1 x up\n", "tap 1\n", "wait\n", "wait -1\n",
                           "wait 3601\n", "settle 3600.5\n", "settle soon\n", "key f\n", "board now\n", "click\n"};
  for (const char* s : scripts) {
    SimRun r = Play("901 --file " + Level("three"), std::string("state\n") + s + "state\n");
    EXPECT_EQ(r.status, 2) << s;
    EXPECT_EQ(r.lines.size(), 1u) << s << ": the commands before it ran, none after";
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
  }
}

TEST(PlayCommand, BadArguments) {
  // Status 2 stands for arguments of the wrong form, 1 for a level that cannot be opened.
  EXPECT_EQ(Play("", "").status, 2);
  EXPECT_EQ(Play("one", "").status, 2);
  // Play puts --assets straight after this, so --file is left without a path of its own.
  EXPECT_EQ(Play("901 --file", "").status, 2);
  EXPECT_EQ(Play("901 --file /no/such/file", "").status, 1);
  EXPECT_EQ(Play("901", "").status, 1) << "no level file for 901";
  // A malformed level opens nothing.
  testsupport::TempDir dir;
  engine::FileSystem::WriteFileAtomic(dir.file("bad"), "[config]\r\n[row_count]x[row_count]\r\n[config]\r\n");
  EXPECT_EQ(Play("901 --file " + dir.file("bad"), "state\n").status, 1);
}

TEST(PlayCommand, ReadsStandardInputWithoutAScript) {
  testsupport::TempDir dir;
  // A pipeline's status is that of its last command, so the exit code checked below is the
  // simulator's and not printf's. The doubled backslashes leave the line ends for the shell's
  // printf to make.
  const std::string cmd = "printf 'state\\nwait 0.5\\nstate\\n' | " + std::string(MATCH3_SIM) + " play 901 --file " +
                          Level("three") + " --assets " + MATCH3_ASSETS + " --data-dir " + dir.str() + " 2>/dev/null";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int st = ::pclose(p);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0);
  std::istringstream in(out);
  int states = 0;
  // wait prints nothing; a line that is not JSON makes parse throw, which fails the test.
  for (std::string line; std::getline(in, line);) states += nlohmann::json::parse(line).contains("moveLeft") ? 1 : 0;
  EXPECT_EQ(states, 2) << out;
}

TEST(PlayCommand, FileBringsTheHiddenLayerBesideIt) {
  // A lone row breaker, tapped, sweeps the stones of its row; their cells show what is hidden.
  // The stones stand apart from it, so that its own destruction does not hit them first; the
  // bottom row holds a move, so the board is not reshuffled.
  const playtest::Level level =
      playtest::Level().Spawners({}).Hidden({". . . . .", "@ . . . 2", ". . . . .", ". . . . ."}).Board({
          "# # # # #",
          "S1 # -1 # S1",
          "# # # # #",
          "1 1 2 1 3",
      });
  // Plays the level with or without a level.hide next to it and gives the types in row 1 after the
  // tap; with 5 columns these are cells 5 to 9.
  auto typesAfterTap = [&](bool withHide) {
    testsupport::TempDir dir;
    engine::FileSystem::WriteFileAtomic(dir.file("level"), level.Text());
    if (withHide) engine::FileSystem::WriteFileAtomic(dir.file("level.hide"), *level.HideText());
    SimRun r = Play("901 --file " + dir.file("level"), "settle\ntap 1 2\nsettle\nboard\n");
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<int> types;
    // When output is missing, the empty list fails the comparison instead of an index past the
    // end.
    if (r.lines.size() == 3)
      for (int k = 5; k < 10; ++k) types.push_back(nlohmann::json::parse(r.lines[2])["cells"][k]["type"]);
    return types;
  };
  // The hidden picture has its pieces at (1, 0) and (1, 4), where the stones stood, so only the
  // first and last entries differ between the two runs.
  EXPECT_EQ(typesAfterTap(true), (std::vector<int>{26, 0, 0, 0, 6})) << "the rainbow and the colour-2 piece appear";
  EXPECT_EQ(typesAfterTap(false), (std::vector<int>{0, 0, 0, 0, 0})) << "no file beside it: nothing is hidden";
}

TEST(PlayCommand, ShippedLevelByNumber) {
  SimRun r = Play("1 --seed 11", "settle\nstate\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.lines.size(), 2u);
  // The 30 comes from the shipped level, so changing that level's moves means changing this too.
  EXPECT_EQ(nlohmann::json::parse(r.lines[1])["moveLeft"], 30);
}

}  // namespace

namespace {

std::vector<std::string> Shown(const std::string& line) {
  auto o = nlohmann::json::parse(line);
  // ASSERT_TRUE would not compile here, since it returns without a value.
  EXPECT_TRUE(o["panels"].is_array()) << line;
  return o["shown"].get<std::vector<std::string>>();
}

bool Has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

TEST(PlayCommand, SceneListsWhatShowsAndClickReachesThePanelsButtons) {
  // key, wait and click print nothing, so the four lines are scene, settle, scene, scene. The
  // first scene is taken before the level settles, while the goal banner still shows. No wait
  // follows the click, so the panel must have left the list by the very next command.
  SimRun r = Play("901 --file " + Level("three"),
                  "scene\n"
                  "settle\n"
                  "key escape\n"
                  "wait 0.7\n"
                  "scene\n"
                  "click CanvasUI2/Panels/UIPause/Content/ButtonClose\n"
                  "scene\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.lines.size(), 4u) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.lines[0])["scene"], "Play");
  const auto opened = Shown(r.lines[0]);
  for (const char* bar : {"UITop", "UITarget", "UIBottom", "UIPopupTarget"}) EXPECT_TRUE(Has(opened, bar)) << bar;
  EXPECT_FALSE(Has(opened, "UIPause"));
  EXPECT_TRUE(Has(Shown(r.lines[2]), "UIPause"));
  EXPECT_FALSE(Has(Shown(r.lines[3]), "UIPause")) << "the resume button closed it";
  EXPECT_FALSE(Has(Shown(r.lines[3]), "UIPopupTarget")) << "the goal banner has gone";
}

}  // namespace
