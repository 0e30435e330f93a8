#pragma once
// Loading level texts in tests: fixture files under tests/level/levels/ or texts written
// inline, supplied to the resource store under the level's own path.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "level/ConfigReader.h"
#include "level/LevelLoader.h"

namespace leveltest {

// Inline texts are written with "\n"; level files break lines with CR LF.
inline std::string Crlf(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

inline std::string FixturePath(const std::string& name) { return std::string(MATCH3_TEST_DATA) + "/level/levels/" + name; }

inline std::optional<std::string> ReadFixture(const std::string& name) { return engine::FileSystem::ReadFile(FixturePath(name)); }

// A level text of R rows and C columns; `layers` goes inside the screen section after the
// symbol rows, `target` inside the target section, `tail` after everything.
inline std::string MakeLevel(int rows, int columns, const std::vector<std::string>& map,
                             const std::vector<std::string>& symbol, const std::string& layers = "",
                             const std::string& target = "[target_s0]10[target_s0]\n", const std::string& tail = "",
                             int colors = 5) {
  std::string t = "[config]\n[row_count]" + std::to_string(rows) + "[row_count]\n[column_count]" + std::to_string(columns) +
                  "[column_count]\n[color_count]" + std::to_string(colors) + "[color_count]\n[moves_total]20[moves_total]\n[config]\n";
  t += "[screen]\n[map]\n";
  for (auto& r : map) t += r + "\n";
  t += "[map]\n[symbol]\n";
  for (auto& r : symbol) t += r + "\n";
  t += "[symbol]\n" + layers + "[screen]\n[target]\n" + target + "[target]\n" + tail;
  return Crlf(t);
}

class LevelTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::Clear();
    engine::Random::InitState(1234);
  }
  void TearDown() override {
    engine::Resources::ClearOverrides();
    game::ConfigReader::SetUseTestScreenSource(nullptr);
  }
  // Level numbers from 900 up have no shipped file.
  // `source` names the file in the loader's messages.
  bool LoadText(const std::string& text, std::optional<std::string> hide = std::nullopt, int level = 901,
                const std::string& source = "") {
    engine::Resources::OverrideText(game::ConfigReader::LevelPath(level), text, source);
    if (hide) engine::Resources::OverrideText(game::ConfigReader::HidePath(level), *hide, source.empty() ? "" : source + ".hide");
    return loader.LoadLevel(level);
  }
  bool LoadFixture(const std::string& name, int level = 901) {
    auto text = ReadFixture(name);
    EXPECT_TRUE(text.has_value()) << name;
    return LoadText(text.value_or(""), ReadFixture(name + ".hide"), level, FixturePath(name));
  }
  std::vector<std::string> ErrorLines() {
    std::vector<std::string> out;
    for (auto& l : engine::Log::Take())
      if (l.level == engine::LogLevel::Error) out.push_back(l.text);
    return out;
  }
  int Count(game::ItemType kind) const {
    int n = 0;
    for (auto k : loader.itemLayerData)
      if (k == kind) ++n;
    return n;
  }

  game::LevelLoader loader;
};

}  // namespace leveltest
