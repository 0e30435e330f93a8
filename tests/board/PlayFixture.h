#pragma once
// Play tests: a level file from tests/board/levels/ opened in the play scene through the play
// harness, with a clean engine around every test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Board.h"
#include "board/PlayHarness.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/FileSystem.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "level/Node.h"
#include "pieces/Item.h"

namespace playtest {

// Level numbers from 900 up have no shipped file.
constexpr int kLevel = 901;

inline std::string LevelText(const std::string& name) {
  auto text = engine::FileSystem::ReadFile(std::string(MATCH3_TEST_DATA) + "/board/levels/" + name);
  EXPECT_TRUE(text) << name;
  return text.value_or("");
}

// Rows written with the level file's colour digits (0 is colour 1), as the harness prints
// them: "." empty, "#" no cell, "|c" column breaker, "-c" row breaker, "*c" bomb, "@" rainbow.
inline std::vector<std::string> FileRows(const std::vector<std::string>& rows) {
  std::vector<std::string> out;
  for (const std::string& r : rows) {
    std::string line;
    for (char c : r) line += (c >= '0' && c <= '5') ? static_cast<char>(c + 1) : c;
    out.push_back(line);
  }
  return out;
}

inline std::string Join(const std::vector<std::string>& rows) {
  std::string s;
  for (auto& r : rows) s += r + "\n";
  return s;
}

class PlayTest : public testing::Test {
 protected:
  game::PlayHarness h;

  void SetUp() override { Clean(); }
  void TearDown() override {
    Clean();
    engine::Resources::ClearOverrides();
  }
  static void Clean() {
    engine::Engine::Reset();
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::Log::Clear();
    engine::Screen::width = 720;
    engine::Screen::height = 1280;
    engine::Application::SetPlatform(engine::RuntimePlatform::Desktop);
  }

  void Open(const std::string& name, std::vector<int> items = {}, uint64_t seed = 5) {
    game::PlayOptions o;
    o.level = kLevel;
    o.levelText = LevelText(name);
    o.seed = seed;
    o.magicSelectList = std::move(items);
    ASSERT_TRUE(h.Open(o)) << h.error();
  }
  // Opens the level and lets the level start run its first cascade.
  void Start(const std::string& name) {
    Open(name);
    ASSERT_TRUE(h.Settle(10)) << "the level start never settled";
  }
  game::Board& B() { return *h.board(); }
  void ExpectRows(const std::vector<std::string>& fileRows) { EXPECT_EQ(Join(h.Rows()), Join(FileRows(fileRows))); }
  bool LogHas(const std::string& text) {
    for (auto& l : engine::Log::Lines())
      if (l.text == text) return true;
    return false;
  }
};

}  // namespace playtest
