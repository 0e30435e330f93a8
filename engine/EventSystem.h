#pragma once
// Pointer events for the UI. Each frame, right after input is sampled, every pointer event of
// the frame is raycast against the canvases (topmost raycast-target graphic first) and
// delivered to the components that implement the handler interfaces below:
//  - down goes to the first object, from the hit upwards, with a down (or else click) handler;
//  - up goes to that pressed object; click follows when the release hits the same object;
//  - a press that moves 10 pixels starts a drag on the first object upwards with a drag
//    handler; when that is another object (a list under a button), the press is cancelled
//    (up without click), so scrolling a list never clicks its cells;
//  - enter and exit follow the hovered object and its parents;
//  - a turn of the mouse wheel goes to the first object, from the one under the mouse
//    upwards, with a scroll handler (a list under its cells).
// Every handler of the chosen object gets the event (components in order), each inside the
// engine's guard.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

class Graphic;
class Canvas;

// Handles, since event data outlives the frame in which it was filled.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;  // the canvas that sorts the graphic
  Vector3 worldPosition;
};

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;       // screen pixels
  Vector2 delta;          // since the previous event of this pointer
  Vector2 pressPosition;
  Vector2 scrollDelta;    // the wheel's turn, for OnScroll
  Ref<GameObject> pointerEnter;     // hovered
  Ref<GameObject> pointerPress;     // took the down
  Ref<GameObject> rawPointerPress;  // the graphic hit at the down
  Ref<GameObject> pointerDrag;      // takes the drag
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  bool eligibleForClick = false;
  bool dragging = false;
  bool pressed = false;
  int clickCount = 0;
  float clickTime = 0;
  bool used = false;
  void Use() { used = true; }
};

class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnScroll(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

class EventSystem {
 public:
  static constexpr float kDragThreshold = 10;  // pixels

  // Every raycast-target graphic under the screen point, topmost first: by camera depth,
  // sorting layer and order of its canvas, then hierarchy order within the canvas. A canvas
  // group with blocksRaycasts off hides its subtree; masks hide what they clip.
  static std::vector<RaycastResult> RaycastAll(Vector2 screen);
  // The topmost hit, or none.
  static GameObject* Raycast(Vector2 screen);
  // Is the primary pointer (the mouse, the first touch) over the UI?
  static bool IsPointerOverGameObject();
  // The same for one touch (by finger id) or pointer.
  static bool IsPointerOverGameObject(int pointerId);

  // The hovered object of the primary pointer, as of the last processed event.
  static GameObject* hoveredObject();
  static const PointerEventData* pointerData(int pointerId);

  // Headless helper: presses at the centre of the object found by path ("CanvasUI2/PanelStore/
  // Content/ButtonClose"; a "(Clone)" suffix may be left out) and releases there one frame
  // later, stepping two frames. True when the raycast at that point hits the object or one
  // of its children; false (nothing injected) when the object is missing, inactive or covered.
  static bool ClickButton(const std::string& path);
  static bool ClickObject(GameObject* go);
  // The object by path as ClickButton finds it.
  static GameObject* FindByPath(const std::string& path);

  // Switches UI event delivery off and on (the raycast queries keep working).
  static bool enabled;
  // Forgets pointer state (tests).
  static void Reset();
  // Delivers this frame's pointer events (the input phase calls it).
  static void Process();
};

}  // namespace engine
