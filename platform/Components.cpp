/*
 * Makes the bridge known to the engine's component registry under its string name.
 */
#include "platform/Components.h"

#include "engine/Scene.h"
#include "platform/AndroidSDKManager.h"

namespace game {

void RegisterPlatformComponents() { engine::ComponentRegistry::Register<AndroidSDKManager>("AndroidSDKManager"); }

}  // namespace game
