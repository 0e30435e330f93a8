/*
 * Turns queued input events into per-frame state for the mouse, touches and keys. The Inject
 * functions only append to the queue; once per frame Sample clears the last frame's edges, ages
 * the pointers, applies the queue in order, rebuilds the touch list and then runs the listeners.
 * The queries read the resulting shared state, so their answers hold until the next Sample.
 * Pointer 0 also drives mouse button 0, which lets one press serve both the mouse and the touch
 * queries. Key names are mapped to codes and back at the end.
 */
#include "engine/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {
namespace {

constexpr int kKeys = static_cast<int>(KeyCode::Count);
constexpr int kButtons = 3;

struct Pointer {
  int id = 0;
  Vector2 position;
  Vector2 lastPosition;
  bool asTouch = false;
  bool endedThisFrame = false;
  bool movedThisFrame = false;
  bool beganThisFrame = false;
};

struct InputState {
  std::vector<Input::Event> queue;
  std::vector<Input::Event> thisFrame;
  // A tap moves through these two lists. InjectKeyPress before frame 5 puts the key in
  // pressPending; frame 5 applies the down and moves the key to releaseNextFrame; frame 6 makes
  // the KeyUp from it.
  std::vector<KeyCode> pressPending;      // taps whose down waits in the queue
  std::vector<KeyCode> releaseNextFrame;  // taps whose down was applied last frame
  std::array<bool, kKeys> held{}, down{}, up{};
  std::array<int, kKeys> downAfterStep{};  // physics steps done when the key last went down (-1: never)
  std::array<bool, kButtons> mouseHeld{}, mouseDown{}, mouseUp{};
  Vector2 mouse{-100000, -100000};  // off the screen until a pointer event: it hovers nothing
  Vector2 scroll;  // the wheel's turn this frame
  std::vector<Pointer> pointers;  // down, in press order; ended ones stay one frame
  std::vector<Touch> touches;
  std::vector<void (*)()> listeners;
};
InputState& S() {
  static InputState s = [] {
    InputState x;
    // Zero would mean "went down before the first physics step", and once fixedStepCount is 1
    // every untouched key would pass the 1 - 1 == 0 test in GetKeyDownSinceFixedStep.
    x.downAfterStep.fill(-1);
    return x;
  }();
  return s;
}

int K(KeyCode k) { return static_cast<int>(k); }

// Ended pointers are passed over, so a finger lifted and pressed again within one frame gets a
// second entry with the same id.
Pointer* FindPointer(int id) {
  for (auto& p : S().pointers)
    if (p.id == id && !p.endedThisFrame) return &p;
  return nullptr;
}

// False when the event does nothing (a second finger with multi-touch off, a lift of a
// finger that is not down): such events are not passed on to the UI either.
bool Apply(const Input::Event& e) {
  auto& s = S();
  using T = Input::Event::Type;
  switch (e.type) {
    case T::KeyDown:
      // Count is one past the last slot of the key arrays, so it must be turned away before any
      // indexing.
      if (e.key == KeyCode::None || e.key == KeyCode::Count) return false;
      // Only the change from up to down sets the edge. A repeated KeyDown for a held key leaves
      // down and the step number alone, yet still returns true and is passed on.
      if (!s.held[K(e.key)]) {
        s.down[K(e.key)] = true;
        s.downAfterStep[K(e.key)] = Time::fixedStepCount;
      }
      s.held[K(e.key)] = true;
      break;
    case T::KeyUp:
      if (e.key == KeyCode::None || e.key == KeyCode::Count) return false;
      if (s.held[K(e.key)]) s.up[K(e.key)] = true;
      s.held[K(e.key)] = false;
      break;
    case T::PointerDown: {
      if (FindPointer(e.pointerId)) return false;  // already down
      // A finger that was lifted earlier in this frame no longer counts, so with multi-touch off a
      // quick lift and new press are both accepted.
      bool anyDown = std::any_of(s.pointers.begin(), s.pointers.end(), [](const Pointer& p) { return !p.endedThisFrame; });
      if (!Input::multiTouchEnabled && anyDown) return false;
      Pointer p;
      p.id = e.pointerId;
      // Both positions start equal, so the first delta measures movement since the press and not
      // from some older point.
      p.position = p.lastPosition = e.position;
      p.asTouch = e.asTouch;
      p.beganThisFrame = true;
      s.pointers.push_back(p);
      if (e.pointerId == 0) {
        s.mouse = e.position;
        if (!s.mouseHeld[0]) s.mouseDown[0] = true;
        s.mouseHeld[0] = true;
      }
      break;
    }
    case T::PointerMove: {
      Pointer* p = FindPointer(e.pointerId);
      if (p) {
        p->position = e.position;
        p->movedThisFrame = true;
      }
      if (e.pointerId == 0) s.mouse = e.position;
      return p || e.pointerId == 0;  // the mouse moves (and hovers) without a press
    }
    case T::PointerUp: {
      Pointer* p = FindPointer(e.pointerId);
      if (p) {
        p->position = e.position;
        // The entry is only marked here and stays in the list, so that RebuildTouches can still
        // report the end; a later Sample removes it.
        p->endedThisFrame = true;
        if (e.pointerId == 0) {
          // A press and lift applied in the same frame leave both mouseDown[0] and mouseUp[0]
          // true, whereas the touch reports its end one frame later.
          if (s.mouseHeld[0]) s.mouseUp[0] = true;
          s.mouseHeld[0] = false;
        }
      }
      // The mouse position follows even a lift that matches no press, though that event is then
      // dropped.
      if (e.pointerId == 0) s.mouse = e.position;
      return p != nullptr;
    }
    case T::Scroll:
      // Turns within a frame add up: two events of {0, 1} give {0, 2}.
      s.scroll = s.scroll + e.position;
      break;
  }
  return true;
}

// The delta spans the whole frame, however many moves it held: a finger at x = 100 last frame that
// moves to 110 and then 130 reports 30. The order of the phase tests matters, since several flags
// can be set at once and the first match wins.
void RebuildTouches() {
  auto& s = S();
  s.touches.clear();
  bool phone = Application::platform() == RuntimePlatform::Phone;
  for (auto& p : s.pointers) {
    if (!p.asTouch && !phone) continue;
    Touch t;
    t.fingerId = p.id;
    t.position = p.position;
    t.deltaPosition = p.position - p.lastPosition;
    // A touch that began and ended within one frame reports Began now and Ended next frame,
    // so the game always sees its start.
    if (p.beganThisFrame) t.phase = TouchPhase::Began;
    else if (p.endedThisFrame) t.phase = TouchPhase::Ended;
    else if (p.movedThisFrame) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    s.touches.push_back(t);
  }
}

void Enqueue(Input::Event e) { S().queue.push_back(e); }

struct InputSystemInit {
  InputSystemInit() {
    Engine::AddSystem(EnginePhase::Input, [] { Input::Sample(); });
    Engine::AddResetHandler([] { Input::Reset(); });
  }
} g_inputSystemInit;

}  // namespace

