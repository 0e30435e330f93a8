// Canvases through a camera, rect transforms, the UI raycast, buttons, scroll lists, layout
// and what the UI hands to the draw list.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Scene.h"
#include "tests/engine/UITestSupport.h"

using namespace engine;
using uitest::ExpectNear;

namespace {

// Gives the shared fixture a suite name of its own; the camera and the Make helpers used below
// come from it.
struct UITest : uitest::UIFixture {};

// ------------------------------------------------------------------ rect transforms

struct CornerCase {
  int screenW, screenH;
  // 0 fits the canvas to the screen's width, 1 to its height.
  float match;
  Vector3 bl, tr;  // expected world corners
};

// Combines the shared fixture with a test parameter, so the body below runs once for each screen
// in the list further down.
class WorldCorners : public uitest::UIFixture, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(WorldCorners, TopCentredPanelMapsThroughTheCamera) {
  const CornerCase& c = GetParam();
  // The size is set before the canvas is made, so nothing is laid out for another screen first.
  Screen::width = c.screenW;
  Screen::height = c.screenH;
  cam->transform->SetPosition({1, 2, -10});
  Canvas* canvas = MakeCanvas("Canvas");
  canvas->matchWidthOrHeight = c.match;
  // The pairs are anchor min, anchor max, pivot, size delta and anchored position. This panel
  // hangs from the middle of the top edge, 50 units below it.
  RectTransform* rt = MakeRect("Top", canvas->transform, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {200, 100}, {0, -50});
  // The corners run clockwise from the bottom left, so 0 and 2 are the opposite ends of the
  // rectangle.
  auto w = rt->GetWorldCorners();
  ExpectNear(w[0], c.bl, "bottom-left");
  ExpectNear(w[1], {c.bl.x, c.tr.y}, "top-left");
  ExpectNear(w[2], c.tr, "top-right");
  ExpectNear(w[3], {c.tr.x, c.bl.y}, "bottom-right");
}

// On the reference screen the canvas top is 6.4 above the camera, the panel's top 0.5 lower, and
// the camera's y of 2 gives 7.9. Matched on width, the wide screen makes a unit 0.02 world units:
// the panel becomes 4 x 2, its top 1 below the edge, at 5.4 + 2 = 7.4.
INSTANTIATE_TEST_SUITE_P(Screens, WorldCorners,
                         ::testing::Values(
                             // The reference screen: one canvas unit is 0.01 world units.
                             CornerCase{720, 1280, 0, {0, 6.9f}, {2, 7.9f}},
                             // A larger screen of the same shape gives the same world layout.
                             CornerCase{1080, 1920, 0, {0, 6.9f}, {2, 7.9f}},
                             // A wide screen matched on width: the canvas is 720 x 640 units.
                             CornerCase{1440, 1280, 0, {-1, 5.4f}, {3, 7.4f}},
                             // The same screen matched on height: 1440 x 1280 units.
                             CornerCase{1440, 1280, 1, {0, 6.9f}, {2, 7.9f}}));

TEST_F(UITest, StretchedChildFollowsItsParentAndTheCamera) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* panel = MakeRect("Panel", canvas->transform, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {200, 100}, {0, -50});
  // Anchors at opposite corners make the size delta relative to the parent: 200 - 20 by 100 - 20
  // units. The panel spans y 4.9 to 5.9, so the inset lies 0.1 inside it, at 5.0 to 5.8.
  RectTransform* inset = MakeRect("Inset", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0});
  auto w = inset->GetWorldCorners();
  ExpectNear(w[0], {-0.9f, 5.0f}, "inset bottom-left");
  ExpectNear(w[2], {0.9f, 5.8f}, "inset top-right");

  panel->SetSizeDelta({400, 100});
  // Nothing is stepped between the change and the read, so the corners must be worked out from the
  // parent's current size: 400 - 20 = 380 units, or 1.9 to either side.
  w = inset->GetWorldCorners();
  ExpectNear(w[0], {-1.9f, 5.0f}, "after the parent grew");
  ExpectNear(w[2], {1.9f, 5.8f}, "after the parent grew");
  EXPECT_FLOAT_EQ(inset->rect().width, 380);

  // A plain transform move is read back as the anchored position.
  panel->SetLocalPosition(panel->localPosition() + Vector3{10, 0, 0});
  EXPECT_NEAR(panel->anchoredPosition().x, 10, 1e-4f);

  // The canvas follows its camera: a flight target moves with a camera shake.
  cam->transform->SetPosition({1, 0, -10});
  w = inset->GetWorldCorners();
  // -1.9 from the inset's width, 1 from the camera, and 0.1 from the 10 units the panel was moved
  // before.
  ExpectNear(w[0], {-1.9f + 1 + 0.1f, 5.0f}, "after the camera moved");

  // Moving to another parent keeps the world place, or (worldPositionStays off) the anchored one.
  RectTransform* holder = MakeRect("Holder", canvas->transform, {0, 0}, {0, 0}, {0, 0}, {300, 300}, {50, 60});
  // Taken before the move, to compare the same panel under two parents of different size and
  // place.
  auto before = panel->GetWorldCorners();
  panel->SetParent(holder, true);
  auto after = panel->GetWorldCorners();
  ExpectNear(after[0], before[0], "kept in the world");
  ExpectNear(after[2], before[2], "kept in the world");
  // Read under the holder, whose anchors lie elsewhere. With the flag off these numbers must
  // survive the move back, although the place in the world changes.
  Vector2 anchored = panel->anchoredPosition();
  panel->SetParent(canvas->transform, false);
  EXPECT_NEAR(panel->anchoredPosition().x, anchored.x, 1e-3f);
  EXPECT_NEAR(panel->anchoredPosition().y, anchored.y, 1e-3f);
}

