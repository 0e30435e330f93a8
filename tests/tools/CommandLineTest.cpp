// The runner's command line, run as a tester would: options it does not know and options
// without their value are refused, and a data or assets folder it cannot use is named with
// the true cause.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/FileSystem.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

using testsupport::Ran;
using testsupport::RunProgram;

// Each test here starts the match3-sim program through Sim and judges the run by its exit status
// and what it wrote: 2 for a command line that makes no sense, 1 for a folder that cannot be used,
// 0 for success. Data lives in a temporary folder of the test, and most checks look for the
// folder's name in the message. The last test also acts as a running game itself: it points this
// process at the test folder and holds the lock while the started programs try to use it.
const std::string kLevel = std::string(MATCH3_TEST_DATA) + "/level/levels/small";

Ran Sim(std::vector<std::string> args, testsupport::RunOptions o = {}) {
  args.insert(args.begin(), MATCH3_SIM);
  return RunProgram(args, o);
}

TEST(RunnerCommandLine, UnknownOptionsAndMissingValuesAreUsageErrors) {
  // The cases that name a usable folder share this one, so a single look at the end shows whether
  // one of them wrote before its options were checked.
  testsupport::TempDir data;
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"record", "--data-dir", data.str(), "--bogus"}, "unknown option --bogus"},
      {{"record", "--data-dir"}, "--data-dir needs a folder"},
      {{"record", "--data-dir", ""}, "--data-dir needs a folder"},
      {{"level", "1", "--assets"}, "--assets needs a folder"},
      {{"level", "1", "--fil", kLevel}, "unknown option --fil"},
      {{"level", "1", "2"}, "unexpected argument \"2\""},
      {{"level", "1", "--seed"}, "--seed takes a whole number"},
      {{"play", "1", "--data-dir", data.str(), "--scrpt", "x"}, "unknown option --scrpt"},
      {{"frobnicate"}, "unknown command frobnicate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.says);
    Ran r = Sim(c.args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage"), std::string::npos) << r.err;
    // The usage text belongs on the error stream; a caller that reads the output gets nothing from
    // a refused command.
    EXPECT_EQ(r.out, "");
  }
  // Nothing was written anywhere on the way, least of all in the real home folder.
  EXPECT_TRUE(std::filesystem::is_empty(data.path()));
}

TEST(RunnerCommandLine, AMissingAssetsFolderIsNamed) {
  testsupport::TempDir dir;
  for (const char* command : {"level", "play"}) {
    SCOPED_TRACE(command);
    Ran r = Sim({command, "1", "--assets", dir.file("nowhere"), "--data-dir", dir.file("data")}, testsupport::RunOptions().Input("state\n"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no assets folder at " + dir.file("nowhere") + ": No such file or directory"), std::string::npos)
        << r.err;
  }
}

TEST(RunnerCommandLine, AFolderGivenAsAFileSaysSo) {
  testsupport::TempDir dir;
  Ran level = Sim({"level", "3", "--file", dir.str()});
  EXPECT_EQ(level.status, 1);
  // The whole text is compared, not searched, so a second message after the first one would fail
  // here too.
  EXPECT_EQ(level.err, "match3-sim: " + dir.str() + " is a folder, not a level file\n");
  Ran decode = Sim({"save", "decode", dir.str()});
  EXPECT_EQ(decode.status, 1);
  EXPECT_EQ(decode.err, "match3-sim: " + dir.str() + " is a folder, not a save file\n");
}

TEST(RunnerCommandLine, AReadOnlyDataFolderIsNamedAndNothingPretendsToBeSaved) {
  testsupport::TempDir dir;
  const std::string data = dir.file("data");
  // The folder has to exist before its mode is changed. 0555 leaves it open to read and enter but
  // takes away writing, and 0755 on the parent lets another user pass through it; without that the
  // run could fail on the way to the folder instead of on writing to it.
  std::filesystem::create_directories(data);
  ::chmod(data.c_str(), 0555);
  ::chmod(dir.str().c_str(), 0755);
  for (std::vector<std::string> args : {std::vector<std::string>{"record", "--data-dir", data},
                                        std::vector<std::string>{"play", "901", "--file", kLevel, "--data-dir", data}}) {
    SCOPED_TRACE(args[0]);
    // Root is not held back by mode bits, so a run as root has to give up its rights or the folder
    // would still be writable and the expected error would not come.
    Ran r = Sim(args, testsupport::RunOptions().Input("state\n").Unprivileged());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the data folder " + data + " is not writable (Permission denied)"), std::string::npos) << r.err;
  }
}

// A second copy of the game on the same data folder would write beside the first one.
TEST(RunnerCommandLine, CommandsThatWriteRefuseAFolderInUseReadOnlyOnesWork) {
  testsupport::TempDir dir;
  // This run leaves a save behind, which serves twice: as the file decoded while the folder is
  // locked, and as the bytes that must be unchanged afterwards.
  ASSERT_EQ(Sim({"record", "--data-dir", dir.str()}).status, 0);
  const std::string save = dir.str() + "/Save/GameData.sav";
  const std::string before = engine::FileSystem::ReadFile(save).value_or("");

  // This process plays the running game.
  const std::string ownData = engine::Application::persistentDataPath();
  engine::Application::SetPersistentDataPath(dir.str());
  std::string error;
  // The lock is held by this process, and each Sim below is a process of its own, so it meets the
  // lock as a second copy of the game would.
  ASSERT_TRUE(engine::Application::LockDataFolder(error)) << error;

  for (std::vector<std::string> args : {std::vector<std::string>{"record", "--data-dir", dir.str()},
                                        std::vector<std::string>{"play", "901", "--file", kLevel, "--data-dir", dir.str()}}) {
    SCOPED_TRACE(args[0]);
    Ran r = Sim(args, testsupport::RunOptions().Input("state\n"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "match3-sim: another copy of the game is running on the data folder " + dir.str() + "\n");
  }
  EXPECT_EQ(Sim({"level", "3", "--file", kLevel, "--data-dir", dir.str()}).status, 0);
  Ran decoded = Sim({"save", "decode", save});
  EXPECT_EQ(decoded.status, 0) << decoded.err;
  EXPECT_NE(decoded.out.find("\"coinCount\":1000"), std::string::npos);

  engine::Application::UnlockDataFolder();
  engine::Application::SetPersistentDataPath(ownData);
  // The bytes are compared before the last record run, because that run is allowed to write to the
  // folder again.
  EXPECT_EQ(engine::FileSystem::ReadFile(save), before);
  EXPECT_EQ(Sim({"record", "--data-dir", dir.str()}).status, 0) << "free again once the game has gone";
}

}  // namespace
