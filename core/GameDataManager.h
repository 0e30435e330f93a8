#pragma once
// The record manager as a scene component: the first one made keeps the record for the whole
// run, a later copy destroys itself. Writes asked for during a frame are made once, at the
// frame's end (before a scene change), and at once when the app is paused, loses focus or
// quits, or when the manager goes.
#include "core/RecordManager.h"
#include "engine/GameObject.h"

namespace game {

class GameDataManager : public engine::Component, public RecordManager {
 public:
  // The one manager of the run, or null before it exists.
  static GameDataManager* Instance();
  // Makes "GameDataManager" known to scene files.
  static void RegisterComponent();

  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
};

}  // namespace game