TEST_F(UITest, TemplateNodeWithRectGetsARectTransform) {
  Canvas* canvas = MakeCanvas("Canvas");
  Json node = Json::parse(R"({
    "name": "Bar",
    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 100],
             "anchoredPosition": [0, 20]},
    "components": [{"type": "Image", "color": [1, 0, 0, 1]}],
    "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                  "components": [{"type": "Text", "text": "<color=red>5</color>", "fontSize": 40}]}]
  })");
  GameObject* bar = InstantiateNode(node, canvas->transform);
  // The object's transform is held as the base type, so the cast checks which kind the node's
  // "rect" entry produced.
  auto* rt = dynamic_cast<RectTransform*>(bar->transform);
  ASSERT_NE(rt, nullptr);
  auto w = rt->GetWorldCorners();
  // The bar stretches over the full 7.2 of width. Its bottom is 20 units above the canvas edge,
  // -6.4 + 0.2, and it is 100 units high.
  ExpectNear(w[0], {-3.6f, -6.2f}, "bar bottom-left");
  ExpectNear(w[2], {3.6f, -5.2f}, "bar top-right");
  Text* label = bar->transform->Find("Label")->gameObject->GetComponent<Text>();
  ASSERT_NE(label, nullptr);
  // The markup stays in the stored string; the component does not strip the tags.
  EXPECT_EQ(label->text, "<color=red>5</color>");
  EXPECT_EQ(label->fontSize, 40);
  // Stretched anchors with a zero size delta give the child exactly its parent's rectangle.
  auto lw = static_cast<RectTransform*>(label->transform)->GetWorldCorners();
  ExpectNear(lw[0], w[0], "label fills the bar");
  ExpectNear(lw[2], w[2], "label fills the bar");
}

// ------------------------------------------------------------------ raycast

TEST_F(UITest, RaycastPicksTopmostByCanvasOrderThenHierarchy) {
  Canvas* back = MakeCanvas("Back", 0);
  Image* backImage = MakeFullScreen("BackImage", back->transform);
  GameObject* liftedGo = CreateUIObject("Lifted", back->transform);
  auto* lifted = liftedGo->AddComponent<Canvas>();
  // Lifts the nested canvas out of its parent's order: 20 is compared directly with the front
  // canvas at 10.
  lifted->overrideSorting = true;
  lifted->sortingOrder = 20;
  Image* liftedImage = MakeImage("LiftedImage", liftedGo->transform, {100, 100});

  Canvas* front = MakeCanvas("Front", 10);
  Image* panel = MakeImage("Panel", front->transform, {300, 300});
  // Lies over the right part of the panel, from 75 to 125 units off centre, so it is missed at the
  // centre. The lifted image ends at 50 and is not hit out there.
  Image* panelTop = MakeImage("PanelTop", front->transform, {50, 50}, {100, 0});

  Vector2 centre = Center();
  EXPECT_EQ(EventSystem::Raycast(centre), liftedImage->gameObject) << "an overriding nested canvas at 20 is above 10";

  lifted->overrideSorting = false;  // now part of its parent canvas at order 0
  // The hits come back topmost first. The size is asserted before the elements are read.
  auto all = EventSystem::RaycastAll(centre);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].gameObject, panel->gameObject);
  EXPECT_EQ(all[1].gameObject, liftedImage->gameObject) << "a later sibling lies above";
  EXPECT_EQ(all[2].gameObject, backImage->gameObject);
  EXPECT_EQ(EventSystem::Raycast({centre.x + 100, centre.y}), panelTop->gameObject);

  // A canvas group that lets rays through hides the whole front canvas.
  front->gameObject->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(EventSystem::Raycast(centre), liftedImage->gameObject);
  EXPECT_EQ(EventSystem::Raycast({centre.x + 100, centre.y}), backImage->gameObject);

  // Inactive objects and graphics that are no raycast target are not hit.
  liftedGo->SetActive(false);
  EXPECT_EQ(EventSystem::Raycast(centre), backImage->gameObject);
  backImage->raycastTarget = false;
  // With no raycast target left under the point the result is null, not some fallback object.
  EXPECT_EQ(EventSystem::Raycast(centre), nullptr);
}

TEST_F(UITest, PointerOverUiFollowsThePointerAndBlockers) {
  Canvas* canvas = MakeCanvas("CanvasUI2", 60);
  // 300 below the centre (360, 640) is the screen point (360, 340), which the pointer is sent to
  // below.
  Image* button = MakeImage("Button", canvas->transform, {100, 100}, {0, -300});
  Engine::Step();
  Input::InjectPointerMove({360, 340});  // over the button
  // An injected pointer move is taken in by a step; the checks after it depend on that.
  Engine::Step();
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  Input::InjectPointerMove({360, 900});
  Engine::Step();
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());

  // A full-screen raycast mask shown in this frame blocks at once.
  Image* mask = MakeFullScreen("PanelRaycastMask", canvas->transform);
  // A fully transparent graphic still stops the pointer: the ray looks at raycastTarget, not at
  // alpha.
  mask->color = Color::clear();
  // Asked without a step in between, so the answer cannot be one stored from the last frame.
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  mask->gameObject->SetActive(false);
  button->gameObject->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Input::InjectPointerMove({360, 340});
  Engine::Step();
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());

  // On the phone a touch is asked by finger.
  Application::SetPlatform(RuntimePlatform::Phone);
  mask->gameObject->SetActive(true);
  // Lands on the mask, away from the button, so it is the mask that makes the touch count as over
  // the interface.
  Input::InjectPointerDown({100, 100});
  Engine::Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(Input::GetTouch(0).fingerId));
  // No finger 3 is down, and an unknown finger counts as over nothing.
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(3));
}

