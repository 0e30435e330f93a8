// What a level tells the host app: the banner when it starts (at most once in 120 s, never
// once adverts are removed) and every booster and pre-level item it uses.
#include <memory>

#include "core/GameDataManager.h"
#include "engine/HostBridge.h"
#include "engine/Time.h"
#include "tests/board/PlayFixture.h"

namespace playtest {
namespace {

using Calls = std::vector<std::string>;

Level Quiet() {
  return Level().Moves(20).Board({
      "1 2 3 1 2",
      "3 1 2 3 1",
      "2 3 1 2 3",
      "1 2 3 1 2",
  });
}

struct BridgePlay : PlayTest {
  std::shared_ptr<engine::RecordingHost> host = std::make_shared<engine::RecordingHost>();
  void SetUp() override {
    PlayTest::SetUp();
    engine::HostBridge::Bind(host);
  }
  // A quiet board waits: big steps are enough.
  static void Idle(float seconds) { engine::Engine::Advance(seconds, 0.25f); }
  Calls Of(const std::string& method) {
    Calls out;
    for (const auto& c : host->calls())
      if (c.method == method) out.push_back(c.ToString());
    return out;
  }
};

TEST_F(BridgePlay, EachLevelStartAsksForTheBannerAtMostOnceIn120Seconds) {
  Open(Quiet());
  EXPECT_EQ(Of("ShowBanner"), Calls{"ShowBanner()"});
  Idle(60);
  Open(Quiet());  // a replay a minute later
  EXPECT_EQ(host->Count("ShowBanner"), 1);
  Idle(61);
  Open(Quiet());
  EXPECT_EQ(host->Count("ShowBanner"), 2);

  game::GameDataManager::Instance()->SetRemoveAds(true);
  Idle(121);
  Open(Quiet());
  EXPECT_EQ(host->Count("ShowBanner"), 2) << "no banner once adverts are removed";
}

TEST_F(BridgePlay, PreLevelItemsAndTheSameColourBoosterAreReported) {
  Start(Quiet(), {0, 1, 2});
  EXPECT_EQ(Of("Use"), (Calls{"Use(\"prop_pre_colrow\")", "Use(\"prop_pre_bomb\")", "Use(\"prop_pre_same\")"}));

  host->Clear();
  Open(Quiet());
  ASSERT_TRUE(h.Settle(10));
  auto* booster = engine::GameObject::Find("Booster")->GetComponent<game::Booster>();
  ASSERT_NE(booster, nullptr);
  booster->boosterType = game::BoosterType::SameDestroy;
  h.Tap(0, 0);
  EXPECT_EQ(Of("Use"), Calls{"Use(\"prop_same\")"});
}

}  // namespace
}  // namespace playtest
