// The effect pool and the two skeletal pools: reuse by path (and skin), a single return, the
// effects that are never pooled, and timed ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ParticleManager.h"
#include "core/SpineManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"

using namespace game;
using engine::Engine;
using engine::GameObject;
using engine::Ref;

namespace {

// Parses JSON text into a template held in memory, so a test can register an effect without a file
// on disk.
std::shared_ptr<engine::Template> TemplateOf(const char* json) {
  auto t = std::make_shared<engine::Template>();
  t->root = std::make_shared<const engine::Json>(engine::Json::parse(json));
  return t;
}

struct PoolsTest : ::testing::Test {
  // The log is cleared after the engine reset, so lines written by the reset cannot count in a
  // test. The overrides come last and map a path to a template: "spark" does not play by itself,
  // "timed" carries its own 1 s timer, and the flight effect is an empty object.
  void SetUp() override {
    Engine::Reset();
    engine::Log::Clear();
    engine::Resources::Override(typeid(engine::Template), "Effects/Test/spark",
                                TemplateOf(R"({"name": "spark", "components": [{"type": "ParticleSystem", "playOnAwake": false}]})"));
    engine::Resources::Override(typeid(engine::Template), "Effects/Test/timed",
                                TemplateOf(R"({"name": "timed", "components": [{"type": "FXSelfDestroy", "destroyTime": 1}]})"));
    engine::Resources::Override(typeid(engine::Template), ParticleManager::kSameFly,
                                TemplateOf(R"({"name": "effect_same_fly1"})"));
  }
  void TearDown() override {
    Engine::Reset();
    // Overrides are not tied to this fixture and would otherwise still answer for these paths in
    // later tests.
    engine::Resources::ClearOverrides();
  }
  ParticleManager* pool() { return ParticleManager::Instance(); }
};

TEST_F(PoolsTest, AReturnedEffectIsHandedOutAgainWithoutCloneInItsName) {
  GameObject* a = pool()->SpawnParticle("Effects/Test/spark", {1, 2, 0});
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name, "spark(Clone)");
  EXPECT_EQ(a->layer, "FX");
  // The template has playOnAwake off, so playing particles can only be the work of the spawn.
  EXPECT_TRUE(a->GetComponent<engine::ParticleSystem>()->isPlaying()) << "spawning starts its particles";
  pool()->RecycleParticle("Effects/Test/spark", a);
  // Instantiating added "(Clone)"; the return strips it, so the suffix does not build up with
  // reuse.
  EXPECT_EQ(a->name, "spark");
  EXPECT_FALSE(a->activeSelf());
  pool()->RecycleParticle("Effects/Test/spark", a);  // a second return keeps one entry
  EXPECT_EQ(pool()->PooledCount("Effects/Test/spark"), 1u);
  GameObject* parent = GameObject::Create("Cell");
  parent->transform->SetPosition({5, 0, 0});
  GameObject* b = pool()->SpawnParticle("Effects/Test/spark", {0, 1, 0}, parent->transform);
  EXPECT_EQ(b, a);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(b->transform->parent(), parent->transform);
  // The position passed in is relative to the parent: x = 5 + 0 and y = 0 + 1.
  EXPECT_EQ(b->transform->position(), (engine::Vector3{5, 1, 0}));
  // Handing the object out takes it off the pool's list; were it left there, the next spawn would
  // get an effect already in use.
  EXPECT_EQ(pool()->PooledCount("Effects/Test/spark"), 0u);
  EXPECT_TRUE(engine::Log::Contains("SpawnParticle: Effects/Test/spark"));
}

TEST_F(PoolsTest, TheSameColourFlightIsNeverPooled) {
  GameObject* a = pool()->SpawnParticle(ParticleManager::kSameFly, {});
  // The return is accepted but nothing is kept, so the next spawn has to build a new object.
  pool()->RecycleParticle(ParticleManager::kSameFly, a);
  GameObject* b = pool()->SpawnParticle(ParticleManager::kSameFly, {});
  EXPECT_NE(a, b);
  EXPECT_EQ(pool()->PooledCount(ParticleManager::kSameFly), 0u) << "returns would only pile up";
}