// The raycast keeps its table of the interface between frames: every kind of change to the
// interface must reach the next ray.
TEST_F(UITest, TheRaySeesEveryChangeToTheInterface) {
  Canvas* canvas = MakeCanvas("CanvasUI2", 60);
  Image* button = MakeImage("Button", canvas->transform, {100, 100}, {0, -300});
  const Vector2 over{360, 340};
  // No step runs between the changes in this test, so a table refreshed once a frame would give
  // stale answers here.
  auto hit = [&] { return EventSystem::Raycast(over); };
  EXPECT_EQ(hit(), button->gameObject);
  button->SetEnabled(false);
  EXPECT_EQ(hit(), nullptr) << "disabled";
  // Enabled again while its object is inactive, then the object shown.
  button->gameObject->SetActive(false);
  // The component is on but its object is not, so nothing may be hit yet; showing the object alone
  // must then bring the button back.
  button->SetEnabled(true);
  EXPECT_EQ(hit(), nullptr) << "hidden";
  button->gameObject->SetActive(true);
  EXPECT_EQ(hit(), button->gameObject) << "shown again";
  // A new graphic on top, on an object made now; then taken away at once.
  Image* cover = MakeImage("Cover", canvas->transform, {100, 100}, {0, -300});
  EXPECT_EQ(hit(), cover->gameObject) << "made";
  // Destroy would wait for the end of a frame, and none passes here.
  DestroyImmediate(cover->gameObject);
  EXPECT_EQ(hit(), button->gameObject) << "destroyed";
  // Moved under a canvas that is off, then back.
  Canvas* other = MakeCanvas("Other", 70);
  other->gameObject->SetActive(false);
  // The button itself stays active and enabled; it is out of reach because an ancestor is
  // inactive.
  button->transform->SetParent(other->transform, false);
  EXPECT_EQ(hit(), nullptr) << "under a hidden canvas";
  button->transform->SetParent(canvas->transform, false);
  EXPECT_EQ(hit(), button->gameObject) << "back";
  // A group that lets rays through, added now.
  button->gameObject->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(hit(), nullptr) << "group";
}

// ------------------------------------------------------------------ buttons

struct ButtonScene {
  Button* close = nullptr;
  int clicks = 0;
};

