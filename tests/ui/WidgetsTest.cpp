// The small widgets: the on/off button, the popup animator, the two-state tab, the trigger
// button, the list's edge fade and the timed scene switch.
#include <memory>

#include "engine/Animator.h"
#include "engine/Time.h"
#include "level/LevelLoader.h"
#include "tests/ui/UITestFixture.h"
#include "ui/Widgets.h"

namespace {

using engine::GameObject;
using engine::Json;

// A sprite with a name and no picture, which is enough for Shown to tell the looks apart.
std::shared_ptr<const engine::Sprite> Named(const std::string& name) {
  auto s = std::make_shared<engine::Sprite>();
  s->name = name;
  return s;
}

class Widgets : public uitest::UITest {
 protected:
  GameObject* canvas = nullptr;
  void SetUp() override {
    // The base goes first: it resets the engine and makes the camera that the canvas refers to by
    // name.
    UITest::SetUp();
    canvas = MakeCanvas();
  }
  GameObject* Make(const std::string& json) { return engine::InstantiateNode(Json::parse(json), canvas->transform); }
};

// ---- EXButton

class OnOffButton : public Widgets {
 protected:
  GameObject* go = nullptr;
  game::EXButton* b = nullptr;
  // Raised by the plain Button's onClick, which lets the tests compare the clicks with the look
  // kept by EXButton on the same object.
  int clicks = 0;
  void SetUp() override {
    Widgets::SetUp();
    go = Make(R"({"name": "ButtonMusicOn", "rect": {"sizeDelta": [100, 100]},
                  "components": [{"type": "Image"}, {"type": "Button"}, {"type": "EXButton"}]})");
    b = go->GetComponent<game::EXButton>();
    // Each pair holds the resting look, then the pressed one. The Image itself starts without a
    // sprite, so Shown gives "none" until the widget sets a look.
    b->OnSpriteSwap = {Named("on"), Named("on pressed")};
    b->OffSpriteSwap = {Named("off"), Named("off pressed")};
    go->GetComponent<engine::Button>()->onClick.AddListener([this] { ++clicks; });
    engine::Engine::Step();
  }
  std::string Shown() const {
    auto s = go->GetComponent<engine::Image>()->sprite;
    return s ? s->name : "none";
  }
  // Injects the touch and runs one frame, so the expectation after it sees the handled result. Up
  // and MoveTo work the same way.
  static void Down(engine::Vector2 p) {
    engine::Input::InjectPointerDown(p);
    engine::Engine::Step();
  }
  static void Up(engine::Vector2 p) {
    engine::Input::InjectPointerUp(p);
    engine::Engine::Step();
  }
  static void MoveTo(engine::Vector2 p) {
    engine::Input::InjectPointerMove(p);
    engine::Engine::Step();
  }
};

// Starts on and goes through "on pressed", "off", "off pressed" and back to "on". The state flips
// at the release, not at the press, and two full presses make two clicks.
TEST_F(OnOffButton, EachCompletedPressFlipsTheLookAndClicks) {
  const engine::Vector2 c = uitest::UITest::Center();
  Down(c);
  EXPECT_EQ(Shown(), "on pressed");
  Up(c);
  EXPECT_EQ(Shown(), "off");
  EXPECT_TRUE(b->buttonOff);
  Down(c);
  EXPECT_EQ(Shown(), "off pressed");
  Up(c);
  EXPECT_EQ(Shown(), "on");
  EXPECT_FALSE(b->buttonOff);
  EXPECT_EQ(clicks, 2);
}

TEST_F(OnOffButton, APressThatLeavesTheButtonKeepsItsStateAndDoesNotClick) {
  const engine::Vector2 c = uitest::UITest::Center();
  Down(c);
  // From (360, 640) to (660, 1140): far off the button yet still on the 720 by 1280 screen.
  // Leaving already brings back the resting look, before the finger is lifted.
  MoveTo({c.x + 300, c.y + 500});
  EXPECT_EQ(Shown(), "on");
  // Coming back before the release must not revive the press; neither the flip nor the click may
  // happen.
  MoveTo(c);
  Up(c);
  EXPECT_FALSE(b->buttonOff);
  EXPECT_EQ(Shown(), "on");
  EXPECT_EQ(clicks, 0) << "the switch would act while its look says otherwise";
}

