// The resource loader: the cache by name, the asynchronous queue with its limit and its
// listeners, missing resources, and the sprite factory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ResMgr.h"
#include "core/ResourceManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

using namespace game;
using engine::Engine;

namespace {

// Gives each test a fresh engine and loader. What the listeners are told is gathered as text in
// heard, in the order of telling, so tests can check order as well as outcome.
struct ResMgrTest : ::testing::Test {
  ResMgr* res = nullptr;
  std::vector<std::string> heard;

  void SetUp() override {
    Engine::Reset();
    engine::Log::Clear();
    // An asynchronous load takes one frame, so the few frames run by the tests are enough for it
    // to end.
    engine::Resources::SetAsyncLatencyFrames(1);
    // Twelve texts exist by override alone: "Text/t1" holds "body1", and so on. TearDown clears
    // them so they don't reach other tests.
    for (int i = 0; i < 12; ++i) engine::Resources::OverrideText("Text/t" + std::to_string(i), "body" + std::to_string(i));
    // Asked for after the reset, which would otherwise leave this pointer on the old loader.
    res = ResMgr::GetInstance();
  }
  void TearDown() override {
    Engine::Reset();
    engine::Resources::ClearOverrides();
  }
  std::shared_ptr<ResMgr::LoadListener> Listener(const std::string& tag) {
    // A success reads like "a ok t2": tag, outcome, then the asset's own name without its folder.
    // The lambdas capture the fixture, so a listener must not be called after the test ends.
    return std::make_shared<ResMgr::LoadListener>(
        [this, tag](const std::shared_ptr<engine::Asset>& a) { heard.push_back(tag + " ok " + (a ? a->name : "")); },
        [this, tag] { heard.push_back(tag + " failed"); });
  }
  static ResMgr::AssetType Text() { return std::type_index(typeid(engine::TextAsset)); }
};

TEST_F(ResMgrTest, SyncLoadCachesByNameWhateverKindIsAskedLater) {
  auto first = res->LoadAssetSync("Text/t1", Text());
  ASSERT_TRUE(first);
  // Asked again as a sprite, the name answers with what it holds.
  EXPECT_EQ(res->LoadAssetSync("Text/t1", std::type_index(typeid(engine::Sprite))), first);
  EXPECT_EQ(res->LoadAssetSync<engine::TextAsset>("Text/t1")->text, "body1");
}

TEST_F(ResMgrTest, AMissingNameIsLoggedOnceAndStaysNone) {
  EXPECT_FALSE(res->LoadAssetSync("Nowhere/thing"));
  // Asking with another kind must not search again: the miss is remembered by name, which keeps
  // the log at one line.
  EXPECT_FALSE(res->LoadAssetSync("Nowhere/thing", Text()));
  int lines = 0;
  // The comparison adds 1 for an exact match and 0 otherwise.
  for (auto& l : engine::Log::Lines()) lines += l.text == "Resource missing: Nowhere/thing";
  EXPECT_EQ(lines, 1);
  // The queue tells a failure for it, never a success with nothing.
  res->LoadAsset("Nowhere/thing", Listener("a"));
  // No frame has run, so a name already known to be missing fails inside the call itself.
  EXPECT_EQ(heard, (std::vector<std::string>{"a failed"}));
}

TEST_F(ResMgrTest, TwoRequestsBeforeTheLoadEndsShareOneLoadAndAreToldInOrder) {
  auto a = Listener("a"), b = Listener("b");
  res->LoadAsset("Text/t2", a, Text(), true);
  res->LoadAsset("Text/t2", b, Text(), true);
  res->LoadAsset("Text/t2", a, Text(), true);  // the same listener again is told once
  // Three requests for one name make a single waiting entry, which holds both listeners.
  EXPECT_EQ(res->WaitingCount(), 1u);
  Engine::RunFrames(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"a ok t2", "b ok t2"}));
  EXPECT_TRUE(res->IsCached("Text/t2"));
  // A cached name succeeds at once.
  res->LoadAsset("Text/t2", Listener("c"));
  EXPECT_EQ(heard.back(), "c ok t2");
}

TEST_F(ResMgrTest, RequestsWithoutNameFailAtOnceAndALoadWithoutListenerCachesNothing) {
  res->LoadAsset("", Listener("empty"));
  EXPECT_EQ(heard, (std::vector<std::string>{"empty failed"}));
  res->LoadAsset("Text/t3", nullptr, Text());
  Engine::RunFrames(3);
  EXPECT_FALSE(res->IsCached("Text/t3")) << "nobody took it, so a later request loads it again";
  res->LoadAsset("Text/t3", Listener("later"), Text());
  // The name goes back into the queue instead of being answered at once, as a cached name would
  // be.
  EXPECT_EQ(res->WaitingCount(), 1u);
}