// Builds a full-screen panel with a close button, 200 right of and 300 above the centre. The
// listener is left to the caller, because it refers to the counter and must bind to the caller's
// copy of the struct.
ButtonScene MakeStore(uitest::UIFixture& f) {
  ButtonScene s;
  Canvas* canvas = f.MakeCanvas("CanvasUI2", 60);
  GameObject* store = f.MakeFullScreen("PanelStore(Clone)", canvas->transform)->gameObject;
  RectTransform* content = f.MakeRect("Content", store->transform, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image* img = f.MakeImage("ButtonClose", content, {100, 100}, {200, 300});
  s.close = img->gameObject->AddComponent<Button>();
  // Covers the whole button and, as a child, lies above it. A press therefore hits the text and
  // has to be passed up to the button.
  RectTransform* label = f.MakeRect("Text", img->transform, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  label->gameObject->AddComponent<Text>()->text = "X";  // the label is what the ray hits
  return s;
}

TEST_F(UITest, ButtonByPathIsClickedOnceAndOnlyWhenReleasedOnIt) {
  ButtonScene s = MakeStore(*this);
  s.close->onClick.AddListener([&] { ++s.clicks; });
  // Leaves out the "(Clone)" of the object's real name; the path lookup must match it all the
  // same.
  const std::string path = "CanvasUI2/PanelStore/Content/ButtonClose";

  EXPECT_TRUE(EventSystem::ClickButton(path));
  EXPECT_EQ(s.clicks, 1);

  // Screen pixels: the screen's centre (360, 640) plus the button's offset, one pixel to a canvas
  // unit on this screen.
  Vector2 onButton = {360 + 200, 640 + 300}, elsewhere = {100, 100};
  Input::InjectPointerDown(onButton);
  // Stepping between press and release puts them in separate frames, as with a real click.
  Engine::Step();
  Input::InjectPointerUp(elsewhere);
  Engine::Step();
  EXPECT_EQ(s.clicks, 1) << "released elsewhere";

  Input::InjectPointerDown(elsewhere);
  Engine::Step();
  Input::InjectPointerUp(onButton);
  Engine::Step();
  EXPECT_EQ(s.clicks, 1) << "pressed elsewhere";

  // Leaving and coming back before the release still clicks: the press and release both hit it.
  Input::InjectPointerDown(onButton);
  Input::InjectPointerMove({onButton.x + 5, onButton.y});
  Engine::Step();
  // 300 to the right is well off the button, which is only 50 wide on either side of its centre.
  Input::InjectPointerMove({onButton.x + 300, onButton.y});
  Engine::Step();
  Input::InjectPointerUp(onButton);
  Engine::Step();
  EXPECT_EQ(s.clicks, 2);

  // Not interactable (itself or through a group): hit, but no call.
  s.close->SetInteractable(false);
  // True means that the click reached the button, not that a listener ran. The counter, still 2 at
  // the end, shows that none did.
  EXPECT_TRUE(EventSystem::ClickButton(path));
  s.close->SetInteractable(true);
  GameObject::Find("CanvasUI2/PanelStore(Clone)/Content")->AddComponent<CanvasGroup>()->interactable = false;
  EXPECT_TRUE(EventSystem::ClickButton(path));
  EXPECT_EQ(s.clicks, 2);
}

TEST_F(UITest, SecondFingerWithMultiTouchOffPressesNothing) {
  ButtonScene s = MakeStore(*this);
  s.close->onClick.AddListener([&] { ++s.clicks; });
  Application::SetPlatform(RuntimePlatform::Phone);
  // Only the first finger may act now. It rests on the panel beside the button while the second
  // presses and releases on the button itself.
  Input::multiTouchEnabled = false;
  Vector2 onButton = {360 + 200, 640 + 300};
  Input::InjectPointerDown({100, 100}, 0);
  Input::InjectPointerDown(onButton, 1);
  Engine::Step();
  Input::InjectPointerUp(onButton, 1);
  Input::InjectPointerUp({100, 100}, 0);
  Engine::Step();
  EXPECT_EQ(s.clicks, 0);
}

TEST_F(UITest, CoveredOrMissingButtonIsNotClicked) {
  ButtonScene s = MakeStore(*this);
  s.close->onClick.AddListener([&] { ++s.clicks; });
  // Sorted at 80, above the store's 60, so the full-screen mask takes the ray at the button's
  // place.
  Canvas* top = MakeCanvas("CanvasMask", 80);
  MakeFullScreen("PanelRaycastMask", top->transform);
  EXPECT_FALSE(EventSystem::ClickButton("CanvasUI2/PanelStore/Content/ButtonClose"));
  // A missing object gives the same false as a covered one; the log line is what tells the two
  // apart.
  EXPECT_FALSE(EventSystem::ClickButton("CanvasUI2/PanelStore/Content/ButtonBuy"));
  EXPECT_TRUE(Log::Contains("ClickButton: no object at \"CanvasUI2/PanelStore/Content/ButtonBuy\""));
  EXPECT_EQ(s.clicks, 0);
}

// Destroys an object from inside the pointer event. In the test below the victim is the handler's
// own object, so the component is gone once the call returns and nothing may touch a member after
// it.
class DestroyOnDown : public Component, public IPointerDownHandler {
 public:
  GameObject* victim = nullptr;
  void OnPointerDown(PointerEventData&) override { DestroyImmediate(victim); }
};

TEST_F(UITest, HandlersMayDestroyWhatThePointerHolds) {
  ButtonScene s = MakeStore(*this);
  // Taken before the click, since the listener destroys the panel that holds the very button being
  // clicked.
  GameObject* store = GameObject::Find("CanvasUI2/PanelStore(Clone)");
  // A click that closes its panel at once, then a press that removes the pressed object.
  s.close->onClick.AddListener([&] { DestroyImmediate(store); });
  // The call has to return normally and report the hit, although the button no longer exists when
  // the listener returns.
  EXPECT_TRUE(EventSystem::ClickButton("CanvasUI2/PanelStore/Content/ButtonClose"));
  EXPECT_EQ(GameObject::Find("CanvasUI2/PanelStore(Clone)"), nullptr);

  Canvas* canvas = MakeCanvas("Other");
  Image* img = MakeImage("Bomb", canvas->transform, {100, 100});
  img->gameObject->AddComponent<DestroyOnDown>()->victim = img->gameObject;
  Input::InjectPointerDown(Center());
  Engine::Step();
  // The pressed object is already gone, so this move and release arrive while the pointer's target
  // is dead. The test also checks that the dispatch gets through that.
  Input::InjectPointerMove({Center().x + 50, Center().y});
  Input::InjectPointerUp({Center().x + 50, Center().y});
  Engine::Step();
  EXPECT_EQ(EventSystem::Raycast(Center()), nullptr);
}

TEST_F(UITest, ListenerOfADestroyedOwnerIsDropped) {
  ButtonScene s = MakeStore(*this);
  GameObject* owner = GameObject::Create("Owner");
  // The second argument ties the listener to the owner: once that is destroyed, the callback must
  // not run again.
  s.close->onClick.AddListener([&] { ++s.clicks; }, owner);
  Destroy(owner);
  Engine::Step();
  EXPECT_TRUE(EventSystem::ClickButton("CanvasUI2/PanelStore/Content/ButtonClose"));
  EXPECT_EQ(s.clicks, 0);
  // The entry is removed from the list, not merely skipped, so dead listeners do not pile up.
  EXPECT_EQ(s.close->onClick.listenerCount(), 0);
}

// ------------------------------------------------------------------ scroll list

// A 400 x 400 list in the middle of the screen, 1000 high, at its top.
std::pair<ScrollRect*, RectTransform*> MakeList(Canvas* canvas) {
  // Anchored and pivoted at the view's top edge, the content has anchored y 0 at the top of the
  // list, and larger values move it up. The range is 1000 - 400 = 600.
  Image* view = UITest::MakeImage("Scroll", canvas->transform, {400, 400});
  view->gameObject->AddComponent<RectMask2D>();
  auto* scroll = view->gameObject->AddComponent<ScrollRect>();
  RectTransform* content = UITest::MakeRect("Content", view->transform, {0, 1}, {1, 1}, {0.5f, 1}, {0, 1000}, {0, 0});
  scroll->content = content;
  scroll->horizontal = false;
  return {scroll, content};
}

TEST_F(UITest, DraggingAListScrollsItWithoutClickingTheCellUnderThePointer) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto [scroll, content] = MakeList(canvas);
  // Without inertia the content stops with the pointer, which makes its final place exact.
  scroll->inertia = false;
  Image* cell = MakeRect("Cell", content, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {300, 150}, {0, -20})->gameObject->AddComponent<Image>();
  int clicks = 0;
  cell->gameObject->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  std::vector<float> changes;
  scroll->onValueChanged.AddListener([&](Vector2 p) { changes.push_back(p.y); });
  Engine::Step();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f) << "a list starts at its top";

  // The cell's centre: the view's top is canvas y 200, the cell spans 180..30.
  Vector2 p = {360, 640 + 105};
  Input::InjectPointerDown(p);
  Engine::Step();
  // Five moves of 20 add up to 100 pixels, one step each, so the drag builds up over several
  // frames.
  for (int i = 1; i <= 5; ++i) {
    Input::InjectPointerMove({p.x, p.y + 20.0f * i});
    Engine::Step();
  }
  Input::InjectPointerUp({p.x, p.y + 100});
  Engine::Step();
  EXPECT_EQ(clicks, 0);
  // The content has followed the pointer by the full distance from the press; no part of it is
  // lost to a drag threshold.
  EXPECT_NEAR(content->anchoredPosition().y, 100, 1e-3f);
  // The normalized position runs from 1 at the top to 0 at the bottom: 100 of 600 scrolled leaves
  // 0.833.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 100.0f / 600.0f, 1e-4f);
  ASSERT_FALSE(changes.empty());
  EXPECT_NEAR(changes.back(), 1 - 100.0f / 600.0f, 1e-4f);

  // Positions set by code; a drag past the end stops at the end.
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3f);
  // A drag of 360 pixels upwards from the bottom end, which would take the content to 960 if
  // nothing stopped it.
  Input::InjectPointerDown({360, 640});
  Engine::Step();
  Input::InjectPointerMove({360, 1000});
  Engine::Step();
  Input::InjectPointerUp({360, 1000});
  Engine::Step();
  EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3f);
}

