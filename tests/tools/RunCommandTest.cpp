// match3-sim run: the whole game from its blank first scene, headless, driven by a script.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/FileSystem.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

using testsupport::Ran;

// The script is the program's standard input, one command to a line. The seed is fixed, so the
// random choices do not vary from run to run.
Ran RunGame(const testsupport::TempDir& dir, const std::string& script) {
  return testsupport::RunProgram({MATCH3_SIM, "run", "--data-dir", dir.str(), "--seed", "3"},
                                 testsupport::RunOptions().Input(script));
}

TEST(RunCommand, TheGameStartsAndReachesTheLevelMapWithTheRecordWritten) {
  testsupport::TempDir dir;
  Ran r = RunGame(dir, "scene\nwait 3\nscene\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Each scene command prints one line. Everything after the first newline is parsed as one
  // document, so extra output would make the parse throw.
  const auto first = r.out.substr(0, r.out.find('\n'));
  EXPECT_EQ(nlohmann::json::parse(first)["scene"], "EmptyScene");
  const auto last = r.out.substr(r.out.find('\n') + 1);
  auto j = nlohmann::json::parse(last);
  EXPECT_EQ(j["scene"], "LevelSelect");
  EXPECT_TRUE(j["panels"].is_array() && j["panels"].empty());
  EXPECT_TRUE(engine::FileSystem::Exists(dir.str() + "/Save/GameData.sav"));
  EXPECT_TRUE(engine::FileSystem::Exists(dir.str() + "/prefs.json")) << "quitting saved the settings";
}

TEST(RunCommand, BadLinesEndTheRunWithTwo) {
  testsupport::TempDir dir;
  struct Case {
    const char* line;
    const char* says;
  };
  // The first case has both numbers but 720 is out of range; the second lacks its second number.
  for (Case c : {Case{"tap-screen 720 10", "usage: tap-screen"}, Case{"tap-screen 5", "usage: tap-screen"},
                 Case{"scene now", "usage: scene"}, Case{"fly 1 1 up", "unknown command: fly"},
                 Case{"click", "usage: click"}, Case{"clock soon", "usage: clock"}, Case{"clock -5", "usage: clock"},
                 Case{"wait forever", "usage: wait"}}) {
    // A valid command follows each bad line, so the empty output below proves that it was not
    // reached.
    Ran r = RunGame(dir, std::string(c.line) + "\nscene\n");
    EXPECT_EQ(r.status, 2) << c.line;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.line << ": " << r.err;
    EXPECT_EQ(r.out, "") << "the run ended at the bad line";
  }
}

TEST(RunCommand, ATapDuringThePreloadDoesNothingAndTheBackKeyAsksToQuit) {
  testsupport::TempDir dir;
  // Splash opens after about half a second, so 0.6 lands inside its preload. The first scene line
  // reports the state after the tap, the second the state after the key.
  Ran r = RunGame(dir, "wait 0.6\ntap-screen 360 640\nscene\nkey escape\nlog\nscene\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Only the start of the line is matched, since the log command may print between the two scene
  // lines.
  EXPECT_NE(r.out.find("{\"scene\":\"Splash\",\"panels\":[],"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("{\"scene\":\"Splash\",\"panels\":[\"QuitGame\"],"), std::string::npos) << r.out;
}

}  // namespace
