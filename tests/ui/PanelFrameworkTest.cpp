// The panel registry: one panel per kind, the fixed order of an opening, closing by the base
// close, and the destruction of an old panel that must not take a newer one with it.
#include <algorithm>
#include <vector>

#include "core/Configure.h"
#include "engine/Messenger.h"
#include "tests/ui/UITestFixture.h"
#include "ui/BaseUIPanel.h"
#include "ui/UIManager.h"

namespace {

using game::UIManager;
using game::UIType;

// Writes down what happened to it and when, and what the opener had set by its first frame.
class ProbePanel : public game::BaseUIPanel {
 public:
  // Shared by all probes, because the first entry is written during creation, before the test
  // holds a pointer to the panel. Being static it outlives a test, so SetUp empties it.
  static inline std::vector<std::string> events;
  int openerValue = 0;
  // -1 means that the first frame has not run yet; no test sets that value as the opener.
  int seenAtFirstFrame = -1;
  int refreshes = 0;
  void Awake() override {
    BaseUIPanel::Awake();
    events.push_back("creation");
  }
  // Copies what the opener had set by now. A value set after ShowAndGetPanel returns is still in
  // time, as the first frame comes later.
  void Start() override {
    BaseUIPanel::Start();
    seenAtFirstFrame = openerValue;
    events.push_back("first frame");
  }
  void Show() override {
    // Asks the registry from inside Show, so the text itself tells whether the panel was entered
    // before Show was called.
    events.push_back(UIManager::Instance()->GetPanel(GetUIType()) == gameObject ? "show, registered" : "show");
  }
  void RefreshView() override { ++refreshes; }
  // Poses as the store, so the kind's normal path leads to the template below.
  UIType GetUIType() const override { return UIType::Store; }
};

// Stored inactive on purpose, to show that opening switches it on. The button sits at
// Content/ButtonClose, where the close test presses it.
const char* kStore = R"({"name": "PanelStore", "active": false,
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "Image", "color": [0, 0, 0, 0.5]}, {"type": "ProbePanel"}],
  "children": [{"name": "Content", "rect": {"sizeDelta": [400, 400]},
    "children": [{"name": "ButtonClose", "rect": {"sizeDelta": [80, 80]},
                  "components": [{"type": "Image"}, {"type": "Button"}]}]}]})";

class PanelFramework : public uitest::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // The template names its component by text, so the class must be registered under that name
    // before the first panel is made from it.
    engine::ComponentRegistry::Register<ProbePanel>("ProbePanel");
    ProbePanel::events.clear();
    AddTemplate("Prefabs/UI/PanelStore", kStore);
    // An image and no panel class: the case of a kind that has nothing to call Show on.
    AddTemplate("Prefabs/UI/PanelRaycastMask", R"({"name": "PanelRaycastMask",
      "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [{"type": "Image", "color": [0, 0, 0, 0]}]})");
  }
  UIManager& M() { return *UIManager::Instance(); }
  // Counts inactive panels too, so one that was hidden and not destroyed would still be noticed.
  static int Panels() { return static_cast<int>(engine::GameObject::FindObjectsOfType<ProbePanel>(true).size()); }
};

TEST_F(PanelFramework, AnOpeningRunsCreationRegistrationShowThenTheFirstFrameWithTheOpenersValues) {
  engine::GameObject* canvas = MakeCanvas();
  // Creation, registration and Show all happen inside this call. The first frame does not, which
  // leaves the opener room to hand over its values.
  engine::GameObject* go = M().ShowAndGetPanel(UIType::Store);
  ASSERT_NE(go, nullptr);
  go->GetComponent<ProbePanel>()->openerValue = 7;
  // The whole list is compared, so a first frame that came too early would fail here.
  EXPECT_EQ(ProbePanel::events, (std::vector<std::string>{"creation", "show, registered"}));
  engine::Engine::Step();
  EXPECT_EQ(ProbePanel::events.back(), "first frame");
  EXPECT_EQ(go->GetComponent<ProbePanel>()->seenAtFirstFrame, 7);
  EXPECT_EQ(go->transform->parent(), canvas->transform);
  EXPECT_EQ(go->layer, "UI2");
  EXPECT_TRUE(go->activeSelf()) << "a template stored inactive is switched on";
  EXPECT_EQ(M().GetPanel(UIType::Store), go);
}

