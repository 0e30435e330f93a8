#pragma once
// Play tests: a level opened in the play scene through the play harness, with a clean engine
// around every test. New tests write their level in the test (BoardPicture.h); older ones
// open a file of tests/board/levels/.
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
#include "tests/board/BoardPicture.h"

namespace playtest {

// Level numbers from 900 up have no shipped file.
constexpr int kLevel = 901;

inline std::string LevelText(const std::string& name) {
  auto text = engine::FileSystem::ReadFile(std::string(MATCH3_TEST_DATA) + "/board/levels/" + name);
  EXPECT_TRUE(text) << name;
  return text.value_or("");
}

// Rows of the picture language written with the level file's colour digits (0 is colour 1),
// as the older fixture files are.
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
  // Most boards here are too small to hold a move; tests of the reshuffle turn it on.
  bool reshuffle = false;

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
    o.reshuffle = reshuffle;
    ASSERT_TRUE(h.Open(o)) << h.error();
  }
  // Opens a level written in the test.
  void Open(const Level& level, std::vector<int> items = {}, uint64_t seed = 5) {
    game::PlayOptions o;
    o.level = kLevel;
    o.levelText = level.Text();
    o.hideText = level.HideText();
    o.seed = seed;
    o.magicSelectList = std::move(items);
    o.reshuffle = reshuffle;
    ASSERT_TRUE(h.Open(o)) << h.error() << "\n" << *o.levelText;
  }
  // Opens it and lets the level start run its first cascade.
  void Start(const Level& level, std::vector<int> items = {}) {
    Open(level, std::move(items));
    ASSERT_TRUE(h.Settle(10)) << "the level start never settled";
  }
  // Opens the level and lets the level start run its first cascade.
  void Start(const std::string& name) {
    Open(name);
    ASSERT_TRUE(h.Settle(10)) << "the level start never settled";
  }
  game::Board& B() { return *h.board(); }
  // The piece on the cell (rows from the top), or null.
  game::Item* PieceAt(int row, int col) {
    game::Node* n = B().GetNode(row, col);
    return n ? game::ToItem(n->item.get()) : nullptr;
  }
  // The board as the picture language shows it.
  Picture Rows() {
    Picture out;
    game::Board* b = h.board();
    if (!b) return out;
    for (int i = 0; i < b->Row(); ++i) {
      std::string line;
      for (int j = 0; j < b->Column(); ++j) line += (j ? " " : "") + PictureCell::Of(b->GetNode(i, j)).Format();
      out.push_back(line);
    }
    return out;
  }
  void ExpectRows(const Picture& rows) { EXPECT_EQ(Join(Rows()), Join(NormalizedPicture(rows))); }
  void ExpectFileRows(const std::vector<std::string>& fileRows) { ExpectRows(FileRows(fileRows)); }
  int LogCount(const std::string& text) {
    int n = 0;
    for (auto& l : engine::Log::Lines()) n += l.text == text;
    return n;
  }
  bool LogHas(const std::string& text) {
    for (auto& l : engine::Log::Lines())
      if (l.text == text) return true;
    return false;
  }
};

}  // namespace playtest
