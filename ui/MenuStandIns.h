#pragma once
// Stand-ins for the two menu screens, enough for the run to start and change scenes: the start
// screen plays the menu music and moves on to the level map; the level map plays the menu
// music. Registered under the real screens' names, so the real ones replace them.
#include "engine/GameObject.h"

namespace game {

class SplashStandIn : public engine::Component {
 public:
  float timer = 0;
  void Start() override;
  void Update() override;

 private:
  bool started_ = false;
};

class LevelSelectStandIn : public engine::Component {
 public:
  bool win = false;  // the map was reached from a won level
  void Start() override;
};

}  // namespace game