TEST_F(UITest, TheWheelOverAListScrollsItWithinItsEndsAndACellCanBeBroughtIntoView) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto [scroll, content] = MakeList(canvas);
  // Canvas units for one notch, so three notches towards the player scroll by 150.
  scroll->scrollSensitivity = 50;
  // Stands at x 610 to 710 on the screen, outside the list's 160 to 560, and gives the pointer a
  // graphic to be over that has no list behind it.
  MakeImage("Beside", canvas->transform, {100, 100})->rectTransform()->SetAnchoredPosition({300, 0});
  Engine::Step();

  // Moves the pointer and turns the wheel in the same frame, so the turn goes to whatever is under
  // the new place.
  auto turn = [](Vector2 at, float notches) {
    Input::InjectPointerMove(at);
    Input::InjectScroll({0, notches});
    Engine::Step();
  };
  turn({360, 640}, -3);  // towards the player: further down the list
  EXPECT_NEAR(content->anchoredPosition().y, 150, 1e-3f);
  EXPECT_NEAR(Input::mouseScrollDelta().y, -3, 1e-6f);
  Engine::Step();
  EXPECT_EQ(Input::mouseScrollDelta().y, 0) << "a turn counts in its own frame only";
  turn({360, 640}, 1);
  EXPECT_NEAR(content->anchoredPosition().y, 100, 1e-3f);
  turn({360, 640}, 10);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f) << "the wheel stops at the top";
  turn({360, 640}, -100);
  EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3f) << "and at the bottom";
  // Three notches up would take the content from 600 to 450 if the list received them.
  turn({360 + 300, 640}, 3);
  EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3f) << "a wheel beside the list moves nothing";

  // A cell near the top comes down into view, its top at the view's top.
  RectTransform* cell = MakeRect("Cell", content, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {300, 150}, {0, -20});
  // The view shows 600 to 1000 of the content and the cell lies at 20 to 170, so the list goes up
  // just until the cell's top meets the view's. After that 20 to 420 is visible, and the second
  // call has nothing to do.
  scroll->ScrollIntoView(cell);
  EXPECT_NEAR(content->anchoredPosition().y, 20, 1e-3f);
  scroll->ScrollIntoView(cell);
  EXPECT_NEAR(content->anchoredPosition().y, 20, 1e-3f) << "a cell in view moves nothing";
}

// ------------------------------------------------------------------ layout