TEST_F(OnOffButton, ANonInteractableButtonShowsNoPressAndKeepsItsState) {
  b->SetInteractable(false);
  const engine::Vector2 c = uitest::UITest::Center();
  Down(c);
  Up(c);
  // A press that got through would have set a sprite, so the empty Image shows that the touch was
  // ignored altogether.
  EXPECT_EQ(Shown(), "none");
  EXPECT_FALSE(b->buttonOff);
}

TEST_F(OnOffButton, StartingOffShowsTheOffPressedLookAndHooksOnce) {
  int drags = 0;
  b->DragCallback = [&](GameObject*, engine::PointerEventData&) { ++drags; };
  b->SetOffSprite();
  // The second call is the point of the test: had it hooked the drag handler again, the two moves
  // below would count four drags and not two.
  b->SetOffSprite();
  EXPECT_TRUE(b->buttonOff);
  EXPECT_EQ(Shown(), "off pressed");
  const engine::Vector2 c = uitest::UITest::Center();
  Down(c);
  MoveTo({c.x + 15, c.y});
  MoveTo({c.x + 30, c.y});
  EXPECT_EQ(drags, 2) << "one call per drag step";
  // The release is 30 pixels from the middle and still on the button, so it counts as a completed
  // press even after dragging.
  Up({c.x + 30, c.y});
  EXPECT_EQ(Shown(), "on") << "a release from off turns it on";
}

// ---- ExPanel

class Popup : public Widgets {
 protected:
  GameObject* root = nullptr;
  game::ExPanel* panel = nullptr;
  void SetUp() override {
    Widgets::SetUp();
    // The Image on the root is the backdrop that fades, and the child named Content is what
    // slides. Content is given no CanvasGroup here, so one found on it later was added by the
    // widget.
    root = Make(R"({"name": "PanelPause", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [{"type": "Image"}, {"type": "ExPanel", "FadePanel": true}],
      "children": [{"name": "Content", "rect": {"sizeDelta": [400, 400]}}]})");
    panel = root->GetComponent<game::ExPanel>();
  }
  engine::Transform* Content() { return root->transform->Find("Content"); }
  float Backdrop() { return root->GetComponent<engine::Image>()->color.a; }
};

TEST_F(Popup, ShowFadesTheBackdropInAndSlidesTheContentToItsPlace) {
  panel->Show({0, 5, 0});
  // Read before a frame has run: Show itself has to clear the backdrop, or it would flash at full
  // strength before fading in.
  EXPECT_FLOAT_EQ(Backdrop(), 0);
  engine::Engine::Advance(0.7f);
  EXPECT_NEAR(Backdrop(), 0.75f, 1e-4f);
  EXPECT_NEAR(Content()->localPosition().y, 5, 1e-4f);
}

