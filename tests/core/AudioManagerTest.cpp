// The audio manager through the recording audio device: throttled effect sounds with their
// intervals, lengths and priorities, the music cross-fade and jingles, the switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "core/ResMgr.h"
#include "core/SaveManager.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "support/TempDir.h"

using namespace game;
using engine::Engine;

namespace {

// Gives each test a fresh engine, log, preferences and save data, with in-memory clips in place of
// sound files. SetUp leaves the manager uncreated: a test calls Start() itself, so it can first
// change a setting or a clip that the manager reads as it starts. Until then audio is null.
struct AudioTest : ::testing::Test {
  AudioManager* audio = nullptr;

  void SetUp() override {
    Engine::Reset();
    engine::Log::Clear();
    engine::PlayerPrefs::DeleteAll();
    SaveManager::Reset();
    // Clips of known lengths; "Sound/sound_tool_bomb_line" rings 1 s.
    Clip("Sound/sound_tool_bomb_line", 1.0f);
    for (const char* p : {"Sound/sound_tool_bomb1", "Sound/sound_tool_line", "Sound/sound_clear_stone", "Sound/sound_create",
                          "Sound/sound_no_swap", "Sound/sound_magic_same", "Sound/sound_magic_hammer",
                          "Sound/sound_collect", "Sound/word_amazing"})
      Clip(p, 0.3f);
    // Levels 0 and 7 get clips too, so their silence in the combo test comes from the manager and
    // not from a missing resource.
    for (int i = 0; i <= 7; ++i) Clip("Sound/sound_combo" + std::to_string(i), 0.4f);
    // At 20 s a track outlasts the longest music test, about 7 s of game time, so a clip running
    // out never decides an isPlaying check.
    for (const char* p : {AudioManager::kMusicMenu, AudioManager::kMusicGame}) Clip(p, 20);
    for (const char* p : {AudioManager::kMusicSuccess, AudioManager::kMusicFail}) Clip(p, 3);
  }
  void TearDown() override {
    Engine::Reset();
    // Overrides outlive an engine reset unless dropped here, and would otherwise stand in for real
    // clips in later tests.
    engine::Resources::ClearOverrides();
    SaveManager::Reset();
  }
  static void Clip(const std::string& path, float length) {
    // The clip is named by the last part of its path, "Sound/sound_create" giving "sound_create",
    // and that is the name Heard() returns. Without a slash, npos + 1 wraps to 0 and the whole
    // path is kept.
    auto slash = path.find_last_of('/');
    engine::Resources::Override(typeid(engine::AudioClip), path, engine::AudioClip::Make(path.substr(slash + 1), length));
  }
  // The manager as start-up makes it: the loader first, then its first frame registers.
  void Start() {
    ResMgr::GetInstance();
    audio = AudioMgr::GetInstance();
    Engine::Step();
    // Drops what start-up itself recorded, so a test sees only the plays it causes.
    engine::HeadlessAudio().Clear();
  }
  // Effect sounds heard, by clip name.
  static std::vector<std::string> Heard() {
    std::vector<std::string> out;
    // The source name keeps music and jingles out of the list; tests that care about those read
    // Plays() directly.
    for (auto& e : engine::HeadlessAudio().Plays())
      if (e.source == "EffectSoundAudioSource") out.push_back(e.clip);
    return out;
  }
  static void Wait(float seconds) { Engine::Advance(seconds); }
};

TEST_F(AudioTest, APathPlaysAgainOnlyAfterItsInterval) {
  Start();
  struct Case {
    float apart;
    size_t plays;
  };
  for (Case c : {Case{0.05f, 1}, Case{0.1f, 2}}) {
    engine::HeadlessAudio().Clear();
    // Lets the interval left over from the previous case run out, so the first play of each case
    // is heard.
    Wait(1);
    audio->PlaySoundNoSwap();
    Wait(c.apart);
    audio->PlaySoundNoSwap();
    EXPECT_EQ(Heard().size(), c.plays) << c.apart << " s apart";
  }
}

// Both calls fall in the same frame, so the throttle refuses the second, yet its log line is still
// written. Counting log lines therefore counts requests, not sounds.
TEST_F(AudioTest, EverySoundAskedIsLoggedWhateverTheThrottleDoes) {
  Start();
  audio->PlaySound("Sound/sound_no_swap");
  audio->PlaySound("Sound/sound_no_swap");
  int asked = 0;
  for (auto& l : engine::Log::Lines()) asked += l.text == "PlaySound: Sound/sound_no_swap";
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Heard().size(), 1u);
}