TEST_F(UITest, RowLayoutCentresItemsAndSkipsInactiveOnes) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* row = MakeRect("TargetContainer", canvas->transform, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 100}, {0, 0});
  auto* h = row->gameObject->AddComponent<HorizontalLayoutGroup>();
  h->spacing = 10;
  h->childAlignment = TextAnchor::MiddleCenter;
  std::vector<RectTransform*> items;
  // The items start on top of each other at the middle, so the places checked below can come only
  // from the layout.
  for (int i = 0; i < 3; ++i) items.push_back(MakeRect("TargetItem" + std::to_string(i), row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {45, 72}, {0, 0}));
  Canvas::ForceUpdateCanvases();
  // 3 x 45 + 2 x 10 = 155 wide, centred in 400.
  ExpectNear(items[0]->worldCenter(), {-0.55f, 0}, "first");
  // The row starts at -77.5, and an item's centre lies 22.5 further on: -55, 0 and 55 units, or
  // -0.55, 0 and 0.55 in the world.
  ExpectNear(items[1]->worldCenter(), {0, 0}, "second");
  ExpectNear(items[2]->worldCenter(), {0.55f, 0}, "third");
  // The group places its items but leaves their own height alone; they are not stretched to the
  // row's 100.
  EXPECT_FLOAT_EQ(items[0]->rect().height, 72);

  // Two items are left: 2 x 45 + 10 = 100 wide, so their centres lie 27.5 units to either side.
  // The gap of the hidden item closes as well.
  items[1]->gameObject->SetActive(false);
  Engine::Step();  // layout is brought up to date every frame
  ExpectNear(items[0]->worldCenter(), {-0.275f, 0}, "first of two");
  ExpectNear(items[2]->worldCenter(), {0.275f, 0}, "second of two");
}

TEST_F(UITest, GridOfFourColumnsFillsRowsAndSizesItsContent) {
  Canvas* canvas = MakeCanvas("Canvas");
  // The height of 100 is only a start value; the size fitter added below replaces it.
  RectTransform* content = MakeRect("Content", canvas->transform, {0, 1}, {1, 1}, {0.5f, 1}, {0, 100}, {0, 0});
  auto* grid = content->gameObject->AddComponent<GridLayoutGroup>();
  grid->cellSize = {150, 150};
  grid->spacing = {20, 30};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 4;
  grid->childAlignment = TextAnchor::UpperCenter;
  grid->padding.top = 40;
  content->gameObject->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  std::vector<RectTransform*> cells;
  // Made at 10 x 10 with centred anchors. The grid has to resize the cells and measure their
  // places from the content's top-left corner.
  for (int i = 0; i < 10; ++i) cells.push_back(MakeRect("Cell" + std::to_string(i), content, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, 0}));
  Canvas::ForceUpdateCanvases();

  // Ten cells in four columns need three rows: the top padding, three cell heights and the two
  // gaps between them, 560 in all.
  EXPECT_FLOAT_EQ(content->rect().height, 40 + 3 * 150 + 2 * 30);
  // 4 x 150 + 3 x 20 = 660 wide, centred in 720: the first column starts 30 from the left.
  struct Expect {
    int index;
    Vector2 anchored;  // from the content's top-left corner
  };
  // Cell 0 is centred at 30 + 75 and 40 + 75. A column adds 170 and a row 180, so cell 5 (second
  // row, second column) is at 275, -295. Cell 9 shares that x: the short last row starts at the
  // left and is not centred by itself.
  for (const Expect& e : {Expect{0, {105, -115}}, Expect{3, {615, -115}}, Expect{5, {275, -295}}, Expect{9, {275, -475}}}) {
    EXPECT_NEAR(cells[e.index]->anchoredPosition().x, e.anchored.x, 1e-3f) << "cell " << e.index;
    EXPECT_NEAR(cells[e.index]->anchoredPosition().y, e.anchored.y, 1e-3f) << "cell " << e.index;
    EXPECT_FLOAT_EQ(cells[e.index]->rect().width, 150);
  }
}

// ------------------------------------------------------------------ drawing

TEST_F(UITest, ImagesDrawWithCanvasSortingGroupAlphaAndMaskClip) {
  Canvas* canvas = MakeCanvas("Canvas", 7);
  canvas->sortingLayerName = "UI";
  Image* frame = MakeImage("Frame", canvas->transform, {200, 200});
  // The mask still clips its children while its own image is left out of the draw list.
  frame->gameObject->AddComponent<Mask>()->showMaskGraphic = false;
  frame->gameObject->AddComponent<CanvasGroup>()->alpha = 0.5f;
  // Reaches from -150 to 250 in a frame that ends at 100 on either side, so it has to be clipped
  // at both ends.
  Image* meter = MakeImage("Meter", frame->transform, {400, 100}, {50, 0});
  meter->color = {1, 0, 0, 0.8f};
  meter->type = Image::Type::Filled;
  meter->fillMethod = FillMethod::Horizontal;
  // Above the range on purpose: the stored amount is clamped to 1.
  meter->SetFillAmount(1.5f);
  Image* glow = MakeImage("Glow", frame->transform, {10, 10});
  Engine::Step();

  auto& cmds = DrawList::Commands();
  // Returns the first command drawn for an object, or null if it drew nothing. The pointer refers
  // into the draw list, so it is used here before another step runs.
  auto find = [&](const GameObject* go) {
    auto it = std::find_if(cmds.begin(), cmds.end(), [&](const DrawCommand& c) { return c.owner == go; });
    return it == cmds.end() ? nullptr : &*it;
  };
  EXPECT_EQ(find(frame->gameObject), nullptr) << "a mask that hides its own graphic";
  const DrawCommand* m = find(meter->gameObject);
  const DrawCommand* g = find(glow->gameObject);
  ASSERT_TRUE(m && g);
  EXPECT_EQ(m->kind, DrawCommand::Kind::Rect);
  EXPECT_EQ(m->sortingLayer, SortingLayers::IndexOf("UI"));
  EXPECT_EQ(m->sortingOrder, 7);
  // Both images share the canvas's layer and order. The sub order alone keeps the later sibling on
  // top.
  EXPECT_LT(m->subOrder, g->subOrder);
  // The image's own 0.8 times the 0.5 of the group on its parent.
  EXPECT_NEAR(m->color.a, 0.4f, 1e-5f);
  EXPECT_TRUE(m->filled);
  EXPECT_FLOAT_EQ(m->fillAmount, 1);
  ExpectNear(m->position, {0.5f, 0}, "pivot in the world");
  EXPECT_NEAR(m->scale.x, 0.01f, 1e-6f);
  // The size is the full, unclipped one. The clip travels beside it as a world rectangle: the
  // frame's 200 units, from -1 with a width of 2.
  EXPECT_FLOAT_EQ(m->size.x, 400);
  ASSERT_TRUE(m->clipped);
  EXPECT_NEAR(m->clip.x, -1, 1e-4f);
  EXPECT_NEAR(m->clip.width, 2, 1e-4f);
}

