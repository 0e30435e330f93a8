#pragma once
// Pointer, touch and keyboard input. Screen points are in pixels with the origin at the
// bottom left.
//
// Every backend (the SDL window, the headless runner, tests) feeds one queue of events; the
// queue is applied at the start of each frame's input phase, so "down this frame" is true for
// exactly the frame in which the event was applied. Events that arrive while a frame runs
// count from the next frame.
//
// Pointer 0 is the primary pointer: the mouse on the desktop, the first finger on a phone.
// The mouse queries follow it on every platform (as touch-to-mouse emulation does); touches
// are reported on the phone platform, and for events injected as touches.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class KeyCode {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Escape, Space, Return, Backspace, Tab, Delete,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};
// "Escape", "A", "UpArrow"; KeyCode::None for an unknown name.
KeyCode KeyCodeFromName(const std::string& name);
std::string KeyCodeName(KeyCode k);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // ---- queries (state of the current frame)
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  // Off the screen (far below left) until the first pointer event.
  static Vector3 mousePosition();
  static bool mousePresent();
  // The wheel's turn in this frame: y > 0 away from the player (scrolls a list back up).
  static Vector2 mouseScrollDelta();

  static int touchCount();
  static Touch GetTouch(int index);  // a default Touch for an index out of range
  static const std::vector<Touch>& touches();
  // Off: a second finger is ignored while one is down. The board switches it off.
  static bool multiTouchEnabled;
  static bool touchSupported();  // the phone platform

  static bool GetKeyDown(KeyCode k);
  // For FixedUpdate: the key went down since the previous physics step. (GetKeyDown there
  // would miss a press in a frame without a physics step, or see it twice in one with two.)
  static bool GetKeyDownSinceFixedStep(KeyCode k);
  static bool GetKey(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  static bool anyKey();
  static bool anyKeyDown();

  // ---- injection (backends and tests); applied at the next input phase, in order
  static void InjectPointerDown(Vector2 screen, int pointerId = 0);
  static void InjectPointerMove(Vector2 screen, int pointerId = 0);
  static void InjectPointerUp(Vector2 screen, int pointerId = 0);
  // A turn of the wheel (notches) at the mouse's position.
  static void InjectScroll(Vector2 delta);
  // The same as touches: reported by touchCount/GetTouch on every platform.
  static void InjectTouchDown(Vector2 screen, int fingerId = 0);
  static void InjectTouchMove(Vector2 screen, int fingerId = 0);
  static void InjectTouchUp(Vector2 screen, int fingerId = 0);
  static void InjectKeyDown(KeyCode k);
  static void InjectKeyUp(KeyCode k);
  // Down now, up one frame later: a key tap as a player makes it.
  static void InjectKeyPress(KeyCode k);

  // Pointer at a world point, mapped through Camera::main(); false (nothing queued) without a camera.
  static bool InjectPointerDownAtWorld(Vector3 world, int pointerId = 0);
  static bool InjectPointerMoveAtWorld(Vector3 world, int pointerId = 0);
  static bool InjectPointerUpAtWorld(Vector3 world, int pointerId = 0);

  // Forgets the state and the queue (tests, between runs).
  static void Reset();

  // ---- for the engine: the events of this frame that took effect, in order, after the state
  // was applied
  struct Event {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Scroll } type;
    int pointerId = 0;
    Vector2 position;  // the wheel's turn for Scroll
    KeyCode key = KeyCode::None;
    bool asTouch = false;
  };
  static const std::vector<Event>& eventsThisFrame();
  // Applies the queue now (the input phase calls it once per frame).
  static void Sample();
  // Called after every Sample with the frame's events (the UI event system).
  static void AddSampleListener(void (*fn)());
};

}  // namespace engine