TEST_F(Popup, HideSlidesAwayThenCallsBackWithTheContentOpaqueAgain) {
  panel->Show({0, 5, 0});
  engine::Engine::Advance(1);
  bool done = false;
  panel->Hide({0, -900, 0}, [&] { done = true; });
  // Stops in the middle of the hide, where the callback must not have run and the content is
  // partly faded. The next 0.4 s take it past the end.
  engine::Engine::Advance(0.3f);
  EXPECT_FALSE(done);
  auto* group = Content()->gameObject->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr) << "the hide fades the whole content";
  EXPECT_LT(group->alpha, 1);
  engine::Engine::Advance(0.4f);
  EXPECT_TRUE(done);
  EXPECT_NEAR(Content()->localPosition().y, -900, 1e-3f);
  EXPECT_NEAR(Backdrop(), 0, 1e-4f);
  // The alpha goes back to 1 when the hide is over, so the fade does not carry over to the next
  // use of the panel.
  EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(Popup, AShowDuringAHideIsNotUndoneByTheHidesEnd) {
  panel->Show({0, 5, 0});
  engine::Engine::Advance(1);
  bool hidden = false;
  panel->Hide({0, -900, 0}, [&] { hidden = true; });
  // Breaks in at 0.2 s, before the hide can finish. The full second after the new Show would be
  // enough for a leftover hide to call back, move the content away or clear the backdrop, and none
  // of these may happen.
  engine::Engine::Advance(0.2f);
  panel->Show({0, 5, 0});
  engine::Engine::Advance(1);
  EXPECT_FALSE(hidden);
  EXPECT_NEAR(Content()->localPosition().y, 5, 1e-3f);
  EXPECT_FLOAT_EQ(Content()->gameObject->GetComponent<engine::CanvasGroup>()->alpha, 1);
  EXPECT_NEAR(Backdrop(), 0.75f, 1e-4f);
}

// ---- ExToggle, ButtonTransition

TEST_F(Widgets, ATabShowsExactlyOneOfItsTwoLooks) {
  // The JSON sets no fields on the toggle, so the widget must find its two looks by the children's
  // names.
  GameObject* go = Make(R"({"name": "Tab", "rect": {}, "components": [{"type": "ExToggle"}],
    "children": [{"name": "ToggleOn", "rect": {}}, {"name": "ToggleOff", "rect": {}}]})");
  auto* t = go->GetComponent<game::ExToggle>();
  t->ToggleOn();
  // Called twice to show that a repeated call keeps the state and does not flip it.
  t->ToggleOn();
  EXPECT_TRUE(t->isOn);
  EXPECT_TRUE(t->goToggleOn->activeSelf());
  EXPECT_FALSE(t->goToggleOff->activeSelf());
  t->ToggleOff();
  EXPECT_FALSE(t->isOn);
  EXPECT_FALSE(t->goToggleOn->activeSelf());
  EXPECT_TRUE(t->goToggleOff->activeSelf());
}

TEST_F(Widgets, ATriggerButtonFiresPressedAndClicked) {
  // Triggers and states share their names, and no transition leads back to Normal, so the state
  // reached can still be read some frames later.
  auto controller = engine::AnimatorController::Parse(R"({"defaultState": "Normal",
    "states": [{"name": "Normal", "loop": true}, {"name": "Pressed", "loop": true}, {"name": "Clicked", "loop": true}],
    "transitions": [{"from": "Any", "to": "Pressed", "trigger": "Pressed"},
                    {"from": "Any", "to": "Clicked", "trigger": "Clicked"}]})",
                                                      "test");
  GameObject* go = Make(R"({"name": "Button", "rect": {"sizeDelta": [100, 100]},
    "components": [{"type": "Image"}, {"type": "Button"}, {"type": "Animator"}, {"type": "ButtonTransition"}]})");
  go->GetComponent<engine::Animator>()->SetController(controller);
  engine::Engine::Step();
  engine::Input::InjectPointerDown(uitest::UITest::Center());
  engine::Engine::Step();
  // The second frame gives the animator time to act on a trigger set during the first.
  engine::Engine::Step();
  EXPECT_EQ(go->GetComponent<engine::Animator>()->currentStateName(), "Pressed");
  engine::Input::InjectPointerUp(uitest::UITest::Center());
  engine::Engine::Step();
  engine::Engine::Step();
  EXPECT_EQ(go->GetComponent<engine::Animator>()->currentStateName(), "Clicked");
}

// ---- VerticalSoftMaskScrollRect

