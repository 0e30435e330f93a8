// The start screen's preload list: what the generator writes, and the committed list, whose
// every line must name a shipped file (a stale line would be a missing resource at every
// start) and whose preloaded names must differ (the loader keeps one resource per name).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/FileSystem.h"
#include "tools/reslist/ResFileList.h"
#include "ui/UISplash.h"

namespace {

using game::UISplash;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& l : UISplash::Lines(text))
    if (!l.empty()) out.push_back(l);
  return out;
}

TEST(ResFileList, TheGeneratorListsEachResourceOnceLeavingOutPictureSettingsAndTakingTheTemplateOfAName) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "match3-reslist-test";
  fs::remove_all(dir);
  for (const char* f : {"Textures/a.png", "Textures/a.sprite.json", "Textures/help/swap.png", "Textures/help/swap.json",
                        "Textures/help/swap.sprite.json", "Textures/cut.sprite.json", "Sound/x.wav", "Levels/Screens/level_001_001",
                        "Levels/Screens/level_001_001.hide", "ResFileList.txt"}) {
    fs::create_directories((dir / f).parent_path());
    engine::FileSystem::WriteFileAtomic((dir / f).string(), "x");
  }
  EXPECT_EQ(reslist::MakeList(dir.string()),
            "Levels/Screens/level_001_001\nLevels/Screens/level_001_001.hide\nSound/x.wav\nTextures/a.png\n"
            "Textures/cut.sprite.json\nTextures/help/swap.json\n");
  fs::remove_all(dir);
}

TEST(ResFileList, EveryCommittedLineIsAShippedFileAndEveryPreloadedNameIsOnce) {
  const auto text = engine::FileSystem::ReadFile(std::string(MATCH3_ASSETS) + "/ResFileList.txt");
  ASSERT_TRUE(text);
  std::set<std::string> names;
  int preloaded = 0;
  for (const std::string& line : Lines(*text)) {
    EXPECT_TRUE(engine::FileSystem::Exists(std::string(MATCH3_ASSETS) + "/" + line))
        << line << " is not shipped: write the list again (cmake --build --preset release --target reslist)";
    if (!UISplash::PassesPrefixes(line, UISplash::DefaultPrefixes())) continue;
    ++preloaded;
    EXPECT_TRUE(names.insert(UISplash::ResourceName(line)).second) << UISplash::ResourceName(line) << " is listed twice";
  }
  EXPECT_TRUE(names.count("Sound/music_menu"));
  EXPECT_TRUE(names.count("Textures/help/swap"));
  EXPECT_GT(preloaded, 100);
  // A resource added without writing the list again would miss the preload.
  EXPECT_TRUE(*text == reslist::MakeList(MATCH3_ASSETS))
      << "the committed list is not the shipped folder's: write it again (cmake --build --preset release --target reslist)";
}

}  // namespace
