// Input injection: what a frame sees of keys, the pointer and touches.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Time.h"
#include "tests/engine/UITestSupport.h"

using namespace engine;

namespace {

struct InputTest : uitest::UIFixture {};

// What one frame reports of a key: pressed in this frame, held during it, released in this frame.
struct KeyFrame {
  bool down, held, up;
};
KeyFrame Key(KeyCode k) { return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)}; }
void ExpectKey(KeyCode k, KeyFrame e, const char* when) {
  KeyFrame f = Key(k);
  EXPECT_EQ(f.down, e.down) << when;
  EXPECT_EQ(f.held, e.held) << when;
  EXPECT_EQ(f.up, e.up) << when;
}

// An injected event waits in a queue until the next Step applies it, so queries made straight
// after injecting still give the old state. The down and up flags each last a single frame, while
// held stays true from the press up to, but not including, the frame of the release.
TEST_F(InputTest, KeyIsDownForExactlyTheFrameItWasApplied) {
  Input::InjectKeyDown(KeyCode::Escape);
  ExpectKey(KeyCode::Escape, {false, false, false}, "queued, not yet applied");
  Engine::Step();
  ExpectKey(KeyCode::Escape, {true, true, false}, "first frame");
  Engine::Step();
  ExpectKey(KeyCode::Escape, {false, true, false}, "still held");
  Input::InjectKeyUp(KeyCode::Escape);
  Engine::Step();
  ExpectKey(KeyCode::Escape, {false, false, true}, "released");
  Engine::Step();
  ExpectKey(KeyCode::Escape, {false, false, false}, "after");

  // A tap: down in one frame, up in the next.
  Input::InjectKeyPress(KeyCode::Space);
  Engine::Step();
  ExpectKey(KeyCode::Space, {true, true, false}, "tap, first frame");
  Engine::Step();
  ExpectKey(KeyCode::Space, {false, false, true}, "tap, second frame");
  EXPECT_EQ(KeyCodeFromName("F11"), KeyCode::F11);
  EXPECT_EQ(KeyCodeFromName("escape"), KeyCode::Escape);  // the window's names
  EXPECT_EQ(KeyCodeFromName("up"), KeyCode::UpArrow);
  EXPECT_EQ(KeyCodeFromName("r"), KeyCode::R);
  EXPECT_EQ(KeyCodeFromName("nonsense"), KeyCode::None);
  EXPECT_EQ(KeyCodeName(KeyCode::UpArrow), "UpArrow");
}

// Counts the same presses through two queries from the physics step. The plain one is true only
// during the frame of the press, so it finds nothing if that frame runs no physics step; the other
// remembers the press until a step has seen it.
class SpaceInPhysics : public Component {
 public:
  int sinceStep = 0, plainDown = 0;
  void FixedUpdate() override {
    if (Input::GetKeyDownSinceFixedStep(KeyCode::Space)) ++sinceStep;
    if (Input::GetKeyDown(KeyCode::Space)) ++plainDown;
  }
};

TEST_F(InputTest, PhysicsStepSeesEveryPressOnce) {
  // 60 frames a second against 50 physics steps: one frame in six has no step.
  auto* p = GameObject::Create("Board")->AddComponent<SpaceInPhysics>();
  int presses = 0;
  for (int frame = 0; frame < 60; ++frame) {
    // Presses fall in frames 2, 5, 8 and so on up to 59, which makes 20. Each takes two frames,
    // down and up, so it is over before the next begins.
    if (frame % 3 == 2) {
      Input::InjectKeyPress(KeyCode::Space);
      ++presses;
    }
    Engine::Step();
  }
  // The last press comes in the final frame of the loop, which may have no physics step; these
  // frames give it one.
  Engine::RunFrames(3);
  EXPECT_EQ(p->sinceStep, presses);
  EXPECT_NE(p->plainDown, presses) << "the plain query misses presses in frames without a step";
}

