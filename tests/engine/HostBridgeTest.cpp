/*
 * Checks the bridge between the game and its host platform in both directions. Outgoing calls go
 * through static functions to whichever host is bound, here one that records each call as a line
 * of text; with none bound they do nothing and questions answer false. Incoming callbacks name a
 * game object and a method registered by one of its components, and are delivered at once when
 * sent or in the next frame when posted.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/HostBridge.h"
#include "engine/Log.h"

using namespace engine;

namespace {
class Receiver : public Component {
 public:
  std::vector<std::string> got;
  void Awake() override {
    RegisterMethod("BuySuccess", [this](const std::string& id) { got.push_back(id); });
    RegisterMethod("Boom", [](const std::string&) { throw std::runtime_error("bad text"); });
  }
};

struct HostBridgeTest : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    Log::Clear();
  }
  void TearDown() override {
    // The binding is static, so a host left here would still receive the calls of the next test.
    HostBridge::Unbind();
    Engine::Reset();
  }
};
}  // namespace

TEST_F(HostBridgeTest, UnboundCallsAreSkippedAndAnswerFalse) {
  EXPECT_FALSE(HostBridge::isBound());
  HostBridge::CallInstance("ShowBanner");
  HostBridge::CallStatic("CallMethod", "SLog", "x");
  EXPECT_FALSE(HostBridge::CallInstanceBool("HasVideo"));
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(HostBridgeTest, RecordingHostKeepsEveryCallWithItsArgumentsInOrder) {
  auto host = std::make_shared<RecordingHost>();
  HostBridge::Bind(host);
  host->SetAnswer("HasVideo", true);

  HostBridge::CallInstance("ShowNative", 960, 960, 60, -91);
  HostBridge::CallInstance("Pay", "q5.coins1000.0099");
  EXPECT_TRUE(HostBridge::CallInstanceBool("HasVideo"));
  // A question with no prepared answer gives false but is still recorded, as the list below shows.
  EXPECT_FALSE(HostBridge::CallInstanceBool("HasInterstitial"));  // no answer set
  HostBridge::CallStatic("CallMethod", "SLog", "ShowVideo");
  HostBridge::CallInstance("SetFlag", true);

  EXPECT_EQ(host->Lines(), (std::vector<std::string>{"ShowNative(960, 960, 60, -91)", "Pay(\"q5.coins1000.0099\")",
                                                     "HasVideo()", "HasInterstitial()", "CallMethod.SLog(\"ShowVideo\")",
                                                     "SetFlag(true)"}));
  // A literal is text, never a flag.
  ASSERT_NE(host->Last("Pay"), nullptr);
  // C++ prefers turning a string literal into a bool over building a std::string from it, so
  // without care "Pay" would be recorded with true.
  EXPECT_TRUE(host->Last("Pay")->args[0].isText());
  EXPECT_EQ(host->Count("SLog"), 1);

  HostBridge::Unbind();
  HostBridge::CallInstance("ShowBanner");
  // The test's own pointer keeps the host alive after unbinding, so its record can still be read.
  EXPECT_EQ(host->Count("ShowBanner"), 0);
}

TEST_F(HostBridgeTest, CallbackReachesTheNamedObjectsMethodAndBadTargetsAreLogged) {
  GameObject* go = GameObject::Create("AndroidSDKManager");
  auto* r = go->AddComponent<Receiver>();

  EXPECT_TRUE(HostBridge::SendCallback("AndroidSDKManager", "BuySuccess", "coin_pack_1"));
  // The method has already run when SendCallback returns; no frame is stepped here.
  EXPECT_EQ(r->got, std::vector<std::string>{"coin_pack_1"});

  EXPECT_FALSE(HostBridge::SendCallback("Nobody", "BuySuccess", "x"));
  EXPECT_TRUE(Log::Contains("no object \"Nobody\""));
  EXPECT_FALSE(HostBridge::SendCallback("AndroidSDKManager", "Unknown", "x"));
  EXPECT_TRUE(Log::Contains("no method \"Unknown\""));

  // A receiver that throws is logged and the game goes on.
  Log::Clear();
  HostBridge::SendCallback("AndroidSDKManager", "Boom", "x");
  EXPECT_TRUE(Log::Contains("bad text"));

  // A posted callback arrives in the next frame, before the updates.
  HostBridge::PostCallback("AndroidSDKManager", "BuySuccess", "later");
  EXPECT_EQ(r->got.size(), 1u);
  Engine::Step();
  EXPECT_EQ(r->got, (std::vector<std::string>{"coin_pack_1", "later"}));
}