TEST_F(PanelFramework, AKindAlreadyOpenOpensNothing) {
  MakeCanvas();
  engine::GameObject* first = M().ShowAndGetPanel(UIType::Store);
  EXPECT_EQ(M().ShowAndGetPanel(UIType::Store), nullptr);
  // The variant without a return value has to refuse in the same way, which the count below shows.
  M().ShowPanel(UIType::Store);
  engine::Engine::Step();
  EXPECT_EQ(Panels(), 1);
  EXPECT_EQ(M().GetPanel(UIType::Store), first);
}

TEST_F(PanelFramework, TheCloseButtonUnregistersAtOnceSoTheKindOpensAgainInTheSameFrame) {
  MakeCanvas();
  engine::GameObject* first = M().ShowAndGetPanel(UIType::Store);
  engine::Engine::Step();
  first->transform->Find("Content/ButtonClose")->gameObject->GetComponent<engine::Button>()->Press();
  // Read before any further frame: the entry goes with the press, not with the destruction that
  // follows.
  EXPECT_EQ(M().GetPanel(UIType::Store), nullptr);
  engine::GameObject* second = M().ShowAndGetPanel(UIType::Store);
  ASSERT_NE(second, nullptr);
  engine::Engine::Step();  // the first goes at the end of this frame
  EXPECT_EQ(Panels(), 1);
  // Two panels of one kind exist for a moment. When the first is destroyed it may clear the entry
  // just if the entry is still its own.
  EXPECT_EQ(M().GetPanel(UIType::Store), second) << "the old panel's end took the new one's entry";
}

TEST_F(PanelFramework, APanelUnregisteredWithoutDestructionNeitherBlocksNorTakesANewerOne) {
  MakeCanvas();
  engine::GameObject* fading = M().ShowAndGetPanel(UIType::Store);
  // `false` takes the panel out of the registry and leaves the object alive, as a closing
  // animation needs.
  M().HidePanel(UIType::Store, false);
  EXPECT_TRUE(fading->activeInHierarchy()) << "it stays on screen while it fades";
  engine::GameObject* fresh = M().ShowAndGetPanel(UIType::Store);
  ASSERT_NE(fresh, nullptr);
  // The old panel is destroyed half a second later, well after the new one took the entry, and the
  // wait of one second covers it.
  engine::Destroy(fading, 0.5f);
  engine::Engine::Advance(1);
  EXPECT_EQ(M().GetPanel(UIType::Store), fresh);
  EXPECT_EQ(Panels(), 1);
}

TEST_F(PanelFramework, KindsWithoutAPathOrTemplateOrCanvasOpenNothing) {
  // Comes before MakeCanvas, since a panel needs a parent to be placed under.
  EXPECT_EQ(M().ShowAndGetPanel(UIType::Store), nullptr) << "no canvas";
  engine::GameObject* canvas = MakeCanvas();
  canvas->SetActive(false);
  EXPECT_EQ(M().ShowAndGetPanel(UIType::Store), nullptr) << "an inactive canvas";
  canvas->SetActive(true);
  // The first two are real kinds without a path; 99 and -1 are no kinds at all and must be turned
  // away, not used to look something up.
  for (UIType t : {UIType::None, UIType::Discount, static_cast<UIType>(99), static_cast<UIType>(-1)})
    EXPECT_EQ(M().ShowAndGetPanel(t), nullptr) << static_cast<int>(t);
  // This kind does have a path, so the failure comes a step later, and the log names the path that
  // led nowhere.
  EXPECT_EQ(M().ShowAndGetPanel(UIType::Discount0999), nullptr) << "no template shipped in this test";
  EXPECT_TRUE(LogHas("Prefabs/UI/PanelDiscount0999"));
  // None of the refused openings may leave a half-made panel behind.
  EXPECT_EQ(Panels(), 0);
}