bool Input::multiTouchEnabled = true;

void Input::Sample() {
  auto& s = S();
  // The edges and the wheel last one frame, so they are cleared before any new event is applied;
  // held states carry over.
  s.down.fill(false);
  s.up.fill(false);
  s.mouseDown.fill(false);
  s.mouseUp.fill(false);
  s.scroll = {0, 0};
  // Touches that ended last frame go, unless they began in that same frame (then they end now).
  std::vector<Pointer> kept;
  for (auto& p : s.pointers) {
    if (p.endedThisFrame && !p.beganThisFrame) continue;
    // A short tap traced: frame 1 applies down and up and reports Began; frame 2 clears
    // beganThisFrame here, so the touch reports Ended with a zero delta; frame 3 finds only
    // endedThisFrame set and drops it.
    if (p.endedThisFrame && p.beganThisFrame) {
      p.beganThisFrame = false;
      p.lastPosition = p.position;
      kept.push_back(p);
      continue;
    }
    p.beganThisFrame = false;
    p.movedThisFrame = false;
    p.lastPosition = p.position;
    kept.push_back(p);
  }
  s.pointers = std::move(kept);
  std::vector<Event> events;
  // Releases go in ahead of the queue. If the same key is tapped again for this frame, the up
  // comes first and the new down counts as a fresh press; the other way round the down would find
  // the key still held and give no edge.
  for (KeyCode k : s.releaseNextFrame) events.push_back({Event::Type::KeyUp, 0, {}, k, false});
  s.releaseNextFrame = std::move(s.pressPending);
  // A moved-from vector has no promised content, so it is emptied explicitly.
  s.pressPending.clear();
  events.insert(events.end(), s.queue.begin(), s.queue.end());
  // Emptied before the listeners run, so whatever they inject waits for the next frame.
  s.queue.clear();
  s.thisFrame.clear();
  for (auto& e : events)
    if (Apply(e)) s.thisFrame.push_back(e);
  RebuildTouches();
  // By index: a listener added meanwhile waits for the next frame, and no frame copies the list.
  for (size_t i = 0, n = s.listeners.size(); i < n; ++i) s.listeners[i]();
}

