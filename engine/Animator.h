#pragma once
// Animation controllers: a small state machine described in a file, run on game time.
//
// A controller ("Animations/col0" reads "Animations/col0.json"):
//   {"defaultState": "Idle",
//    "bools": {"OnComplete": false},                              (starting values)
//    "states": [
//      {"name": "Idle", "duration": 1, "loop": true, "rest": true},
//      {"name": "Hide", "duration": 0.5, "next": "Hidden",        (goes on at its end)
//       "events": [{"method": "OnFrameCloseComplete"},            (no time: at the end)
//                  {"time": 0.1, "method": "PlayEffect", "arg": "x"}],
//       "curves": [{"scale": [[0, 1], [0.5, 0]]},                 (the animator's object)
//                  {"path": "Content", "alpha": [[0, 1], [0.5, 0]]}]},
//      ...],
//    "transitions": [
//      {"from": "Any", "to": "Hide", "trigger": "Hide"},
//      {"from": "Shown", "to": "Done", "bool": "OnComplete", "value": true, "duration": 0.1}]}
//
// Rules the game relies on:
//  - Events call a method by name on the object's components (GameObject::SendMessage).
//    An event at a state's end fires once when a non-looping state reaches it; a looping
//    state fires its events on every loop.
//  - A trigger stays set until a transition takes it (or ResetTrigger). A transition into
//    the state already playing never happens: its trigger is used up and nothing restarts,
//    so a "Hide" set again from the hide state's own end event cannot loop.
//  - Play(state) and CrossFade(state, s) to the state already playing change nothing
//    (a hint that cross-fades every frame would otherwise never move); Play(state, 0)
//    restarts it. A cross-fade switches state at once; its length only marks the
//    transition for IsInTransition.
//  - StopPlayback changes nothing: the animator keeps playing.
//  - Turning the object off and on again starts the default state anew; parameters stay.
//  - Curves hold their last pose when the next state moves nothing. A state marked
//    "rest": true puts back, on entry, every property the curves moved (a piece that stops
//    shaking stands straight again); that is what a rest state is for.
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"

namespace engine {

class AnimatorController : public Asset {
 public:
  struct Event {
    float time = 0;
    bool atEnd = false;
    std::string method;
    std::string arg;
  };
  struct CurveTarget {
    std::string path;  // child path from the animator's object; empty for the object itself
    PoseCurves curves;
  };
  struct State {
    std::string name;
    float duration = 1;
    bool loop = false;
    float speed = 1;
    std::string next;
    bool rest = false;  // entering it puts back what the curves moved
    std::vector<Event> events;  // by time
    std::vector<CurveTarget> curves;
  };
  struct Condition {
    bool isTrigger = true;
    std::string name;
    bool value = true;
  };
  struct Transition {
    std::string from;  // a state's name or "Any"
    std::string to;
    std::vector<Condition> conditions;
    float duration = 0;
  };

  std::vector<State> states;
  std::vector<Transition> transitions;
  std::string defaultState;
  std::map<std::string, bool> boolDefaults;

  const State* Find(const std::string& name) const;
  // Null and a log line when the text is not a valid controller.
  static std::shared_ptr<AnimatorController> Parse(const std::string& text, const std::string& where);
};

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;  // loops counted in the whole part; past 1 once a one-shot state ended
  float length = 0;
  bool loop = false;
  bool IsName(const std::string& n) const { return n == name; }
};

class Animator : public Component {
 public:
  float speed = 1;
  bool useUnscaledTime = false;

  void SetController(std::shared_ptr<AnimatorController> c);
  const std::shared_ptr<AnimatorController>& controller() const { return controller_; }

  static constexpr float kKeepTime = std::numeric_limits<float>::quiet_NaN();
  void Play(const std::string& state, float normalizedTime = kKeepTime);
  void CrossFade(const std::string& state, float seconds);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void StopPlayback() {}

  // Empty without a controller.
  const std::string& currentStateName() const;
  float normalizedTime() const;
  bool IsInTransition() const { return transitionLeft_ > 0; }
  // Puts back every property the curves moved, as it was before they first moved it.
  void RestorePose();
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

  // Properties: "controller" (path), "speed", "unscaledTime".
  void Deserialize(const Json& j) override;
  void OnEnable() override;
  void OnDisable() override;
  ~Animator() override;
  Animator();

  // An "alpha" curve sets the object's canvas group, else its graphic, else its sprite
  // renderer; a handler set here takes over.
  static void SetAlphaHandler(std::function<void(GameObject&, float)> handler);

  // One frame of animation (the engine calls it in its animation phase).
  void Tick(float dt);

 private:
  void Enter(int state, double time, bool fresh);
  void EvaluateTransitions();
  void Advance(double dt);
  bool FireEvents(double from, double to, bool includeFrom);  // false when the state changed
  void ApplyPose();
  void Capture(const std::string& path, Transform* tr, int prop);
  int IndexOf(const std::string& name) const;

  std::shared_ptr<AnimatorController> controller_;
  int state_ = -1;
  double time_ = 0;      // within the current loop
  double overflow_ = 0;  // past the end of a one-shot state
  int loops_ = 0;
  bool fresh_ = false;  // events at time 0 still due
  bool ended_ = false;
  uint64_t generation_ = 0;
  float transitionLeft_ = 0;
  bool wasDisabled_ = false;
  std::map<std::string, bool> triggers_;
  std::map<std::string, bool> bools_;
  // What each moved property was before the first curve touched it.
  std::map<std::pair<std::string, int>, Vector3> rest_;
};

}  // namespace engine