TEST_F(PanelFramework, ATemplateWithoutPanelClassIsRegisteredWithoutShow) {
  MakeCanvas();
  engine::GameObject* mask = M().ShowAndGetPanel(UIType::RaycastMask);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(M().GetPanel(UIType::RaycastMask), mask);
  M().HidePanel(UIType::RaycastMask, true);
  // Destruction takes effect at the end of a frame, so the object can be looked for after this
  // step and not before.
  engine::Engine::Step();
  EXPECT_FALSE(engine::GameObject::Find("PanelRaycastMask(Clone)"));
  M().HidePanel(UIType::RaycastMask, true);  // nothing registered: nothing happens
}

TEST_F(PanelFramework, PanelsOfASceneLeftAreGoneFromTheRegistry) {
  engine::SceneManager::RegisterScene("WithCanvas", [this] { MakeCanvas(); });
  engine::SceneManager::RegisterScene("Other", [this] { MakeCanvas(); });
  engine::SceneManager::LoadScene("WithCanvas");
  // Carries out the scene change at once, without waiting for a frame.
  engine::SceneManager::ProcessPendingLoad();
  ASSERT_NE(M().ShowAndGetPanel(UIType::Store), nullptr);
  engine::SceneManager::LoadScene("Other");
  engine::SceneManager::ProcessPendingLoad();
  // The panel was never closed; it went with its scene. The registry must not hand out the
  // destroyed object, nor let it block the opening that follows.
  EXPECT_EQ(M().GetPanel(UIType::Store), nullptr);
  EXPECT_NE(M().ShowAndGetPanel(UIType::Store), nullptr) << "the manager outlives the scene";
}

TEST_F(PanelFramework, RedrawsOnRefreshFromTheFirstFrameUntilItGoes) {
  MakeCanvas();
  engine::GameObject* go = M().ShowAndGetPanel(UIType::Store);
  auto* p = go->GetComponent<ProbePanel>();
  // Sent before the first frame, when the panel is registered and shown but not yet listening.
  engine::Messenger::Broadcast(game::MessageEvents::UI_Refresh);
  EXPECT_EQ(p->refreshes, 0) << "it listens from its first frame";
  engine::Engine::Step();
  engine::Messenger::Broadcast(game::MessageEvents::UI_Refresh);
  EXPECT_EQ(p->refreshes, 1);
  bool told = false;
  // The callback holds a reference to a local variable, so the panel has to be gone before the
  // test returns; the step after OnClose sees to that.
  p->OnDestroyedEvent = [&] { told = true; };
  p->OnClose();
  engine::Engine::Step();
  EXPECT_TRUE(told);
  // A listener left behind would have the next broadcast call into a destroyed panel.
  EXPECT_EQ(engine::Messenger::ListenerCount(game::MessageEvents::UI_Refresh), 0);
}

TEST(UITypePaths, EveryKindWithATemplateHasItsPath) {
  using game::GetUIPath;
  EXPECT_EQ(GetUIPath(UIType::Store), "Prefabs/UI/PanelStore");
  // The file name is not simply the kind's name with a prefix: this one has an extra word, and
  // RatePage below has no "Panel" at all. Paths cannot be built from the names.
  EXPECT_EQ(GetUIPath(UIType::BuyBeforeItem), "Prefabs/UI/PanelBuyGameBeforeItem");
  EXPECT_EQ(GetUIPath(UIType::Discount0999), "Prefabs/UI/PanelDiscount0999");
  EXPECT_EQ(GetUIPath(UIType::RatePage), "Prefabs/UI/RatePage");
  // A kind without a template gives an empty result, which the manager relies on to open nothing.
  EXPECT_FALSE(GetUIPath(UIType::None));
  EXPECT_FALSE(GetUIPath(UIType::Discount));
  EXPECT_FALSE(GetUIPath(static_cast<UIType>(20)));
}

}  // namespace