TEST_F(PoolsTest, TimedEnds) {
  // Held by a Ref because the object really is destroyed here; the Ref then reads as false.
  Ref<GameObject> gone = pool()->SpawnParticle("Effects/Test/spark", {}, nullptr, -1);
  // The two steps end at 4.9 s and 5.1 s, one on each side of the 5 s limit.
  Engine::Advance(4.9f);
  EXPECT_TRUE(gone);
  Engine::Advance(0.2f);
  EXPECT_FALSE(gone) << "destroyAfter -1 removes it after 5 s";

  // With -2 the effect's own FXSelfDestroy decides the end. After its 1 s it is switched off and
  // pooled, not destroyed, so the plain pointer can still be read at 1.1 s.
  GameObject* timed = pool()->SpawnParticle("Effects/Test/timed", {}, nullptr, -2);
  Engine::Advance(1.1f);
  EXPECT_FALSE(timed->activeSelf()) << "its own timer sends it back";
  EXPECT_EQ(pool()->PooledCount("Effects/Test/timed"), 1u);
}

TEST_F(PoolsTest, AMissingEffectGivesNoneAndIsLoggedOnce) {
  EXPECT_EQ(pool()->SpawnParticle("Effects/Test/nowhere", {}), nullptr);
  EXPECT_EQ(pool()->SpawnParticle("Effects/Test/nowhere", {}), nullptr);
  int lines = 0;
  // The lines are counted, each match adding 1, because a plain search of the log could not tell
  // one entry from two.
  for (auto& l : engine::Log::Lines()) lines += l.text == "Resource missing: Effects/Test/nowhere";
  EXPECT_EQ(lines, 1);
}

TEST_F(PoolsTest, AOneOffEffectGoesAfterItsLifetime) {
  Ref<GameObject> e = CreateOneOffEffect("Effects/Test/spark", {0, 0, 0});
  ASSERT_TRUE(e);
  EXPECT_EQ(e->layer, "FX");
  // This bounds the lifetime from above only: the effect must be gone by 3.1 s, and when exactly
  // it goes is not checked.
  Engine::Advance(3.1f);
  EXPECT_FALSE(e);
}

// ---- skeletal pools

struct SpinePoolsTest : PoolsTest {
  // The base set-up has to run first, since it resets the engine and would remove managers created
  // before it. Both managers then exist from the start, which the test for a second manager relies
  // on.
  void SetUp() override {
    PoolsTest::SetUp();
    // The shipped board symbol, with its skins.
    SpriteSpineManager::Instance();
    SpineManager::Instance();
  }
  static engine::SkeletonAnimation* Skeleton(GameObject* go) { return go->GetComponent<engine::SkeletonAnimation>(); }
};