TEST_F(UITest, NativeSizeAndPreserveAspectFollowTheSprite) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto sprite = std::make_shared<Sprite>();
  sprite->rect = {0, 0, 64, 32};
  sprite->pixelsPerUnit = 100;
  Image* img = MakeImage("Icon", canvas->transform, {10, 10});
  img->sprite = sprite;
  // Takes over the sprite's 64 x 32 pixels as canvas units.
  img->SetNativeSize();
  EXPECT_FLOAT_EQ(img->rectTransform()->rect().width, 64);
  EXPECT_FLOAT_EQ(img->rectTransform()->rect().height, 32);
  img->rectTransform()->SetSizeDelta({100, 100});
  // The sprite is twice as wide as high, so in a 100 x 100 rectangle it is drawn 100 x 50,
  // centred. Only the drawn size changes.
  img->preserveAspect = true;
  Engine::Step();
  auto& cmds = DrawList::Commands();
  auto it = std::find_if(cmds.begin(), cmds.end(), [&](const DrawCommand& c) { return c.owner == img->gameObject; });
  ASSERT_NE(it, cmds.end());
  EXPECT_FLOAT_EQ(it->size.x, 100);
  EXPECT_FLOAT_EQ(it->size.y, 50);
  ExpectNear(it->position, {0, 0}, "centred");
}

}  // namespace