// Adding the same function twice has no effect, so it still runs once per Sample.
void Input::AddSampleListener(void (*fn)()) {
  auto& l = S().listeners;
  if (std::find(l.begin(), l.end(), fn) == l.end()) l.push_back(fn);
}

const std::vector<Input::Event>& Input::eventsThisFrame() { return S().thisFrame; }

bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kButtons && S().mouseDown[b]; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < kButtons && S().mouseHeld[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kButtons && S().mouseUp[b]; }
Vector3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0}; }
Vector2 Input::mouseScrollDelta() { return S().scroll; }
bool Input::mousePresent() { return Application::platform() == RuntimePlatform::Desktop; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int i) {
  auto& t = S().touches;
  return (i >= 0 && i < static_cast<int>(t.size())) ? t[static_cast<size_t>(i)] : Touch{};
}
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::touchSupported() { return Application::platform() == RuntimePlatform::Phone; }

bool Input::GetKeyDown(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count && S().down[K(k)]; }
// If a key goes down after 7 steps, the test holds while fixedStepCount is 8 and fails at 9, so
// two steps in one frame see the press once. The check for a count above 0 is needed because at 0
// the "never" mark of -1 would match.
bool Input::GetKeyDownSinceFixedStep(KeyCode k) {
  // Input is applied between physics steps, so a press belongs to the first step after it.
  return k > KeyCode::None && k < KeyCode::Count && S().downAfterStep[K(k)] == Time::fixedStepCount - 1 &&
         Time::fixedStepCount > 0;
}
bool Input::GetKey(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count && S().held[K(k)]; }
bool Input::GetKeyUp(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count && S().up[K(k)]; }
// A press of pointer 0 counts as a key here, and likewise in anyKeyDown.
bool Input::anyKey() {
  auto& s = S();
  return std::any_of(s.held.begin(), s.held.end(), [](bool b) { return b; }) || s.mouseHeld[0];
}
bool Input::anyKeyDown() {
  auto& s = S();
  return std::any_of(s.down.begin(), s.down.end(), [](bool b) { return b; }) || s.mouseDown[0];
}

void Input::InjectPointerDown(Vector2 p, int id) { Enqueue({Event::Type::PointerDown, id, p, KeyCode::None, false}); }
void Input::InjectPointerMove(Vector2 p, int id) { Enqueue({Event::Type::PointerMove, id, p, KeyCode::None, false}); }
void Input::InjectPointerUp(Vector2 p, int id) { Enqueue({Event::Type::PointerUp, id, p, KeyCode::None, false}); }
void Input::InjectScroll(Vector2 delta) { Enqueue({Event::Type::Scroll, 0, delta, KeyCode::None, false}); }
void Input::InjectTouchDown(Vector2 p, int id) { Enqueue({Event::Type::PointerDown, id, p, KeyCode::None, true}); }
void Input::InjectTouchMove(Vector2 p, int id) { Enqueue({Event::Type::PointerMove, id, p, KeyCode::None, true}); }
void Input::InjectTouchUp(Vector2 p, int id) { Enqueue({Event::Type::PointerUp, id, p, KeyCode::None, true}); }
void Input::InjectKeyDown(KeyCode k) { Enqueue({Event::Type::KeyDown, 0, {}, k, false}); }
void Input::InjectKeyUp(KeyCode k) { Enqueue({Event::Type::KeyUp, 0, {}, k, false}); }
void Input::InjectKeyPress(KeyCode k) {
  InjectKeyDown(k);
  // The key is noted apart from the queue because its release must fall in a later Sample than its
  // down.
  S().pressPending.push_back(k);
}

namespace {
bool ToScreen(Vector3 world, Vector2& out) {
  Camera* cam = Camera::main();
  if (!cam) {
    Log::Error("Input: no camera maps the world point to the screen");
    return false;
  }
  Vector3 s = cam->WorldToScreenPoint(world);
  out = {s.x, s.y};
  return true;
}
}  // namespace

// The point is mapped at the time of the call, so a camera that moves before the next Sample does
// not shift the queued press.
bool Input::InjectPointerDownAtWorld(Vector3 w, int id) {
  Vector2 s;
  if (!ToScreen(w, s)) return false;
  InjectPointerDown(s, id);
  return true;
}
bool Input::InjectPointerMoveAtWorld(Vector3 w, int id) {
  Vector2 s;
  if (!ToScreen(w, s)) return false;
  InjectPointerMove(s, id);
  return true;
}
bool Input::InjectPointerUpAtWorld(Vector3 w, int id) {
  Vector2 s;
  if (!ToScreen(w, s)) return false;
  InjectPointerUp(s, id);
  return true;
}