// The bomb line starts at 0 s and rings until 1 s. Both sounds asked for at 0.3 s are dropped, not
// queued; the line tool asked for again at 1.1 s is heard.
TEST_F(AudioTest, APrioritySoundSilencesOthersWhileItRings) {
  Start();
  Wait(1);
  audio->PlaySound("Sound/sound_tool_bomb_line");
  Wait(0.3f);
  audio->PlaySound("Sound/sound_tool_line");  // its own interval has passed, the bomb line rings
  audio->PlaySound("Sound/sound_clear_stone");
  Wait(0.8f);
  audio->PlaySound("Sound/sound_tool_line");
  EXPECT_EQ(Heard(), (std::vector<std::string>{"sound_tool_bomb_line", "sound_tool_line"}));
}

TEST_F(AudioTest, ComboSoundsWaitForTheToolSoundsAndOnlyLevelsOneToSixPlay) {
  Start();
  Wait(1);
  audio->PlaySoundCombo(7);
  audio->PlaySoundCombo(0);
  EXPECT_TRUE(Heard().empty());
  audio->PlaySoundToolBomb();  // rings 0.5 s, as registered
  // The bomb's clip lasts 0.3 s but its registered length is 0.5 s. The combo asked for at 0.2 s
  // is refused, and the one at 0.6 s plays.
  Wait(0.2f);
  audio->PlaySoundCombo(6);
  Wait(0.4f);
  audio->PlaySoundCombo(6);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"sound_tool_bomb1", "sound_combo6"}));
}

TEST_F(AudioTest, TheFirstPlayOfAnUnregisteredPathAlwaysSounds) {
  Start();
  // No wait separates this from Start(), so the first play needs no time to have passed since
  // start-up.
  audio->PlaySoundAmazing();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"word_amazing"}));
}

// SetUp does supply a clip for sound_collect, so hearing sound_tool_line is the manager's choice
// of path and not a fallback.
TEST_F(AudioTest, CollectSoundsLikeTheLineToolAsRegistered) {
  Start();
  Wait(1);
  audio->PlaySoundCollect();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"sound_tool_line"}));
}

TEST_F(AudioTest, AMissingClipPlaysNothingAndTheOthersStillRegister) {
  // Must come before Start(), because clips are registered in the manager's first frame. The null
  // replaces the clip SetUp made, and the hammer check below shows that one missing clip does not
  // stop the rest.
  engine::Resources::Override(typeid(engine::AudioClip), "Sound/sound_create", nullptr);
  Start();
  EXPECT_FALSE(audio->dictAudioRuntimeDatas.count("Sound/sound_create"));
  EXPECT_TRUE(audio->dictAudioRuntimeDatas.count("Sound/sound_magic_hammer"));
  audio->PlaySoundCreate();
  EXPECT_TRUE(Heard().empty());
  EXPECT_TRUE(engine::Log::Contains("Resource missing: Sound/sound_create"));
}

TEST_F(AudioTest, ADamagedSoundFileIsRefusedWithItsPathAndTheGameGoesOn) {
  testsupport::TempDir dir;
  engine::FileSystem::CreateDirectories(dir.str() + "/Sound");
  engine::FileSystem::WriteFileAtomic(dir.str() + "/Sound/sound_cracked.wav", "RIFF\x10\0\0\0WAVEjunkjunk");
  // TearDown does not restore the asset path, so the test keeps the old one and puts it back
  // itself once the damaged file has been asked for.
  const std::string assets = engine::Application::assetPath();
  engine::Application::SetAssetPath(dir.str());
  Start();
  audio->PlaySound("Sound/sound_cracked");
  audio->PlaySound("Sound/sound_cracked");
  engine::Application::SetAssetPath(assets);
  EXPECT_TRUE(Heard().empty());
  EXPECT_TRUE(engine::Log::Contains("Sound/sound_cracked is not a readable WAV file"));
  int missing = 0;
  for (auto& l : engine::Log::Lines()) missing += l.text == "Resource missing: Sound/sound_cracked";
  EXPECT_EQ(missing, 1) << "refused once, then remembered";
  audio->PlaySoundNoSwap();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"sound_no_swap"}));
}

// Calls come at 0, 0.2 and 0.6 s, and the first and third are heard. The third is only 0.4 s after
// the refused one, so a refusal does not start the half second again.
TEST_F(AudioTest, TheDestroySoundLockPlaysAPathOncePerHalfSecond) {
  Start();
  Wait(1);
  audio->PlayDestroyStone();
  Wait(0.2f);
  audio->PlayDestroyStone();
  Wait(0.4f);
  audio->PlayDestroyStone();
  EXPECT_EQ(Heard().size(), 2u);
}

