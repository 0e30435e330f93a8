// Mutated level files: whatever the bytes, a load either succeeds with every per-cell list
// the size of the grid, or fails with exactly one log line. Run under the sanitizers, this is
// where an index outside a list would show.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/FileSystem.h"
#include "engine/Random.h"
#include "fuzz/LevelFileCheck.h"
#include "tests/level/LevelFixture.h"

namespace {

using leveltest::LevelTest;

std::string Mutate(std::string text) {
  static const std::string kBytes = "0123456789[],\r\n-+.ZG*HIa ";
  int edits = engine::Random::Range(1, 4);
  for (int e = 0; e < edits && !text.empty(); ++e) {
    size_t at = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(text.size())));
    char c = kBytes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(kBytes.size())))];
    switch (engine::Random::Range(0, 4)) {
      case 0: text[at] = c; break;
      case 1: text.erase(at, 1); break;
      case 2: text.insert(at, 1, c); break;
      default: {
        // Repeat the line the position lies on: extra rows are the commonest authoring slip.
        size_t begin = text.rfind('\n', at);
        begin = begin == std::string::npos ? 0 : begin + 1;
        size_t end = text.find('\n', at);
        if (end != std::string::npos) text.insert(begin, text.substr(begin, end + 1 - begin));
      }
    }
  }
  return text;
}

TEST_F(LevelTest, MutatedFilesNeverBreakTheLoader) {
  const char* fixtures[] = {"every_layer", "example_b", "example_a"};
  int loaded = 0, failed = 0;
  for (const char* name : fixtures) {
    const std::string good = *leveltest::ReadFixture(name);
    const std::optional<std::string> hide = leveltest::ReadFixture(std::string(name) + ".hide");
    for (int round = 0; round < 150; ++round) {
      engine::Random::InitState(static_cast<uint64_t>(round) * 7919 + 1);
      std::string text = Mutate(good);
      std::optional<std::string> hidden = hide;
      if (hidden && round % 3 == 0) hidden = Mutate(*hidden);
      engine::Log::Take();
      const bool ok = LoadText(text, hidden);
      const auto errors = ErrorLines();
      if (ok) {
        ++loaded;
        const size_t cells = static_cast<size_t>(loader.CellCount());
        ASSERT_TRUE(errors.empty()) << name << " round " << round;
        ASSERT_EQ(loader.tileLayerData.size(), cells);
        ASSERT_EQ(loader.itemLayerData.size(), cells);
        ASSERT_EQ(loader.itemDetailedInfomation.size(), cells);
        ASSERT_EQ(loader.hideConfigItemLayerData.size(), cells);
        ASSERT_EQ(loader.bRoadData.size(), cells);
        for (int s : loader.spawnerTileData) ASSERT_TRUE(s >= 0 && static_cast<size_t>(s) < cells);
        if (!loader.lockLayerData.empty()) {
          ASSERT_EQ(loader.lockLayerData.size(), cells);
        }
        if (!loader.oilLayerData.empty()) {
          ASSERT_EQ(loader.oilLayerData.size(), cells);
        }
      } else {
        ++failed;
        ASSERT_EQ(errors.size(), 1u) << name << " round " << round;
      }
      engine::Resources::ClearOverrides();
    }
  }
  // Both outcomes must be exercised, or the mutations say nothing.
  EXPECT_GT(loaded, 0);
  EXPECT_GT(failed, 0);
}

// What the level reader's fuzzer found (fuzz/run.sh), kept under tests/level/fuzz/ once
// mended: each file read as the fuzzer reads it, and the rules hold.
TEST(LevelFuzzFindings, StayMended) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(MATCH3_TEST_DATA) / "level" / "fuzz";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "the fuzzer has found nothing yet";
  int seen = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    auto bytes = engine::FileSystem::ReadFile(e.path().string());
    ASSERT_TRUE(bytes) << e.path();
    EXPECT_EQ(fuzzcheck::CheckLevelFile(*bytes), "") << e.path();
    ++seen;
  }
  EXPECT_GT(seen, 0) << "an empty folder of findings";
}

}  // namespace
