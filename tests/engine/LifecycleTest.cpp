/*
 * Checks the order in which the engine calls components and when objects, scenes and message
 * listeners come and go. Recorder components append each lifecycle call to one shared list, which
 * the tests compare as a whole after stepping frames. Creating an object runs its first calls at
 * once, whereas destroying one or loading a scene waits for the end of the frame, so most tests
 * act, step and then look. The fixture resets the engine and the list before each test and
 * registers Recorder by name for objects built from JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Messenger.h"
#include "engine/Scene.h"
#include "engine/Time.h"

using namespace engine;

namespace {
// Shared by all recorders, so that the order of calls between different objects can be seen too.
std::vector<std::string> g_calls;

class Recorder : public Component {
 public:
  std::string tag = "r";
  void Awake() override { g_calls.push_back(tag + ".Awake"); }
  void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
  void Start() override { g_calls.push_back(tag + ".Start"); }
  void Update() override { g_calls.push_back(tag + ".Update"); }
  void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
  // For objects built from JSON this runs before Awake, so their first entry already has the right
  // tag. A tag set after AddComponent comes too late for Awake and OnEnable, which are then
  // recorded under "r".
  void Deserialize(const Json& j) override { tag = j.value("tag", tag); }
};

class Thrower : public Component {
 public:
  int updates = 0;
  void Update() override {
    // Counted before throwing, so the number shows how often the engine called Update even though
    // no call finishes.
    ++updates;
    throw std::runtime_error("boom");
  }
};

struct EngineTest : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    Log::Clear();
    g_calls.clear();
    ComponentRegistry::Register<Recorder>("Recorder");
  }
  void TearDown() override { Engine::Reset(); }
};
}  // namespace

TEST_F(EngineTest, AwakeDuringCreationStartBeforeFirstUpdateDestroyAtFrameEnd) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Recorder>();
  // AddComponent has run Awake and OnEnable by the time it returns; Start waits for the first
  // frame, just before Update.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  Engine::Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));

  Ref<GameObject> ref(go);
  g_calls.clear();
  Destroy(go);
  EXPECT_TRUE(ref);  // still answers until the frame ends
  Engine::Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref, nullptr);
  // Update of the frame in which it was destroyed still ran, then OnDestroy.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Update", "r.OnDestroy"}));
}

TEST_F(EngineTest, ChildrenAreDestroyedBeforeTheirParent) {
  GameObject* parent = GameObject::Create("P");
  parent->AddComponent<Recorder>()->tag = "p";
  GameObject* child = GameObject::Create("C", parent->transform);
  child->AddComponent<Recorder>()->tag = "c";
  Engine::Step();
  // Drops the creation entries, some of them recorded before the tags were set.
  g_calls.clear();
  Destroy(parent);
  Engine::Step();
  // Updates go from parent to child, destruction from child to parent, so a child can still reach
  // its parent in OnDestroy.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Update", "c.Update", "c.OnDestroy", "p.OnDestroy"}));
}

TEST_F(EngineTest, InactiveObjectAwakesAtCreationAndStartsWhenFirstActive) {
  GameObject* go = GameObject::Create("Panel");
  go->SetActive(false);
  go->AddComponent<Recorder>();
  Engine::RunFrames(3);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake"}));
  go->SetActive(true);
  Engine::Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(EngineTest, ExceptionInUpdateIsLoggedAndTheNextFrameRuns) {
  GameObject* go = GameObject::Create("Bad");
  auto* t = go->AddComponent<Thrower>();
  GameObject::Create("Good")->AddComponent<Recorder>();
  Engine::Step();
  Engine::Step();
  // Throwing does not switch a component off: it is called again in the next frame.
  EXPECT_EQ(t->updates, 2);
  EXPECT_TRUE(Log::Contains("Exception in Update of Thrower on Bad: boom"));
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Update"), 2);
}

TEST_F(EngineTest, EventBusForgetsListenersAtSceneLoadButNotBeforeTheNewSceneAwakes) {
  int oldCalls = 0;
  // -1 means the builder has not run, which a count of 0 could not be told from.
  int heardDuringAwake = -1;
  Messenger::AddListener("UI_Refresh", this, [&] { ++oldCalls; });
  // The builder runs while the new scene's objects are made (their Awake time).
  SceneManager::RegisterScene("Next2", [&] { heardDuringAwake = Messenger::ListenerCount("UI_Refresh"); });
  Messenger::Broadcast("UI_Refresh");
  EXPECT_EQ(oldCalls, 1);
  SceneManager::LoadScene("Next2");
  Messenger::Broadcast("UI_Refresh");  // the change waits for the end of the frame
  EXPECT_EQ(oldCalls, 2);
  Engine::Step();
  // The old listener is still registered while the new scene is being built and is dropped only
  // after that.
  EXPECT_EQ(heardDuringAwake, 1);
  EXPECT_EQ(SceneManager::activeSceneName(), "Next2");
  Messenger::Broadcast("UI_Refresh");
  EXPECT_EQ(oldCalls, 2);
}

TEST_F(EngineTest, ListenerThatThrowsAnythingIsLoggedAndTheOthersStillHear) {
  int heard = 0;
  Messenger::AddListener("Win", this, [] { throw std::runtime_error("bad listener"); });
  // An int is not a std::exception, so it takes a catch-all handler to stop it; its log line has
  // no text to quote.
  Messenger::AddListener("Win", this, [] { throw 42; });
  // Added last, so it is reached only if both throwing listeners before it are contained.
  Messenger::AddListener("Win", &heard, [&] { ++heard; });
  EXPECT_NO_THROW(Messenger::Broadcast("Win"));
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(Log::Contains("Exception in listener of \"Win\": bad listener"));
  EXPECT_TRUE(Log::Contains("Unknown exception in listener of \"Win\""));
}

TEST_F(EngineTest, AnOwnersListenersGoByNameOrAllAtOnceAndMayComeBack) {
  int a = 0, b = 0, other = 0;
  // Owners are told apart by address, so these two differ although both hold 0.
  const int owner = 0, stranger = 0;
  Messenger::AddListener("A", &owner, [&] { ++a; });
  Messenger::AddListener("A", &owner, [&] { ++a; });
  Messenger::AddListener("B", &owner, [&] { ++b; });
  Messenger::AddListener("A", &stranger, [&] { ++other; });
  // One call removes both of the owner's listeners of "A", not just the first.
  Messenger::RemoveListener("A", &owner);
  Messenger::RemoveListener("A", &owner);  // nothing left there
  Messenger::Broadcast("A");
  Messenger::Broadcast("B");
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1) << "its listener of another message stays";
  Messenger::RemoveAllOf(&owner);
  Messenger::Broadcast("B");
  EXPECT_EQ(b, 1);
  Messenger::AddListener("B", &owner, [&] { ++b; });
  Messenger::Broadcast("B");
  EXPECT_EQ(b, 2) << "a listener added again is heard";
  Messenger::RemoveAllOf(&owner);
  Messenger::Broadcast("B");
  EXPECT_EQ(b, 2) << "and removed again";
  // A destroyed component's listeners go with it.
  GameObject* go = GameObject::Create("Listens");
  Component* c = go->AddComponent<Recorder>();
  Messenger::AddListener("A", c, [&] { ++a; });
  DestroyImmediate(go);
  Messenger::Broadcast("A");
  EXPECT_EQ(a, 0);
  // The stranger heard both broadcasts of "A" so far: removing another owner's listeners, or
  // destroying a component, left it alone.
  EXPECT_EQ(other, 2);
  Messenger::Cleanup();
  Messenger::AddListener("A", &owner, [&] { ++a; });
  Messenger::RemoveAllOf(&owner);
  Messenger::Broadcast("A");
  EXPECT_EQ(a, 0) << "after a cleanup the count starts again";
}

TEST_F(EngineTest, SceneLoadDestroysAllButPersistentObjects) {
  // An object made while the old scene goes (an effect spawned by an OnDestroy) goes too.
  struct SpawnsOnDestroy : Component {
    // Runs while the old scene is being torn down, so the new object is not among those that
    // existed when the unload began.
    void OnDestroy() override { GameObject::Create("Spawned"); }
  };
  GameObject* keep = GameObject::Create("Keep");
  DontDestroyOnLoad(keep);
  Ref<GameObject> gone(GameObject::Create("Gone"));
  gone->AddComponent<SpawnsOnDestroy>();
  Ref<GameObject> kept(keep);
  SceneManager::RegisterScene("Empty", [] {});
  SceneManager::LoadScene("Empty");
  Engine::Step();
  EXPECT_TRUE(kept);
  EXPECT_FALSE(gone);
  EXPECT_EQ(GameObject::Find("Spawned"), nullptr);
}

TEST_F(EngineTest, ASceneThatDoesNotExistIsLoggedAndTheCurrentOneStays) {
  SceneManager::RegisterScene("Here", [] { GameObject::Create("Resident"); });
  SceneManager::LoadScene("Here");
  Engine::Step();
  int loaded = 0;
  SceneManager::LoadScene("Nowhere", [&] { ++loaded; });
  Engine::Step();
  EXPECT_EQ(SceneManager::activeSceneName(), "Here");
  EXPECT_NE(GameObject::Find("Resident"), nullptr);
  // The callback of a load that fails is not called, so nobody should wait for it.
  EXPECT_EQ(loaded, 0);
  EXPECT_TRUE(Log::Contains("Scene \"Nowhere\" not found; staying on \"Here\""));
}

TEST_F(EngineTest, ResetForgetsAPendingSceneChange) {
  int loaded = 0;
  SceneManager::RegisterScene("Later", [] {});
  SceneManager::LoadScene("Later", [&] { ++loaded; });
  Engine::Reset();
  EXPECT_FALSE(SceneManager::loadPending());
  // The step that would have carried out the load; a request surviving the reset would raise
  // loaded to 1.
  Engine::Step();
  EXPECT_EQ(loaded, 0);
}

TEST_F(EngineTest, TemplateInstantiatedUnderParentWithChildrenFoundByPath) {
  Json node = Json::parse(R"({
    "name": "Cell", "position": [1, 2, 0],
    "components": [{"type": "Recorder", "tag": "cell"}],
    "children": [
      {"name": "timer_bomb", "active": false, "children": [
        {"name": "bomb_timer_frame", "children": [
          {"name": "num", "components": [{"type": "Recorder", "tag": "num"}]}]}]}]
  })");
  Template t;
  t.name = "Cell";
  t.root = std::make_shared<const Json>(node);
  GameObject* board = GameObject::Create("Board");
  board->transform->SetPosition({10, 0, 0});
  GameObject* cell = Instantiate(t, board->transform);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->name, "Cell(Clone)");
  EXPECT_EQ(cell->transform->parent(), board->transform);
  // The template's position is taken as local to the new parent: 10 + 1 = 11 and 0 + 2 = 2.
  EXPECT_EQ(cell->transform->position(), (Vector3{11, 2, 0}));  // local layout kept
  // Each name in the path is a child of the one before, and inactive objects on the way are found
  // as well.
  Transform* num = cell->transform->Find("timer_bomb/bomb_timer_frame/num");
  ASSERT_NE(num, nullptr);
  EXPECT_EQ(num->gameObject->GetComponent<Recorder>()->tag, "num");
  // "num" is not switched off itself, but its ancestor "timer_bomb" is, and that is enough to keep
  // it from being enabled.
  EXPECT_FALSE(num->gameObject->activeInHierarchy());
  // Every Awake ran during the call; only the active one was enabled.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"cell.Awake", "num.Awake", "cell.OnEnable"}));
  EXPECT_EQ(cell->transform->Find("timer_bomb/missing"), nullptr);
}

TEST_F(EngineTest, ACopyOfAnObjectTakesItsActiveStateNotItsFilesAndCopiesOfCopiesToo) {
  GameObject* original = InstantiateNode(Json::parse(R"({"name": "Cell", "active": true,
    "components": [{"type": "Recorder", "tag": "cell"}], "children": [{"name": "Star"}]})"));
  // The JSON says active, so the object now differs from its source; a copy made from the JSON
  // alone would come out active.
  original->SetActive(false);
  g_calls.clear();
  GameObject* copy = Instantiate(original);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(g_calls, std::vector<std::string>{"cell.Awake"}) << "an inactive copy is not enabled";
  EXPECT_NE(copy->transform->Find("Star"), nullptr);
  copy->SetActive(true);
  // The first copy was switched on after it was made, so its own copy must be active while the
  // original is still off.
  GameObject* second = Instantiate(copy);
  EXPECT_TRUE(second->activeSelf());
  EXPECT_FALSE(original->activeSelf()) << "the original stays as it was";
  EXPECT_EQ(g_calls, (std::vector<std::string>{"cell.Awake", "cell.OnEnable", "cell.Awake", "cell.OnEnable"}));
}

TEST_F(EngineTest, UnknownComponentInTemplateIsLoggedAndSkipped) {
  GameObject* go = InstantiateNode(Json::parse(R"({"name": "X", "components": [{"type": "NoSuchThing"}]})"));
  // An unknown component costs only itself; the object is still created.
  ASSERT_NE(go, nullptr);
  EXPECT_TRUE(Log::Contains("Unknown component type \"NoSuchThing\" on X"));
}

TEST_F(EngineTest, ReparentingKeepsWorldPosition) {
  GameObject* a = GameObject::Create("A");
  a->transform->SetPosition({5, 5, 0});
  a->transform->SetLocalScale({2, 2, 1});
  GameObject* b = GameObject::Create("B");
  b->transform->SetPosition({1, 1, 0});
  b->transform->SetParent(a->transform);
  EXPECT_EQ(b->transform->position(), (Vector3{1, 1, 0}));
  // The local position is worked out from the parent's position and scale: (1 - 5) / 2 = -2.
  EXPECT_EQ(b->transform->localPosition(), (Vector3{-2, -2, 0}));
  // With false the local numbers stay and the world position changes. At the top level there is no
  // parent to add, so -2 is now the world position.
  b->transform->SetParent(a->transform->parent(), false);
  EXPECT_EQ(b->transform->position(), (Vector3{-2, -2, 0}));
}

TEST_F(EngineTest, FindSeesOnlyActiveObjects) {
  GameObject* a = GameObject::Create("Booster");
  EXPECT_EQ(GameObject::Find("Booster"), a);
  a->SetActive(false);
  EXPECT_EQ(GameObject::Find("Booster"), nullptr);
  // The object is inactive at this point, so the component awakes without being enabled, and the
  // search by type skips it unless inactive objects are asked for.
  a->AddComponent<Recorder>();
  EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(GameObject::FindObjectOfType<Recorder>(true), nullptr);
}
