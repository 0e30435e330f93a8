#pragma once
// What the benchmarks of the play scene share: a fresh headless play scene on a level's text,
// its first frame run (the level start has not begun).
#include <cstdint>
#include <string>

#include "board/PlayHarness.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "ui/Components.h"

namespace bench {

// The program's one registration, before the first scene.
inline void RegisterOnce() {
  static const bool registered = (game::RegisterGameComponents(), true);
  (void)registered;
}

inline bool OpenPlayScene(game::PlayHarness& h, std::string levelText, uint64_t seed) {
  RegisterOnce();
  engine::Engine::Reset();
  engine::Input::Reset();
  engine::EventSystem::Reset();
  engine::Log::Clear();
  engine::Log::SetEnabled(false);
  engine::Application::SetAssetPath(MATCH3_ASSETS);
  engine::Screen::width = 720;
  engine::Screen::height = 1280;
  game::PlayOptions o;
  o.level = 901;
  o.levelText = std::move(levelText);
  o.seed = seed;
  return h.Open(o);
}

}  // namespace bench
