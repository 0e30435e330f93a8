/*
 * Checks how long a sound is judged to be from its WAV bytes, and how an audio source plays,
 * pauses, loops and stops as frames pass. The WAV test assembles files in memory from small byte
 * helpers, some of them damaged, and then loads one real file through the resource store. The
 * source tests use clips of a given length and read back what the headless audio output recorded,
 * so no sound device is involved.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

using namespace engine;

namespace {
// Writes the lowest byte first, as WAV files store numbers: 4000 is 0x0FA0 and becomes A0 0F 00
// 00. The character list keeps zero bytes, which a C string would end at.
std::string Le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string Le16(uint16_t v) { return {char(v), char(v >> 8)}; }
std::string Fmt(uint16_t channels, uint32_t rate, uint16_t bits) {
  // Bytes for one sample of all channels: 2 channels of 16 bits give 4, so 44100 Hz stereo needs
  // 176400 bytes a second.
  uint16_t block = static_cast<uint16_t>(channels * bits / 8);
  return "fmt " + Le32(16) + Le16(1) + Le16(channels) + Le32(rate) + Le32(rate * block) + Le16(block) + Le16(bits);
}
// The size field counts the "WAVE" mark and the chunks, but not "RIFF" or itself.
std::string Riff(const std::string& chunks) { return "RIFF" + Le32(static_cast<uint32_t>(chunks.size() + 4)) + "WAVE" + chunks; }

struct AudioTest : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    Log::Clear();
    // The recorded plays are shared between tests and would otherwise upset the count and indexes
    // below.
    HeadlessAudio().Clear();
  }
  void TearDown() override { Engine::Reset(); }
};
}  // namespace

TEST(WavTest, LengthComesFromTheHeaderAndBadFilesSayWhy) {
  const std::string data4000 = "data" + Le32(4000) + std::string(4000, '\0');
  // Lengths are data bytes over bytes per second: 4000 / (8000 * 2) = 0.25 s. The odd chunk is
  // followed by a pad byte that its size of 3 leaves out. The huge size must end the search: added
  // to offset 20 in 32 bits, it would wrap round to 4.
  struct Case {
    const char* name;
    std::string bytes;
    float length;  // < 0: refused
    const char* reason;
  } cases[] = {
      {"stereo 16-bit 44.1 kHz", Riff(Fmt(2, 44100, 16) + "data" + Le32(44100 * 4) + std::string(44100 * 4, '\0')), 1.0f, ""},
      {"odd chunk before the format", Riff("LIST" + Le32(3) + "abc" + std::string(1, '\0') + Fmt(1, 8000, 16) + data4000), 0.25f, ""},
      {"data before the format", Riff(data4000 + Fmt(1, 8000, 16)), 0.25f, ""},
      {"cut-off data keeps what is there", Riff(Fmt(1, 8000, 16) + "data" + Le32(16000) + std::string(4000, '\0')), 0.25f, ""},
      {"not RIFF", "RIFX" + std::string(40, '\0'), -1, "no RIFF WAVE header"},
      {"no format chunk", Riff(data4000), -1, "no format chunk"},
      {"no data chunk", Riff(Fmt(1, 8000, 16)), -1, "no data chunk"},
      {"short format chunk", Riff("fmt " + Le32(4) + "abcd"), -1, "format chunk is too short"},
      {"no channels", Riff(Fmt(0, 8000, 16) + data4000), -1, "no channels"},
      {"huge chunk size", Riff("LIST" + Le32(0xFFFFFFF0u) + Fmt(1, 8000, 16)), -1, "no format chunk"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto info = AudioClip::ReadWav(c.bytes, error);
    if (c.length < 0) {
      EXPECT_FALSE(info);
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    } else {
      ASSERT_TRUE(info) << error;
      EXPECT_NEAR(info->length, c.length, 1e-6);
    }
  }
  // Through the resource store, from a file.
  const std::string assets = Application::assetPath();
  Application::SetAssetPath(std::string(MATCH3_TEST_DATA) + "/engine/data");
  auto clip = Resources::Load<AudioClip>("Sound/click");
  // Put back before the assertion below, which leaves the test at once when it fails.
  Application::SetAssetPath(assets);
  Resources::UnloadUnusedAssets();
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "click");
  EXPECT_NEAR(clip->length, 0.25f, 1e-6);
  EXPECT_EQ(clip->frequency, 8000);
}

TEST_F(AudioTest, OneShotLeavesTheClipAndIsPlayingAloneAndTheClipEndsAfterItsLength) {
  auto* src = GameObject::Create("BGMAudioSource")->AddComponent<AudioSource>();
  auto music = AudioClip::Make("music_succ", 0.5f);
  auto effect = AudioClip::Make("sound_create", 2.0f);

  // A one-shot on an idle source rings without making it play.
  src->PlayOneShot(effect, 0.5f);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->clip(), nullptr);

  src->SetClip(music);
  src->SetVolume(0.8f);
  Engine::Step();
  src->Play();
  src->PlayOneShot(effect, 0.5f);
  EXPECT_EQ(src->clip(), music);
  EXPECT_TRUE(src->isPlaying());
  Engine::Advance(0.25f);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.25f, 1e-4);
  // The clip's 0.5 s end is measured in real time: slowed game time does not stretch it.
  Time::timeScale = 0.5f;
  // 15 frames have passed, and 14 more make 29 of the 30 in 0.5 s. In game time the halved scale
  // would leave the clip at only 0.375 s after the 30th.
  Engine::RunFrames(14);
  EXPECT_TRUE(src->isPlaying());
  Engine::Step();
  // The 2 s one-shot started with the clip is not over yet, but it does not count as playing.
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->clip(), music);
  Time::timeScale = 1;

  auto plays = HeadlessAudio().Plays();
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays[0].ToString(), "OneShot BGMAudioSource sound_create 0.5 @0");
  EXPECT_EQ(plays[1].kind, AudioEvent::Kind::Play);
  EXPECT_EQ(plays[1].clip, "music_succ");
  EXPECT_FLOAT_EQ(plays[1].volume, 0.8f);
  EXPECT_NEAR(plays[1].realTime, 1 / 60.0, 1e-6);
  EXPECT_FLOAT_EQ(plays[2].volume, 0.4f);  // the source's volume times the scale
}

TEST_F(AudioTest, LoopPauseMuteClipChangeAndInactiveSources) {
  GameObject* go = GameObject::Create("Music");
  auto* src = go->AddComponent<AudioSource>();
  src->SetClip(AudioClip::Make("music_menu", 0.5f));
  src->loop = true;
  src->Play();
  Engine::Advance(1.2f);
  EXPECT_TRUE(src->isPlaying());
  // Two full rounds of 0.5 s are taken off the 1.2 s.
  EXPECT_NEAR(src->time(), 0.2f, 1e-3);

  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  Engine::Advance(1.0f);
  src->UnPause();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.2f, 1e-3);

  src->SetMute(true);
  src->PlayOneShot(AudioClip::Make("x", 1), 1);
  // A muted one-shot is still recorded, at volume 0.
  EXPECT_EQ(HeadlessAudio().Plays().back().volume, 0.0f);
  EXPECT_TRUE(src->isPlaying());  // muted still plays

  src->SetClip(AudioClip::Make("music_gaming", 3));
  EXPECT_FALSE(src->isPlaying());

  go->SetActive(false);
  src->Play();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(Log::Contains("AudioSource on Music is not active and cannot play"));
}
