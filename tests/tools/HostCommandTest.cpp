// The runner playing the host app: --device records the game's calls, `host` answers.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {
using testsupport::RunProgram;

// The tests feed a script to `match3-sim play` on its standard input and read the traces it
// leaves: recorded calls on the output, one JSON object a line, complaints on the error stream,
// and the coins in the saved record. Lines splits the output so that calls can be checked by
// position, and Coins reads the save with a second run once the first has ended.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Gives -1 both when the run fails and when the record has no coinCount, so a failure cannot pass
// for a balance.
int Coins(const std::string& dataDir) {
  auto r = RunProgram({MATCH3_SIM, "record", "--assets", MATCH3_ASSETS, "--data-dir", dataDir});
  return r.status == 0 ? nlohmann::json::parse(r.out).value("coinCount", -1) : -1;
}
}  // namespace

TEST(HostCommands, OnTheDeviceCallsAreRecordedAndCallbacksAnswered) {
  testsupport::TempDir data;
  const std::string script =
      "calls\n"
      "calls\n"
      "host AddCoinAfter\n"
      "host OnDialogPopUpCallBack 1\n"
      "host OnSDKMessage {\"ID\": 601, \"stringValue\": \"q5_vmel047230619.adsremove.0099\"}\n"
      "host OnSDKMessage {not json\n"
      "host NoSuchCallback text\n"
      "calls\n";
  auto r = RunProgram({MATCH3_SIM, "play", "1", "--device", "--assets", MATCH3_ASSETS, "--data-dir", data.str()},
                      testsupport::RunOptions().Input(script));
  ASSERT_EQ(r.status, 0) << r.err;
  // The first `calls` prints two lines and the last one four: three from the message with ID 601
  // and one from the text that is not JSON, which is logged and goes no further.
  const auto out = Lines(r.out);
  ASSERT_EQ(out.size(), 6u) << r.out;
  EXPECT_EQ(out[0], R"({"call":"ShowBanner","args":[]})") << "the level's start asks for the banner";
  EXPECT_EQ(out[1], R"({"call":"HideNative","args":[]})") << "the second calls printed nothing";
  EXPECT_EQ(out[2], R"({"call":"CallMethod.SLog","args":["OnSDKMessage"]})");
  EXPECT_EQ(out[3], R"({"call":"CallMethod.SLog","args":["OnSDKMessage=>ID:601"]})");
  EXPECT_EQ(nlohmann::json::parse(out[4])["call"], "AdjustKestle.trackEvent");
  EXPECT_EQ(out[5], R"({"call":"CallMethod.SLog","args":["OnSDKMessage"]})");
  EXPECT_NE(r.err.find("line 7: the game has no callback NoSuchCallback"), std::string::npos) << r.err;
  // 1000 coins at the start and 30 from AddCoinAfter; the other callbacks add none.
  EXPECT_EQ(Coins(data.str()), 1030);
}

TEST(HostCommands, AwayFromTheDeviceNothingIsRecordedButCallbacksStillArrive) {
  testsupport::TempDir data;
  auto r = RunProgram({MATCH3_SIM, "play", "1", "--assets", MATCH3_ASSETS, "--data-dir", data.str()},
                      testsupport::RunOptions().Input("calls\nhost AddCoinAfter\ncalls\nhost\n"));
  EXPECT_EQ(r.status, 2) << "host without a callback name is a usage error";
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("line 4: usage: host <callback name> [text]"), std::string::npos) << r.err;
  EXPECT_EQ(Coins(data.str()), 1030);
}