namespace {

TEST_F(UITest, UiDrawsOnlyThroughItsCanvasCamera) {
  GameObject* second = GameObject::Create("UICamera");
  auto* uiCam = second->AddComponent<Camera>();
  uiCam->depth = 5;
  Canvas* canvas = MakeCanvas("Canvas");
  // The canvas now belongs to the second camera. Its depth of 5 on the command shows which camera
  // drew the image.
  canvas->worldCamera = uiCam;
  Image* img = MakeImage("Icon", canvas->transform, {10, 10});
  Engine::Step();
  // Counts every command of the image instead of stopping at the first, since a second one from
  // the main camera is the failure to catch.
  int seen = 0;
  for (auto& c : DrawList::Commands())
    if (c.owner == img->gameObject) {
      ++seen;
      EXPECT_EQ(c.cameraDepth, 5);
    }
  EXPECT_EQ(seen, 1) << "both cameras draw every layer, yet the image is drawn once";
}

TEST_F(UITest, TweensFadeGraphicsAndGroupsAndStopWithTheirTarget) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* img = MakeImage("Backdrop", canvas->transform, {10, 10});
  img->color = {0, 0, 0, 0};
  // On the same object as the image, so two fades run side by side there: one writes the image's
  // colour, the other the group's alpha.
  auto* group = img->gameObject->AddComponent<CanvasGroup>();
  Text* label = MakeRect("Label", canvas->transform, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject->AddComponent<Text>();
  label->color = {1, 1, 1, 1};
  DOFade(img, 0.75f, 0.35f).SetEase(Ease::Linear);
  DOFade(group, 0, 0.49f).SetEase(Ease::OutBack);  // overshoots below 0 without the clamp
  DOColor(label, {1, 0, 0, 0.5f}, 0.2f).SetEase(Ease::Linear);
  // Set after the fade was made: the tween must write alpha alone and not put back a whole colour
  // it stored earlier.
  img->color.r = 1;  // a colour change during a fade stays
  bool groupInRange = true;
  // The condition returns false every time, so this runs the full 0.6 s and serves to look at the
  // group's alpha along the way. That outlasts the longest of the three tweens, 0.49 s.
  Engine::AdvanceUntil([&] {
    groupInRange = groupInRange && group->alpha >= 0 && group->alpha <= 1;
    return false;
  }, 0.6f);
  EXPECT_TRUE(groupInRange);
  EXPECT_NEAR(img->color.a, 0.75f, 1e-5f);
  EXPECT_FLOAT_EQ(img->color.r, 1);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  // The extra parentheses keep the macro from splitting the braced colour at its commas.
  EXPECT_EQ(label->color, (Color{1, 0, 0, 0.5f}));

  Image* meter = MakeImage("Meter", canvas->transform, {10, 10});
  meter->SetFillAmount(0);
  DOFillAmount(meter, 1, 1).SetEase(Ease::Linear);
  // Halfway through a linear fill the amount is near 0.5. The loose bound only makes sure that the
  // tween was running before its target is destroyed.
  Engine::Advance(0.5f);
  EXPECT_GT(meter->fillAmount(), 0.3f);
  Destroy(meter->gameObject);
  Engine::RunFrames(60);  // the tween stops quietly with its target
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace

namespace {

TEST_F(UITest, PanelFromATemplateTakesClicksAndItsTabsSwitchAsAGroup) {
  Canvas* canvas = MakeCanvas("CanvasUI2", 60);
  Button* mapButton = MakeImage("MapButton", canvas->transform, {100, 100})->gameObject->AddComponent<Button>();
  int mapClicks = 0;
  mapButton->onClick.AddListener([&] { ++mapClicks; });
  Template t;
  t.name = "PanelPause";
  // A toggle's "group" of "parent" joins it to the ToggleGroup on Content, and "graphic" names the
  // child that shows its state. The nodes without anchors are centred in their parent.
  t.root = std::make_shared<Json>(Json::parse(R"({
    "name": "PanelPause",
    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "components": [{"type": "Canvas", "overrideSorting": true, "sortingOrder": 40},
                   {"type": "Image", "color": [0, 0, 0, 0.75]}],
    "children": [{
      "name": "Content", "rect": {"sizeDelta": [600, 800]},
      "components": [{"type": "CanvasGroup"}, {"type": "ToggleGroup"}],
      "children": [
        {"name": "ButtonClose", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [80, 80]},
         "components": [{"type": "Image"}, {"type": "Button"}]},
        {"name": "TabMusic", "rect": {"anchoredPosition": [-100, 0], "sizeDelta": [150, 80]},
         "components": [{"type": "Image"}, {"type": "Toggle", "isOn": true, "group": "parent", "graphic": "Check"}],
         "children": [{"name": "Check", "rect": {"sizeDelta": [20, 20]}, "components": [{"type": "Image", "raycastTarget": false}]}]},
        {"name": "TabSound", "rect": {"anchoredPosition": [100, 0], "sizeDelta": [150, 80]},
         "components": [{"type": "Image"}, {"type": "Toggle", "group": "parent"}]}
      ]}]
  })"));
  GameObject* panel = Instantiate(t, canvas->transform);
  ASSERT_NE(panel, nullptr);
  // The copy gets a "(Clone)" suffix, which the paths below leave out.
  EXPECT_EQ(panel->name, "PanelPause(Clone)");
  Button* close = panel->transform->Find("Content/ButtonClose")->gameObject->GetComponent<Button>();
  Toggle* music = panel->transform->Find("Content/TabMusic")->gameObject->GetComponent<Toggle>();
  Toggle* sound = panel->transform->Find("Content/TabSound")->gameObject->GetComponent<Toggle>();
  ASSERT_TRUE(close && music && sound);
  int closes = 0;
  close->onClick.AddListener([&] { ++closes; });
  // The listeners are added after the panel is built, so the initial "isOn" of the music tab is
  // not recorded.
  std::vector<std::string> changes;
  music->onValueChanged.AddListener([&](bool on) { changes.push_back(std::string("music ") + (on ? "on" : "off")); });
  sound->onValueChanged.AddListener([&](bool on) { changes.push_back(std::string("sound ") + (on ? "on" : "off")); });

  // The close button sits in the content's top-right corner: canvas (260, 360).
  ExpectNear(static_cast<RectTransform*>(close->transform)->worldCenter(), {2.6f, 3.6f}, "close button");
  EXPECT_TRUE(EventSystem::ClickButton("CanvasUI2/PanelPause/Content/ButtonClose"));
  EXPECT_EQ(closes, 1);
  // The panel's own canvas sorts at 40: above its parent canvas only when that sorts lower.
  EXPECT_TRUE(EventSystem::ClickButton("CanvasUI2/MapButton"));
  // Drops the parent canvas from 60 to below the panel's 40, so the full-screen backdrop now lies
  // above the map button.
  canvas->sortingOrder = 30;
  EXPECT_FALSE(EventSystem::ClickButton("CanvasUI2/MapButton")) << "the panel's backdrop covers the map";
  EXPECT_EQ(mapClicks, 1);

  // Turning one tab on turns the other off through the group, and the music listener is told
  // before the sound listener.
  EXPECT_TRUE(EventSystem::ClickButton("CanvasUI2/PanelPause/Content/TabSound"));
  EXPECT_TRUE(sound->isOn());
  EXPECT_FALSE(music->isOn());
  EXPECT_FALSE(music->graphic->enabled()) << "the check mark shows the state";
  EXPECT_TRUE(EventSystem::ClickButton("CanvasUI2/PanelPause/Content/TabSound"));
  EXPECT_TRUE(sound->isOn()) << "a group that may not be empty keeps its last tab on";
  // The first click gives "music off" and "sound on". The last "sound on" comes from the second
  // click: the listener is called even though the tab was on and stays on.
  EXPECT_EQ(changes, (std::vector<std::string>{"music off", "sound on", "sound on"}));
}

}  // namespace
