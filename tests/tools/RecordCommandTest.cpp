// match3-sim record / save decode / save encode, run as a support person would.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "core/IOHelper.h"
#include "engine/FileSystem.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {
// The status is the shell's exit code, or -1 when the shell could not be started or did not exit
// normally. The text is standard output alone.
struct SimRun {
  int status;
  std::string out;
};

// The command goes through a shell, so the arguments may carry a redirection such as "< file",
// which the encode calls rely on. Paths are not quoted, so one with a space would split into two
// words.
SimRun Sim(const std::string& args) {
  // Error output is dropped, which leaves text that can be parsed as JSON.
  const std::string cmd = std::string(MATCH3_SIM) + " " + args + " 2>/dev/null";
  FILE* p = ::popen(cmd.c_str(), "r");
  SimRun r{-1, ""};
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // Closing waits for the program to finish. The loop has read to the end first, so the program
  // cannot be stuck on a full pipe.
  const int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}
}  // namespace

TEST(RecordCommand, FirstRunWritesTheStartingRecordAndALaterRunReadsIt) {
  testsupport::TempDir dir;
  SimRun first = Sim("record --data-dir " + dir.str());
  ASSERT_EQ(first.status, 0);
  auto j = nlohmann::json::parse(first.out);
  EXPECT_EQ(j["coinCount"], 1000);
  EXPECT_EQ(j["lifeAmount"], 5);
  EXPECT_TRUE(j["levelStarList"].is_null());
  EXPECT_EQ(j["playerLevelTaskDatas"].size(), 15u);
  const std::string file = dir.str() + "/Save/GameData.sav";
  ASSERT_TRUE(engine::FileSystem::Exists(file));

  // Edit the record through its JSON and start again.
  SimRun decoded = Sim("save decode " + file);
  ASSERT_EQ(decoded.status, 0);
  // Compared as text: decoding the file must print what the run that created it printed.
  EXPECT_EQ(decoded.out, first.out);
  // The ordered type keeps the keys as they were printed, where plain json would sort them.
  auto edited = nlohmann::ordered_json::parse(decoded.out);
  edited["coinCount"] = 4242;
  // A fraction beside the whole number above, so both kinds of value go through the file and back.
  edited["totalPayMoney"] = 4.99;
  testsupport::TempDir scratch;
  engine::FileSystem::WriteFileAtomic(scratch.file("record.json"), edited.dump());
  ASSERT_EQ(Sim("save encode " + file + " < " + scratch.file("record.json")).status, 0);

  SimRun again = Sim("record --data-dir " + dir.str());
  ASSERT_EQ(again.status, 0);
  // The whole record is compared, so the fields left alone must survive the round trip too.
  EXPECT_EQ(nlohmann::ordered_json::parse(again.out), edited);
}

TEST(RecordCommand, SaveRefusesWhatIsNotARecordOrNotASaveFile) {
  testsupport::TempDir dir;
  const std::string file = dir.file("GameData.sav");
  engine::FileSystem::WriteFileAtomic(dir.file("bad.json"), R"({"coinCount":"lots"})");
  EXPECT_EQ(Sim("save encode " + file + " < " + dir.file("bad.json")).status, 1);
  // The file did not exist before the refused encode, so this shows that nothing was written.
  EXPECT_FALSE(engine::FileSystem::Exists(file));
  engine::FileSystem::WriteFileAtomic(file, "garbage");
  EXPECT_EQ(Sim("save decode " + file).status, 1);
  EXPECT_EQ(Sim("save decode " + dir.file("none.sav")).status, 1);
  // The file still holds garbage, which gave 1 above. A 2 here means the bad key was reported
  // ahead of the bad content; 2 stands for a wrong command line, 1 for input that fails.
  EXPECT_EQ(Sim("save decode " + file + " --key short").status, 2);
  EXPECT_EQ(Sim("save frobnicate " + file).status, 2);
}

// What the runner did to the player's file reaches the terminal, and a record it could not
// write is a failure.
TEST(RecordCommand, SaysWhatItDidToTheFileAndFailsWhenTheRecordIsNotWritten) {
  testsupport::TempDir dir;
  const std::string save = dir.str() + "/Save", file = save + "/GameData.sav";
  std::filesystem::create_directories(save);
  ::chmod(dir.str().c_str(), 0777);

  engine::FileSystem::WriteFileAtomic(file, "damaged");
  // RunProgram is used here because Sim throws the error output away.
  testsupport::Ran damaged = testsupport::RunProgram({MATCH3_SIM, "record", "--data-dir", dir.str()});
  EXPECT_EQ(damaged.status, 0) << damaged.err;
  EXPECT_NE(damaged.err.find("error: save file " + file + " not Base64; kept as GameData.sav.corrupt, starting a new record"),
            std::string::npos)
      << damaged.err;

  ::chmod(file.c_str(), 0);
  // Root ignores permission bits, so the run must be unprivileged for mode 0 to matter.
  testsupport::Ran unreadable =
      testsupport::RunProgram({MATCH3_SIM, "record", "--data-dir", dir.str()}, testsupport::RunOptions().Unprivileged());
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_NE(unreadable.err.find("save file " + file + " cannot be read (Permission denied)"), std::string::npos)
      << unreadable.err;

  // With the file gone there is nothing to fail on reading. Mode 0555 still lets the folder be
  // entered but not added to, so the failure comes at the write.
  engine::FileSystem::Remove(file);
  ::chmod(save.c_str(), 0555);
  testsupport::Ran unwritable =
      testsupport::RunProgram({MATCH3_SIM, "record", "--data-dir", dir.str()}, testsupport::RunOptions().Unprivileged());
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.err.find("write failed (open): " + file + ": Permission denied"), std::string::npos) << unwritable.err;
  EXPECT_NE(unwritable.err.find("match3-sim: the record was not written to " + file), std::string::npos) << unwritable.err;
}