void Input::Reset() {
  auto& s = S();
  // Listeners outlive the reset; without this the fresh state would have none and whoever
  // registered once would no longer be called.
  auto listeners = std::move(s.listeners);
  s = InputState{};
  // A plain InputState holds zeros here, so the "never" mark has to be put back.
  s.downAfterStep.fill(-1);
  s.listeners = std::move(listeners);
  multiTouchEnabled = true;
}

// ---- key names

namespace {
// The loops rely on the letters, the digits and F1 to F12 each standing in unbroken order in
// KeyCode: i = 2 gives "C", and i = 11 gives "F12".
const std::map<std::string, KeyCode>& Names() {
  static const std::map<std::string, KeyCode> names = [] {
    std::map<std::string, KeyCode> m;
    for (int i = 0; i < 26; ++i) m[std::string(1, char('A' + i))] = static_cast<KeyCode>(K(KeyCode::A) + i);
    for (int i = 0; i < 10; ++i) m["Alpha" + std::to_string(i)] = static_cast<KeyCode>(K(KeyCode::Alpha0) + i);
    for (int i = 0; i < 12; ++i) m["F" + std::to_string(i + 1)] = static_cast<KeyCode>(K(KeyCode::F1) + i);
    m["Escape"] = KeyCode::Escape;
    m["Space"] = KeyCode::Space;
    m["Return"] = KeyCode::Return;
    m["Backspace"] = KeyCode::Backspace;
    m["Tab"] = KeyCode::Tab;
    m["Delete"] = KeyCode::Delete;
    m["UpArrow"] = KeyCode::UpArrow;
    m["DownArrow"] = KeyCode::DownArrow;
    m["LeftArrow"] = KeyCode::LeftArrow;
    m["RightArrow"] = KeyCode::RightArrow;
    m["LeftShift"] = KeyCode::LeftShift;
    m["RightShift"] = KeyCode::RightShift;
    m["LeftControl"] = KeyCode::LeftControl;
    m["RightControl"] = KeyCode::RightControl;
    m["LeftAlt"] = KeyCode::LeftAlt;
    m["RightAlt"] = KeyCode::RightAlt;
    return m;
  }();
  return names;
}
}  // namespace

// Tries the exact name first, then the lower-case text against the aliases, a single digit, and
// finally each name in lower case. So "ESCAPE" matches in the last step, while "left shift" needs
// its alias because of the space. An empty name matches nothing and gives None.
KeyCode KeyCodeFromName(const std::string& name) {
  auto it = Names().find(name);
  if (it != Names().end()) return it->second;
  // Any case, and the window's key names ("up", "return", "left shift", "7").
  std::string low;
  // The cast to unsigned char is required: tolower is undefined for negative values, which a plain
  // char may hold.
  for (char c : name) low += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::map<std::string, KeyCode> aliases = {
      {"up", KeyCode::UpArrow},          {"down", KeyCode::DownArrow},       {"left", KeyCode::LeftArrow},
      {"right", KeyCode::RightArrow},    {"enter", KeyCode::Return},         {"left shift", KeyCode::LeftShift},
      {"right shift", KeyCode::RightShift}, {"left ctrl", KeyCode::LeftControl}, {"right ctrl", KeyCode::RightControl},
      {"left alt", KeyCode::LeftAlt},    {"right alt", KeyCode::RightAlt},   {"esc", KeyCode::Escape}};
  if (auto a = aliases.find(low); a != aliases.end()) return a->second;
  // The table lists digits as "Alpha7", so a bare "7" is worked out as Alpha0 + 7.
  if (low.size() == 1 && low[0] >= '0' && low[0] <= '9') return static_cast<KeyCode>(K(KeyCode::Alpha0) + (low[0] - '0'));
  for (auto& [n, c] : Names()) {
    std::string nl;
    for (char ch : n) nl += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (nl == low) return c;
  }
  return KeyCode::None;
}
// Searches the table by value. Aliases are kept out of it, so each code gives its one full name,
// and "None" reads back as KeyCode::None.
std::string KeyCodeName(KeyCode k) {
  for (auto& [n, c] : Names())
    if (c == k) return n;
  return "None";
}

}  // namespace engine
