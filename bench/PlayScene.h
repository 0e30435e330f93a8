#pragma once
// What the benchmarks of the play scene share: a fresh headless play scene on a level's text,
// its first frame run (the level start has not begun).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/PlayHarness.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "level/Node.h"
#include "pieces/Item.h"
#include "ui/Components.h"

namespace bench {

// The program's one registration, before the first scene.
inline void RegisterOnce() {
  static const bool registered = (game::RegisterGameComponents(), true);
  (void)registered;
}

// The registration, a quiet log, the shipped assets and a data folder of the benchmark's own
// (once), then an engine with no scene: the start of every run of a start-up benchmark.
inline void PrepareGame(const char* dataFolder) {
  static const bool once = [dataFolder] {
    RegisterOnce();
    engine::Log::SetEnabled(false);
    engine::Application::SetAssetPath(MATCH3_ASSETS);
    auto dir = std::filesystem::temp_directory_path() / dataFolder;
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    return true;
  }();
  (void)once;
  engine::Engine::Reset();
  engine::Log::Clear();
}

// A plain 9 x 9 level of five colours and 30 moves, written here so that the figure of one
// build can be set beside another's on the same board whatever the shipped levels become.
inline std::string Plain9x9() {
  static const char* const lines[] = {
      "[config]",
      "[row_count]9[row_count]",
      "[column_count]9[column_count]",
      "[color_count]5[color_count]",
      "[moves_total]30[moves_total]",
      "[config]",
      "[screen]",
      "[map]",
      "1,1,1,1,1,1,1,1,1,",
      "1,1,1,1,1,1,1,1,1,",
      "1,1,1,1,1,1,1,1,1,",
      "1,1,1,1,1,1,1,1,1,",
      "1,1,1,1,1,1,1,1,1,",
      "1,1,1,1,1,1,1,1,1,",
      "1,1,1,1,1,1,1,1,1,",
      "1,1,1,1,1,1,1,1,1,",
      "1,1,1,1,1,1,1,1,1,",
      "[map]",
      "[symbol]",
      "*,*,*,*,*,*,*,*,*,",
      "*,*,*,*,*,*,*,*,*,",
      "*,*,*,*,*,*,*,*,*,",
      "*,*,*,*,*,*,*,*,*,",
      "*,*,*,*,*,*,*,*,*,",
      "*,*,*,*,*,*,*,*,*,",
      "*,*,*,*,*,*,*,*,*,",
      "*,*,*,*,*,*,*,*,*,",
      "*,*,*,*,*,*,*,*,*,",
      "[symbol]",
      "[screen]",
      "[target]",
      "[target_s0]20[target_s0]",
      "[target]",
  };
  std::string text;
  for (const char* l : lines) text += std::string(l) + "\r\n";  // level files end lines in CR LF
  return text;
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

// A swap that lines up three on the colours alone.
inline bool FindSwap(game::Board& b, int& row, int& col, game::SwapDir& dir) {
  const int rows = b.Row(), cols = b.Column();
  std::vector<int> g(static_cast<size_t>(rows * cols), -1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (game::ItemBase* p = b.GetNode(r, c)->item.get(); p && p->IsCookie()) g[r * cols + c] = p->color;
  auto at = [&](int r, int c) { return r < 0 || r >= rows || c < 0 || c >= cols ? -2 : g[r * cols + c]; };
  auto line = [&](int r, int c) {
    const int k = at(r, c);
    int h = 1, v = 1;
    for (int d = 1; at(r, c - d) == k; ++d) ++h;
    for (int d = 1; at(r, c + d) == k; ++d) ++h;
    for (int d = 1; at(r - d, c) == k; ++d) ++v;
    for (int d = 1; at(r + d, c) == k; ++d) ++v;
    return k >= 0 && (h >= 3 || v >= 3);
  };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c + 1 < cols; ++c) {
      std::swap(g[r * cols + c], g[r * cols + c + 1]);
      const bool ok = line(r, c) || line(r, c + 1);
      std::swap(g[r * cols + c], g[r * cols + c + 1]);
      if (ok) {
        row = r, col = c, dir = game::SwapDir::Right;
        return true;
      }
    }
  return false;
}

}  // namespace bench
