// The game's command line, run as a player would: bad options are refused with the usage,
// folders it cannot use are named with the true cause, a second copy on the same data
// folder refuses to start, the deal differs at every launch unless a seed is given, and the
// terminal shows warnings and errors unless asked for more.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/FileSystem.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

using testsupport::Ran;
using testsupport::RunOptions;

// SDL's offscreen driver draws real frames without a display, and the dummy audio driver needs no
// sound device, so a run with these can still save a screenshot.
const std::vector<std::string> kOffscreen = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
// With no display to open, the game plays the level headless; the last test here checks the line
// it prints then.
const std::vector<std::string> kNoDisplay = {"-SDL_VIDEODRIVER", "-DISPLAY", "-WAYLAND_DISPLAY", "SDL_AUDIODRIVER=dummy"};

// The arguments come by value so that the program's path can go in front of them. Options that
// leave env empty get kNoDisplay; a caller that sets env gets just its own list, not a merge of
// the two.
Ran Game(std::vector<std::string> args, RunOptions o = {}) {
  args.insert(args.begin(), MATCH3_GAME);
  if (o.env.empty()) o.env = kNoDisplay;
  return testsupport::RunProgram(args, o);
}

TEST(GameOptions, BadOptionsAreRefusedWithTheUsageAndStatusTwo) {
  testsupport::TempDir data;
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // An option may not take the option after it as its value: "--assets --data-dir DIR" must
  // complain about --assets, not look for a folder named "--data-dir". Level numbers start at 1,
  // so "0" gets the same answer as "two".
  const Case cases[] = {
      {{"--scene"}, "--scene needs a value"},
      {{"--level"}, "--level needs a value"},
      {{"--level", "0"}, "--level needs a level number"},
      {{"--level", "two"}, "--level needs a level number"},
      {{"--frames", "x"}, "--frames needs a whole number"},
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--seed", "-3"}, "--seed needs a whole number"},
      {{"--data-dir"}, "--data-dir needs a folder"},
      {{"--assets", "--data-dir", data.str()}, "--assets needs a folder"},
      {{"--data-dir", data.str(), "--levle", "2"}, "unknown option --levle"},
      {{"--data-dir", data.str(), "level3"}, "unexpected argument \"level3\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.says);
    Ran r = Game(c.args, RunOptions().Env(kOffscreen));
    // Status 2 stands for a command line that cannot be read; the folder and scene refusals in the
    // next test end with 1.
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(std::string("match3: ") + c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: match3 "), std::string::npos) << r.err;
  }
  EXPECT_TRUE(std::filesystem::is_empty(data.path())) << "refused before touching the data folder";
}

TEST(GameOptions, FoldersAndScenesItCannotUseAreNamed) {
  testsupport::TempDir dir;
  const std::string readOnly = dir.file("read-only");
  std::filesystem::create_directories(readOnly);
  ::chmod(readOnly.c_str(), 0555);
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // The first two cases get data folders of their own that can be written, so the scene or the
  // assets folder is what fails.
  const Case cases[] = {
      {{"--data-dir", dir.file("d1"), "--scene", "Nowhere"}, "match3: there is no scene named \"Nowhere\"\n"},
      {{"--data-dir", dir.file("d2"), "--assets", dir.file("none")},
       "match3: no assets folder at " + dir.file("none") +
           ": No such file or directory (give --assets DIR or set MATCH3_ASSETS)\n"},
      {{"--data-dir", readOnly},
       "match3: the data folder " + readOnly + " is not writable (Permission denied): the game could not save\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    // Root ignores mode bits, so the 0555 folder gives "Permission denied" only to a process
    // without root's rights.
    Ran r = Game(c.args, RunOptions().Unprivileged());
    EXPECT_EQ(r.status, 1);
    // The whole error text is compared, so a usage text or a stray warning after the message would
    // fail the case.
    EXPECT_EQ(r.err, c.says);
  }
}

TEST(GameOptions, ASecondCopyOnTheSameDataFolderRefusesToStart) {
  testsupport::TempDir dir;
  // The data path is shared by the whole test process, so it is kept here and put back once the
  // second copy has run.
  const std::string ownData = engine::Application::persistentDataPath();
  engine::Application::SetPersistentDataPath(dir.str());
  std::string error;
  // The test process itself holds the lock as the first copy, and the child started below is the
  // second.
  ASSERT_TRUE(engine::Application::LockDataFolder(error)) << error;  // the first copy
  Ran second = Game({"--data-dir", dir.str()});
  engine::Application::UnlockDataFolder();
  engine::Application::SetPersistentDataPath(ownData);
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.err, "match3: another copy of the game is running on the data folder " + dir.str() + "\n");
  EXPECT_FALSE(engine::FileSystem::Exists(dir.str() + "/Save")) << "the second copy wrote nothing";
}

// The same pieces at every launch would make every game the same; a seed replays one.
TEST(GameOptions, TheDealDiffersAtEveryLaunchAndASeedReplaysIt) {
  testsupport::TempDir dir;
  // Each name gets its own data folder and picture, so no run sees what another one saved.
  auto shot = [&](const std::string& name, std::vector<std::string> more) {
    // Past the first scene and the loading canvas, into the play scene.
    std::vector<std::string> args = {"--data-dir", dir.file("data-" + name), "--level", "1", "--screenshot",
                                     dir.file(name + ".png"), "--frames", "80"};
    args.insert(args.end(), more.begin(), more.end());
    Ran r = Game(args, RunOptions().Env(kOffscreen));
    EXPECT_EQ(r.status, 0) << r.err;
    // A picture that was not written becomes an empty string instead of stopping the test here.
    return engine::FileSystem::ReadFile(dir.file(name + ".png")).value_or("");
  };
  const std::string a = shot("a", {"--seed", "12345"}), b = shot("b", {"--seed", "12345"});
  const std::string c = shot("c", {}), d = shot("d", {});
  // Two missing pictures would compare equal, so the seeded pair proves something only once the
  // first is known to have content.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(c, d);

  Ran verbose = Game({"--data-dir", dir.file("data-v"), "--seed", "77", "--verbose"});
  EXPECT_NE(verbose.err.find("random seed 77 (replay with --seed 77)"), std::string::npos) << verbose.err;
}

TEST(GameOptions, TheTerminalShowsWarningsUnlessVerbose) {
  testsupport::TempDir dir;
  Ran quiet = Game({"--data-dir", dir.file("q"), "--level", "1"});
  EXPECT_EQ(quiet.status, 0) << quiet.err;
  std::istringstream lines(quiet.err);
  // Searching backwards from position 0 can match only at the start of the line, so this is a
  // prefix test. A blank line fails it, while an empty error stream passes with no line read.
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(line.rfind("warning: ", 0) == 0 || line.rfind("error: ", 0) == 0) << line;
  EXPECT_EQ(quiet.out, "match3: no display; ran level 1 headless for 3 s\n");
  Ran verbose = Game({"--data-dir", dir.file("v"), "--level", "1", "--verbose"});
  EXPECT_EQ(verbose.status, 0) << verbose.err;
  EXPECT_NE(verbose.err.find("random seed "), std::string::npos) << verbose.err;
  EXPECT_NE(verbose.err.find("LoadScene(string name): name=Play"), std::string::npos) << verbose.err;
}

}  // namespace