TEST_F(Widgets, TheListsTopFadeGrowsWithTheDistanceScrolled) {
  // The content hangs from the view's top edge by its own top, so its anchored y is the distance
  // scrolled: 300 means 300 units down a list of 2000.
  GameObject* view = Make(R"({"name": "Scroll", "rect": {"sizeDelta": [400, 600]},
    "components": [{"type": "Image"}, {"type": "Mask"}, {"type": "ScrollRect", "content": "Content", "horizontal": false}],
    "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 2000]},
                  "children": [{"name": "Cell", "rect": {"sizeDelta": [100, 100]}, "components": [{"type": "Image"}, {"type": "Text"}]}]}]})");
  auto* scroll = view->GetComponent<engine::ScrollRect>();
  engine::Engine::Step();  // the view finds its content on its first frame
  auto* fade = game::VerticalSoftMaskScrollRect::Create(scroll, 500);
  ASSERT_NE(fade, nullptr);
  EXPECT_FALSE(view->GetComponent<engine::Mask>()) << "the hard mask gives way to the fade";
  EXPECT_TRUE(view->GetComponent<engine::RectMask2D>());
  EXPECT_FLOAT_EQ(fade->TopEdgePixels(), 0);
  // The bottom fade has its full 20 pixels at rest, while the top one starts at 0 because nothing
  // is hidden above the list yet.
  EXPECT_FLOAT_EQ(fade->BottomEdgePixels(), 20);
  auto* cellText = view->transform->Find("Content/Cell")->gameObject->GetComponent<engine::Text>();
  EXPECT_EQ(cellText->material, fade->mat) << "every graphic under the content draws with it";
  EXPECT_EQ(fade->mat->shader, "UI/VerticalSoftMaskScrollRectShader");

  auto* content = static_cast<engine::RectTransform*>(view->transform->Find("Content"));
  content->SetAnchoredPosition({0, 300});
  engine::Engine::Step();
  EXPECT_FLOAT_EQ(fade->TopEdgePixels(), 300);
  const float h = 1280;
  // The shader takes fractions of the screen height: 300 / 1280 is about 0.234 and 20 / 1280 about
  // 0.016.
  EXPECT_NEAR(fade->mat->GetFloat("_yRangeTop"), 300 / h, 1e-5f);
  EXPECT_NEAR(fade->mat->GetFloat("_yRangeBottom"), 20 / h, 1e-5f);
  const engine::Rect r = game::VerticalSoftMaskScrollRect::ScreenRect(static_cast<engine::RectTransform*>(view->transform), h);
  EXPECT_NEAR(fade->mat->GetFloat("_yMin"), (r.y + 300) / h, 1e-5f);
  EXPECT_NEAR(fade->mat->GetFloat("_yMax"), (r.y + r.height - 20) / h, 1e-5f);
  // The top edge is the smaller of the distance scrolled and the 500 given to Create, so 1000
  // gives 500.
  content->SetAnchoredPosition({0, 1000});
  engine::Engine::Step();
  EXPECT_FLOAT_EQ(fade->TopEdgePixels(), 500) << "never past the edge size";
}

// ---- Transition

TEST_F(Widgets, TheTimedSceneSwitchLoadsThenClearsTheLevelLoadersFlag) {
  bool built = false;
  engine::SceneManager::RegisterScene("Next", [&] { built = true; });
  game::LevelLoader::Instance().loading = true;
  int called = 0;
  game::Transition::LoadLevel("Next", [&] { ++called; });
  // The steps add up from the call: at 0.45 s nothing is built, by 0.55 s the scene is, by 0.8 s
  // the callback has run once with the loading flag still set, and by 1.3 s the flag is cleared.
  engine::Engine::Advance(0.45f);
  EXPECT_FALSE(built);
  engine::Engine::Advance(0.1f);
  EXPECT_TRUE(built);
  EXPECT_EQ(called, 0);
  engine::Engine::Advance(0.25f);
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(game::LevelLoader::Instance().loading);
  engine::Engine::Advance(0.5f);
  EXPECT_FALSE(game::LevelLoader::Instance().loading);
  engine::Engine::Step();
  EXPECT_FALSE(GameObject::Find("Transition"));
}

}  // namespace
