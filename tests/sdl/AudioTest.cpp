// Sound through SDL2_mixer on SDL's dummy audio driver: the mixer runs, nobody hears it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/sdl/SdlAudio.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// A mono 16-bit tone of that many seconds.
void WriteWav(const std::string& file, float seconds) {
  const int rate = 22050;
  // Each mono sample takes two bytes: 2 seconds give 44100 samples and 88200 bytes.
  const uint32_t samples = static_cast<uint32_t>(rate * seconds), data = samples * 2;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes, so a 44-byte header adds 36 to the data.
  u32(36 + data);
  out.write("WAVEfmt ", 8);
  // In order: chunk size 16, PCM, one channel, sample rate, bytes per second, bytes per sample
  // frame, bits per sample. The reader relies on these agreeing with the data written below.
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  out.write("data", 4);
  u32(data);
  // A peak of 8000 stays well inside the 16-bit range; 0.05 radians a sample is about 175 Hz.
  for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.05))));
}

struct AudioTest : ::testing::Test {
  testsupport::TempDir dir;
  sdl::SdlAudio audio;
  std::shared_ptr<AudioClip> tone = std::make_shared<AudioClip>();
  AudioSource* source = nullptr;

  void SetUp() override {
    // SDL reads this variable when audio starts, so it must be set before Open.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::Reset();
    Log::Clear();
    WriteWav(dir.file("tone.wav"), 2);
    tone->file = dir.file("tone.wav");
    tone->name = "tone";
    tone->length = 2;
    ASSERT_TRUE(audio.Open());
    SetAudioBackend(&audio);
    source = GameObject::Create("Music")->AddComponent<AudioSource>();
  }
  void TearDown() override {
    // The order matters: the sources go while the backend is still attached, then the global
    // pointer is cleared, and only then is the device closed. The backend is a member of this
    // fixture, so that pointer must not outlive it.
    Engine::Reset();
    SetAudioBackend(nullptr);
    audio.Close();
  }
};

TEST_F(AudioTest, SourceClipPlaysFollowsVolumeAndStops) {
  source->SetClip(tone);
  source->loop = true;
  source->SetVolume(0.5f);
  source->Play();
  EXPECT_TRUE(audio.IsPlaying(*source));
  // SDL_mixer keeps volume in 128 whole steps, so the value read back can be off by a fraction of
  // a step.
  EXPECT_NEAR(audio.VolumeOf(*source), 0.5f, 0.01f);
  source->SetMute(true);
  EXPECT_NEAR(audio.VolumeOf(*source), 0.0f, 0.01f);
  source->SetMute(false);
  source->Pause();
  EXPECT_TRUE(audio.IsPlaying(*source));  // paused still holds its channel
  source->UnPause();
  source->Stop();
  EXPECT_FALSE(audio.IsPlaying(*source));
}

TEST_F(AudioTest, OneShotsRingOnTheirOwnAndGoWithTheirSource) {
  source->SetVolume(0.8f);
  source->PlayOneShot(tone, 0.5f);
  // The same clip again takes a second channel and does not restart the first.
  source->PlayOneShot(tone, 0.5f);
  EXPECT_FALSE(audio.IsPlaying(*source));  // one-shots are not the source's own clip
  EXPECT_EQ(audio.ChannelsOf(source), 2);
  source->Stop();
  EXPECT_EQ(audio.ChannelsOf(source), 2);  // Stop leaves ringing one-shots alone
  DestroyImmediate(source->gameObject);
  EXPECT_EQ(audio.ChannelsOf(source), 0);
}

TEST_F(AudioTest, MissingSoundIsLoggedOnceAndIsSilence) {
  auto ghost = std::make_shared<AudioClip>();
  ghost->file = dir.file("none.wav");
  ghost->length = 1;
  source->SetClip(ghost);
  // Three attempts, two by Play and one as a one-shot, share a single log line.
  source->Play();
  source->Play();
  source->PlayOneShot(ghost);
  EXPECT_FALSE(audio.IsPlaying(*source));
  int lines = 0;
  for (const LogLine& l : Log::Lines())
    if (l.text == "Missing sound: " + dir.file("none.wav")) ++lines;
  EXPECT_EQ(lines, 1);
}

}  // namespace
