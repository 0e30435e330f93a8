// The effects and skeletal animations under assets/ are our generator's, byte for byte; every
// effect and skeletal template the code names is there, and each one builds and plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "core/ParticleManager.h"
#include "core/ResMgr.h"
#include "core/SpineManager.h"
#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "tools/effects/EffectGen.h"

namespace {

// The list that effectgen::MakeAll returns drives these tests: it is compared with the files on
// disk, then its effects and skeletons are spawned one after another. A further test goes the
// other way and searches the source text for quoted template paths. File names are relative to the
// assets folder, and a template's path is its file name without the ending. The spawning tests use
// the EffectsPlay fixture, which starts them with a reset engine and an empty log, so an error
// found in the log comes from the test itself.
const std::string kAssets = MATCH3_ASSETS;
const std::string kSource = std::string(MATCH3_TEST_DATA) + "/..";

bool HasTemplate(const std::string& path) { return engine::Resources::Exists(typeid(engine::Template), path); }

TEST(EffectAssets, TheGeneratorReproducesEveryCommittedFile) {
  // Collects the names the generator makes, so that the walk over the folders below can find files
  // on disk that it does not make.
  std::set<std::string> made;
  for (const effectgen::AssetFile& f : effectgen::MakeAll()) {
    made.insert(f.file);
    auto committed = engine::FileSystem::ReadFile(kAssets + "/" + f.file);
    ASSERT_TRUE(committed) << f.file << " is not committed (cmake --build --preset release --target effects)";
    // Comparing inside EXPECT_TRUE keeps a failure short: EXPECT_EQ would print both files in
    // full.
    EXPECT_TRUE(*committed == f.text) << f.file << " differs from what the generator makes";
  }
  for (const char* folder : {"Effects", "FX"}) {
    for (auto& e : std::filesystem::recursive_directory_iterator(kAssets + "/" + folder)) {
      if (e.is_regular_file()) {
        EXPECT_TRUE(made.count(std::filesystem::relative(e.path(), kAssets).string())) << e.path() << " is made by nothing";
      }
    }
  }
}

// A literal that ends in a letter or "_f" may be a prefix: the code appends a number.
TEST(EffectAssets, EveryEffectAndSkeletonTheCodeNamesExists) {
  // Group 1 is the path without its quotes. The pattern has to reach the closing quote, so a
  // literal with a dot or a space in it is passed over.
  const std::regex literal("\"((Effects|FX)/[A-Za-z0-9_/]+|Prefabs/SpineAnim/[A-Za-z0-9_]+)\"");
  int named = 0;
  for (const char* folder : {"core", "platform", "level", "pieces", "board", "ui"}) {
    for (auto& e : std::filesystem::recursive_directory_iterator(kSource + "/" + folder)) {
      auto ext = e.path().extension();
      if (ext != ".cpp" && ext != ".h" && ext != ".inc") continue;
      const std::string text = engine::FileSystem::ReadFile(e.path().string()).value_or("");
      for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m) {
        const std::string path = (*m)[1];
        if (path.back() == '/') continue;  // a folder prefix
        bool found = HasTemplate(path);
        // The exact name is tried first, then the name with 0 to 6 appended: a literal
        // "Effects/a_" passes if there is a template "Effects/a_0" or, at the latest,
        // "Effects/a_6".
        for (int n = 0; n <= 6 && !found; ++n) found = HasTemplate(path + std::to_string(n));
        EXPECT_TRUE(found) << path << " (named in " << e.path().filename() << ") has no template";
        ++named;
      }
    }
  }
  // Without a lower bound the test would pass on an empty search, for instance after a change to
  // the folder list or the pattern.
  EXPECT_GT(named, 20) << "the search found the game's effects";
}

struct EffectsPlay : ::testing::Test {
  void SetUp() override {
    engine::Engine::Reset();
    // Cleared after the reset, so that nothing the reset may log counts against the test.
    engine::Log::Clear();
  }
  void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(EffectsPlay, EveryEffectSpawnsFromThePoolAndPlays) {
  int effects = 0;
  for (const effectgen::AssetFile& f : effectgen::MakeAll()) {
    if (f.file.rfind("Effects/", 0) != 0 && f.file.rfind("FX/", 0) != 0) continue;
    // Cuts off the five characters of the file ending, since templates are asked for without it.
    const std::string path = f.file.substr(0, f.file.size() - 5);
    engine::GameObject* go = game::ParticleManager::Instance()->SpawnParticle(path, {0, 0, 0}, nullptr, -2);
    ASSERT_TRUE(go) << path;
    auto systems = go->GetComponentsInChildren<engine::ParticleSystem>(true);
    ASSERT_FALSE(systems.empty()) << path;
    for (auto* ps : systems) EXPECT_TRUE(ps->isPlaying()) << path;
    ++effects;
  }
  // One short step of time lets the spawned effects update before the log is read, so errors from
  // running them are caught as well as errors from building them.
  engine::Engine::Advance(0.1f);
  for (auto& l : engine::Log::Lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
  EXPECT_GT(effects, 40);
}

TEST_F(EffectsPlay, EverySkeletonShowsItsSkinAndPlaysItsAnimations) {
  for (const effectgen::AssetFile& f : effectgen::MakeAll()) {
    if (f.file.rfind("Prefabs/SpineAnim/", 0) != 0) continue;
    const std::string path = f.file.substr(0, f.file.size() - 5);
    engine::GameObject* go = game::SpineManager::Instance()->GetSpine(path, "default", "");
    ASSERT_TRUE(go) << path;
    auto* sa = go->GetComponent<engine::SkeletonAnimation>();
    // Stops the test here if either is missing, because the lines below go through both pointers.
    ASSERT_TRUE(sa && sa->skeletonData()) << path;
    EXPECT_TRUE(sa->skeletonData()->FindSkin("default")) << path;
    for (auto& [name, anim] : sa->skeletonData()->animations) {
      EXPECT_GT(anim.duration, 0) << path << " " << name;
      EXPECT_TRUE(sa->SetAnimation(0, name, false)) << path << " " << name;
    }
  }
  for (auto& l : engine::Log::Lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
}

}  // namespace