TEST_F(ResMgrTest, AtMostProcessorCountLoadsRunAtOnce) {
  struct Case {
    int processors, expected;
  };
  // The limit is held between 1 and 8: 12 comes down to 8, 0 goes up to 1, and 3 is kept. A limit
  // of 0 would never start a load.
  for (Case c : {Case{12, 8}, Case{0, 1}, Case{3, 3}}) {
    ResMgr::SetProcessorCount(c.processors);
    EXPECT_EQ(ResMgr::ProcessorCount(), c.expected) << c.processors;
  }
  ResMgr::SetProcessorCount(3);
  for (int i = 0; i < 7; ++i) res->LoadAsset("Text/t" + std::to_string(i), Listener(std::to_string(i)), Text());
  Engine::Step();  // the frame step starts the first three
  EXPECT_EQ(res->RunningCount(), 3u);
  EXPECT_EQ(res->WaitingCount(), 4u);
  // Seven loads with three at a time need three rounds, 3 + 3 + 1, and six frames cover them at
  // one frame of latency each.
  Engine::RunFrames(6);
  EXPECT_EQ(heard.size(), 7u);
  EXPECT_EQ(res->RunningCount() + res->WaitingCount(), 0u);
  // Loads that end in the same frame are told last started first.
  EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 3), (std::vector<std::string>{"2 ok t2", "1 ok t1", "0 ok t0"}));
}

TEST_F(ResMgrTest, ReleaseKeepsWhatIsKeptInMemoryUnlessAllowed) {
  res->LoadAssetSync("Text/t4", Text());  // synchronous loads are kept in memory
  res->ReleaseAsset("Text/t4", false);
  EXPECT_TRUE(res->IsCached("Text/t4"));
  // The second argument is the permission to drop an asset that is kept in memory; with false, the
  // call above left it cached.
  res->ReleaseAsset("Text/t4", true);
  EXPECT_FALSE(res->IsCached("Text/t4"));
}

TEST_F(ResMgrTest, TheNewestLoaderTakesTheSlot) {
  engine::GameObject* go = engine::GameObject::Create("Second");
  // Adding the component is enough to take over the slot, with no frame run in between. The older
  // loader still exists, but GetInstance no longer returns it.
  ResMgr* second = go->AddComponent<ResMgr>();
  EXPECT_EQ(ResMgr::GetInstance(), second);
  EXPECT_NE(res, second);
}

TEST_F(ResMgrTest, SpriteFactoryNamesTheObjectAfterThePathAndLogsAMissingSprite) {
  engine::GameObject* parent = engine::GameObject::Create("Parent");
  engine::GameObject* go = ResourceManager::CreateSprite("Textures/symbol/f0", parent->transform, 3);
  // The name is the last part of the path, without its folders.
  EXPECT_EQ(go->name, "f0");
  EXPECT_EQ(go->transform->parent(), parent->transform);
  auto* r = go->GetComponent<engine::SpriteRenderer>();
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->sprite);
  EXPECT_EQ(r->sortingOrder, 3);
  EXPECT_EQ(r->sortingLayerName, "default");
  // This overload takes no parent. A missing sprite still gives an object with a renderer, whose
  // sprite is null, so callers find the failure in the log and not in the returned pointer.
  engine::GameObject* none = ResourceManager::CreateSprite("Textures/map/nothing_here", 2);
  EXPECT_EQ(none->name, "nothing_here");
  EXPECT_FALSE(none->GetComponent<engine::SpriteRenderer>()->sprite);
  EXPECT_TRUE(engine::Log::Contains("path is null: Textures/map/nothing_here"));
  // A piece's template gives the sprite its renderer shows.
  engine::GameObject* cookie = ResourceManager::CreateSprite("Prefabs/Cookies/f0", parent->transform, 11);
  EXPECT_EQ(cookie->GetComponent<engine::SpriteRenderer>()->sprite,
            engine::SpriteRenderer::SpriteOf(*engine::Resources::Load<engine::Template>("Prefabs/Cookies/f0")));
  // Two null sprites would pass the comparison above, so the sprite has to be checked for
  // existence as well.
  EXPECT_TRUE(cookie->GetComponent<engine::SpriteRenderer>()->sprite);
  EXPECT_FALSE(engine::Log::Contains("path is null: Prefabs/Cookies/f0"));
}

}  // namespace
