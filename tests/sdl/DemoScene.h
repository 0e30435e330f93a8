#pragma once
// The engine's demo scene: a camera, a small board of every piece picture on light and dark
// tiles, a canvas with a title, a filled ring and a button, and a few things moving: the window's
// smoke tests draw it without the game around it.
#include <string>

namespace game::demo {

// The scene's name for SceneManager::LoadScene.
inline constexpr const char* kSceneName = "Demo";

// Registers the scene (once) and builds it now.
void BuildDemoScene();
// Registers the scene (once) for a later scene change.
void RegisterDemoScene();

// Clicks on the demo's button so far (the smoke test checks the mouse reaches it).
int ButtonClicks();

}  // namespace game::demo
