// The sounds under assets/Sound are our synthesizer's, byte for byte, and every sound path the
// game's code names is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "engine/Audio.h"
#include "engine/FileSystem.h"
#include "tools/sound/SoundSynth.h"

namespace {

const std::string kAssets = MATCH3_ASSETS;
// The source folders searched below sit beside the test data folder.
const std::string kSource = std::string(MATCH3_TEST_DATA) + "/..";

// Checked both ways: each sound made must be committed, and each entry in the folder must be among
// those made.
TEST(SoundAssets, TheSynthesizerReproducesEveryCommittedSound) {
  std::set<std::string> made;
  for (const soundsynth::SoundFile& f : soundsynth::MakeAll()) {
    made.insert(f.path);
    auto committed = engine::FileSystem::ReadFile(kAssets + "/" + f.path + ".wav");
    ASSERT_TRUE(committed) << f.path << " is not committed (cmake --build --preset release --target sounds)";
    // Comparing inside EXPECT_TRUE makes a failure print the name and not the bytes of two files.
    EXPECT_TRUE(*committed == f.bytes) << f.path << " differs from what the synthesizer makes";
    std::string error;
    auto info = engine::AudioClip::ReadWav(f.bytes, error);
    ASSERT_TRUE(info) << f.path << ": " << error;
    EXPECT_GT(info->length, 0.03f) << f.path;
  }
  // The stem drops the extension, so x.wav is looked up as Sound/x, the form in which the
  // synthesizer gives its paths.
  for (auto& e : std::filesystem::directory_iterator(kAssets + "/Sound"))
    EXPECT_TRUE(made.count("Sound/" + e.path().stem().string())) << e.path() << " is made by nothing";
}

// A literal that ends in "_combo" or the like is a prefix: the code appends a number.
TEST(SoundAssets, EverySoundTheCodeNamesExists) {
  // The whole literal must be Sound/ and a plain name. One with an extension or a second slash is
  // not matched.
  const std::regex literal("\"(Sound/[A-Za-z0-9_]+)\"");
  int named = 0;
  for (const char* folder : {"core", "platform", "level", "pieces", "board", "ui"}) {
    for (auto& e : std::filesystem::recursive_directory_iterator(kSource + "/" + folder)) {
      auto ext = e.path().extension();
      if (ext != ".cpp" && ext != ".h" && ext != ".inc") continue;
      const std::string text = engine::FileSystem::ReadFile(e.path().string()).value_or("");
      // The iterator points into the text, so the text must be a named variable that outlives the
      // loop.
      for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m) {
        const std::string path = (*m)[1];
        const bool file = engine::FileSystem::Exists(kAssets + "/" + path + ".wav");
        // Numbering may start at 0 or 1: "Sound/x_combo" passes if x_combo0.wav or x_combo1.wav
        // exists.
        const bool prefix = engine::FileSystem::Exists(kAssets + "/" + path + "0.wav") ||
                            engine::FileSystem::Exists(kAssets + "/" + path + "1.wav");
        EXPECT_TRUE(file || prefix) << path << " (named in " << e.path().filename() << ") has no sound";
        ++named;
      }
    }
  }
  // Without a lower bound, a pattern that matched nothing would pass. The count is of mentions, so
  // a sound named twice counts twice.
  EXPECT_GT(named, 20) << "the search found the game's sounds";
}

}  // namespace