TEST_F(SpinePoolsTest, ASymbolReturnedUnderItsSkinIsHandedOutAgainWithTracksCleared) {
  auto* symbols = SpriteSpineManager::Instance();
  GameObject* a = symbols->GetSpine(SpriteSpineManager::kSpineSymbol, "row2", "normal");
  ASSERT_TRUE(a);
  EXPECT_EQ(Skeleton(a)->skinName(), "row2");
  // Puts an animation on track 0, so that the empty track after the return proves it was cleared.
  // The scale of 0.5 below serves the same purpose for the scale.
  a->GetComponent<SpinePoolObject>()->SetAnimation();
  EXPECT_TRUE(Skeleton(a)->GetCurrent(0));
  a->transform->SetLocalScale({0.5f, 0.5f, 1});
  a->GetComponent<SpinePoolObject>()->Recircle();
  // On return the object takes the name of its skin, the part of the key that tells symbols of one
  // path apart.
  EXPECT_EQ(a->name, "row2");
  EXPECT_FALSE(a->activeSelf()) << "hidden while it waits";
  EXPECT_FALSE(Skeleton(a)->GetCurrent(0));
  // Another skin makes a new one; the same skin gets it back, at scale 1.
  GameObject* other = symbols->GetSpine(SpriteSpineManager::kSpineSymbol, "col2", "normal");
  EXPECT_NE(other, a);
  // Path and skin together pick the pool, so the "col2" request in between must leave the waiting
  // "row2" symbol alone.
  GameObject* again = symbols->GetSpine(SpriteSpineManager::kSpineSymbol, "row2", "normal");
  EXPECT_EQ(again, a);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->transform->localScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(SpinePoolsTest, ASecondReturnDoesNothing) {
  auto* symbols = SpriteSpineManager::Instance();
  GameObject* a = symbols->GetSpine(SpriteSpineManager::kSpineSymbol, "bomb1", "normal");
  auto* p = a->GetComponent<SpinePoolObject>();
  // Returned three times by two routes, twice through the component and once through the manager;
  // the pool must still hold a single entry.
  p->Recircle();
  p->Recircle();
  symbols->RecircleSpine(a);
  EXPECT_EQ(symbols->PooledCount(SpriteSpineManager::kSpineSymbol, "bomb1"), 1u);
  // With a duplicate entry both requests would receive the same object, and two board pieces would
  // fight over one skeleton.
  GameObject* first = symbols->GetSpine(SpriteSpineManager::kSpineSymbol, "bomb1", "normal");
  GameObject* second = symbols->GetSpine(SpriteSpineManager::kSpineSymbol, "bomb1", "normal");
  EXPECT_NE(first, second) << "one symbol never goes to two pieces";
}

TEST_F(SpinePoolsTest, ReturningAllSkipsWhatIsGoneAndFillsThePools) {
  auto* symbols = SpriteSpineManager::Instance();
  GameObject* a = symbols->GetSpine(SpriteSpineManager::kSpineSymbol, "same", "normal");
  GameObject* b = symbols->GetSpine(SpriteSpineManager::kSpineSymbol, "same", "normal");
  engine::Destroy(b);
  // The destroyed object is gone only after the step, which leaves the list of symbols in use with
  // a reference to something that no longer exists.
  Engine::Step();
  symbols->RecircleAllUsingSpineObject();
  EXPECT_TRUE(a->GetComponent<SpinePoolObject>()->inPool);
  EXPECT_EQ(symbols->PooledCount(SpriteSpineManager::kSpineSymbol, "same"), 1u);
  // Either outcome is fine: the list may be emptied or may keep dead references, as long as
  // nothing alive is still marked as in use.
  EXPECT_TRUE(symbols->listObjectUsing.empty() ||
              std::none_of(symbols->listObjectUsing.begin(), symbols->listObjectUsing.end(),
                           [](auto& r) { return r.get() != nullptr; }));
}

TEST_F(SpinePoolsTest, OtherSkeletonsGoBackToTheirOwnPool) {
  // A separate template path that borrows the board symbol's skeleton data, so what differs from
  // the symbols is the path and the manager that hands it out.
  engine::Resources::Override(typeid(engine::Template), "Prefabs/SpineAnim/MapDeco",
                              TemplateOf(R"({"name": "MapDeco", "components": [{"type": "SkeletonAnimation",
                                             "skeletonData": "Spine/SpineSymbol"}]})"));
  GameObject* deco = SpineManager::Instance()->GetSpine("Prefabs/SpineAnim/MapDeco", "default", "normal");
  ASSERT_TRUE(deco);
  // The call names no pool, so the object itself must lead back to the manager it came from. The
  // counts below check both pools, since a return to the wrong one would leave this path empty in
  // its own.
  deco->GetComponent<SpinePoolObject>()->Recircle();
  EXPECT_EQ(SpineManager::Instance()->PooledCount("Prefabs/SpineAnim/MapDeco", "default"), 1u);
  EXPECT_EQ(SpriteSpineManager::Instance()->PooledCount("Prefabs/SpineAnim/MapDeco", "default"), 0u);
  // While it waits, the object is parked under its manager.
  EXPECT_EQ(deco->transform->parent(), SpineManager::Instance()->transform);
}

TEST_F(SpinePoolsTest, ASecondManagerDestroysItself) {
  Ref<GameObject> extra = GameObject::Create("Extra");
  // The fixture has already created a SpineManager, so this one is the second. Its whole
  // GameObject goes, not just the component, and the first stays in place.
  extra->AddComponent<SpineManager>();
  Engine::Step();
  EXPECT_FALSE(extra);
  EXPECT_TRUE(SpineManager::Instance());
}

}  // namespace