class PointerWatcher : public Component {
 public:
  std::vector<int> downFrames;
  bool injectNextUpdate = false;
  void Update() override {
    if (Input::GetMouseButtonDown(0)) downFrames.push_back(Time::frameCount);
    // Injecting after the check above means the watcher can notice its own press in a later Update
    // at the earliest.
    if (injectNextUpdate) {
      injectNextUpdate = false;
      Input::InjectPointerDown({10, 10});
    }
  }
};

TEST_F(InputTest, PointerEventsDuringAFrameCountFromTheNextFrame) {
  auto* w = GameObject::Create("Watcher")->AddComponent<PointerWatcher>();
  Engine::Step();  // frame 1
  w->injectNextUpdate = true;
  Engine::Step();  // frame 2 injects in Update
  Engine::Step();  // frame 3 sees it
  Engine::Step();
  EXPECT_EQ(w->downFrames, (std::vector<int>{3}));

  // Down and up in one frame: both reported, nothing held after.
  Input::InjectPointerUp({10, 10});
  // Ends the press the watcher injected, so that the next one starts from a released button.
  Engine::Step();
  Input::InjectPointerDown({50, 60});
  Input::InjectPointerUp({70, 80});
  Engine::Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // Both events were applied in order, so the position is that of the last one.
  EXPECT_EQ(Input::mousePosition(), (Vector3{70, 80, 0}));
  EXPECT_EQ(Input::touchCount(), 0) << "no touches on the desktop";
}

TEST_F(InputTest, TouchesOnThePhoneBeginMoveAndEnd) {
  Application::SetPlatform(RuntimePlatform::Phone);
  Input::multiTouchEnabled = false;
  Input::InjectPointerDown({100, 200});
  Input::InjectPointerDown({300, 300}, 1);  // a second finger, ignored with multi-touch off
  Engine::Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the first finger is also the mouse";
  Engine::Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::InjectPointerMove({110, 200});
  Engine::Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The change is measured from the previous frame's position: 110 - 100 = 10.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, 0}));
  Input::InjectPointerUp({110, 200});
  Engine::Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Engine::Step();
  EXPECT_EQ(Input::touchCount(), 0);

  // A tap within one frame still shows its start.
  Input::InjectPointerDown({5, 5});
  Input::InjectPointerUp({5, 5});
  Engine::Step();
  ASSERT_EQ(Input::touchCount(), 1);
  // Unlike the mouse button, which reports down and up together, a touch has one phase per frame.
  // The end is therefore held back to the next frame, although both events were queued before the
  // first.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Engine::Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Engine::Step();
  EXPECT_EQ(Input::touchCount(), 0);

  Input::multiTouchEnabled = true;
  Input::InjectPointerDown({1, 1});
  Input::InjectPointerDown({2, 2}, 1);
  Engine::Step();
  EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(InputTest, PressAtAWorldPointGoesThroughTheMainCamera) {
  cam->transform->SetPosition({1, 0, -10});
  ASSERT_TRUE(Input::InjectPointerDownAtWorld({1 + 3.6f, 6.4f, 0}));
  Engine::Step();
  Vector3 m = Input::mousePosition();
  // The point lies 3.6 right of and 6.4 above the camera, which itself stands at x = 1. Mapping
  // the pixel back must give 1 + 3.6 = 4.6, which shows that the camera's position is counted both
  // ways.
  EXPECT_NEAR(m.x, 720, 1e-3f);
  EXPECT_NEAR(m.y, 1280, 1e-3f);
  Vector3 back = cam->ScreenToWorldPoint(m);
  EXPECT_NEAR(back.x, 4.6f, 1e-4f);

  // Destroyed at once, not at the end of the frame, so the next call already finds no camera.
  DestroyImmediate(cam->gameObject);
  EXPECT_FALSE(Input::InjectPointerUpAtWorld({0, 0, 0}));
  EXPECT_TRUE(Log::Contains("Input: no camera maps the world point to the screen"));
}

}  // namespace