TEST_F(AudioTest, SwitchesSilenceTheChannelsAndTheSettingsAreReadAtStart) {
  SaveMgr::AudioSettingData().isSoundOn = false;
  SaveMgr::AudioSettingData().isBGMOn = false;
  Start();
  EXPECT_TRUE(audio->SoundOff());
  EXPECT_TRUE(audio->BgmOff());
  audio->PlaySoundNoSwap();
  audio->PlayBGMSuccess();
  // Plays() covers every source, so this also proves that the success jingle stayed silent, which
  // Heard() would not show.
  EXPECT_TRUE(engine::HeadlessAudio().Plays().empty());
  audio->SoundTurnOn();
  audio->PlaySoundNoSwap();
  EXPECT_EQ(Heard().size(), 1u);
}

// ---- music

struct MusicTest : AudioTest {
  // Valid only after Start(), since it goes through audio.
  engine::AudioSource* Channel() { return audio->audioSourceBGM.get(); }
  std::string Track() { return Channel()->clip() ? Channel()->clip()->name : ""; }
};

// The second track needs about 2 s of fading out and 2 s of fading in, so the 5 s wait covers the
// whole change, while 0.3 s is still within the fade-out.
TEST_F(MusicTest, TheFirstTrackStartsAndACrossFadeSwapsTracksThroughSilence) {
  Start();
  audio->PlayBGMMenu();
  Wait(0.2f);
  EXPECT_EQ(Track(), "music_menu");
  EXPECT_TRUE(Channel()->isPlaying());
  audio->PlayBGMGame();
  Wait(0.3f);
  EXPECT_EQ(Track(), "music_menu") << "the old track fades out first";
  EXPECT_LT(Channel()->volume(), 1.0f);
  Wait(5);  // each 0.02 s step moves the volume by one frame's time: about 2 s each way
  EXPECT_EQ(Track(), "music_gaming");
  EXPECT_GE(Channel()->volume(), 0.98f);
}

TEST_F(MusicTest, TheSameTrackAgainChangesNothing) {
  Start();
  audio->PlayBGMGame();
  Wait(1.5f);
  // Forgets the events of the first start, so the empty record below speaks for the repeated call
  // alone.
  engine::HeadlessAudio().Clear();
  audio->PlayBGMGame();
  Wait(1);
  EXPECT_TRUE(engine::HeadlessAudio().events().empty());
}

TEST_F(MusicTest, TheNewerCrossFadeWins) {
  Start();
  audio->PlayBGMGame();
  Wait(1.5f);
  audio->PlayBGMMenu();
  Wait(0.3f);
  // At 0.3 s the fade towards the menu track is still lowering the game track. This call must
  // cancel it; if both ran on, the older one could still swap in the menu track or keep lowering
  // the volume.
  audio->PlayBGMGame();  // back before the menu track came in
  Wait(5);
  EXPECT_EQ(Track(), "music_gaming");
  EXPECT_TRUE(Channel()->isPlaying());
  EXPECT_GE(Channel()->volume(), 0.98f) << "no fade is left pulling the volume down";
}

TEST_F(MusicTest, AJingleStopsTheTrackWhichComesBackWithTheNextCrossFade) {
  Start();
  audio->PlayBGMGame();
  Wait(1.5f);
  audio->PlayBGMFail();
  // Checked without a wait: the jingle cuts the track off at once instead of fading it.
  EXPECT_FALSE(Channel()->isPlaying());
  EXPECT_EQ(Track(), "music_gaming") << "the looping track stays set";
  auto plays = engine::HeadlessAudio().Plays();
  ASSERT_FALSE(plays.empty());
  EXPECT_EQ(plays.back().clip, "music_fail");
  // The channel still holds this same clip, but it is stopped, so the request must start it again.
  // Compare TheSameTrackAgainChangesNothing, where the track is playing and the request is
  // ignored.
  audio->PlayBGMGame();
  Wait(0.1f);
  EXPECT_TRUE(Channel()->isPlaying());
  EXPECT_EQ(Track(), "music_gaming");
}

TEST_F(MusicTest, WithMusicOffACrossFadeOnlySetsTheClip) {
  SaveMgr::AudioSettingData().isBGMOn = false;
  Start();
  audio->PlayBGMMenu();
  Wait(0.5f);
  EXPECT_EQ(Track(), "music_menu");
  EXPECT_FALSE(Channel()->isPlaying());
  // No new track is asked for: turning music on starts the clip that the silent cross-fade left on
  // the channel.
  audio->BGMTurnOn();
  EXPECT_TRUE(Channel()->isPlaying());
}

TEST_F(MusicTest, ATrackThatNeverArrivesLeavesTheChannelAsItWas) {
  Start();
  audio->PlayBGMMenu();
  Wait(0.5f);
  // Calls CrossFade by path because the menu and game tracks both have clips from SetUp, while
  // this path has none.
  audio->CrossFade("Sound/music_nowhere");
  Wait(1);
  EXPECT_EQ(Track(), "music_menu");
  EXPECT_TRUE(Channel()->isPlaying());
}

}  // namespace
