#pragma once
// The only gateway to the host app (adverts, purchases, leaderboard, analytics). Calls go
// through the engine's host bridge by method name and are skipped while no host is bound
// (the desktop), so every caller may call them unconditionally.
#include <string>

#include "engine/GameObject.h"

namespace game {

class AndroidSDKManager : public engine::Component {
 public:
  bool useSDK = true;
  float bannerShowTime = 0;  // game time before which the banner is not asked for again

  // The first bridge; one is made (kept across scenes) when none exists yet.
  static AndroidSDKManager* Instance();

  void Deserialize(const engine::Json& j) override;
  void Awake() override;

  // "ShowBanner": behind the ads gate, at most once per 120 s of game time.
  void ShowBanner();
  // "Use" with an item name: a booster, a pre-level item or a video placement was used.
  void Use(const std::string& name);
};

}  // namespace game
