/*
 * Plays each source's clip and its one-shots on a fixed pool of SDL_mixer channels, with channels_
 * noting beside the mixer which source a channel was started for. Open sizes that table; until it
 * succeeds the playback calls return without effect. Sound files are loaded on first use and kept
 * in chunks_ until Close. A table entry stays behind when its sound runs out, so lookups pair the
 * owner with a question to the mixer.
 */
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Log.h"

namespace engine::sdl {
namespace {
constexpr int kChannels = 32;
// Scales 0..1 to the mixer's 0..128 after clamping, so 0.5 gives 64 and 1.7 gives 128.
int Volume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// The sound libraries below SDL print their own complaints straight to standard error on a
// machine without a sound device; unless the log is verbose they are held back while the
// device opens (SDL's own error still reaches our log).
class QuietStderr {
 public:
  QuietStderr() {
    if (Log::EchoLevel() == LogLevel::Info) return;
    // Text buffered before the switch must still reach the real standard error.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ < 0 || null < 0 || dup2(null, STDERR_FILENO) < 0) {
      if (saved_ >= 0) close(saved_);
      // -1 tells the destructor that there is nothing to restore.
      saved_ = -1;
    }
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};
}  // namespace

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open() {
  // A repeated call must not raise SDL's subsystem count again, since Close lowers it just once.
  if (open_) return true;
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("No audio device, sound is off: ") + SDL_GetError());
    return false;
  }
  // 1024 sample frames at 44100 Hz add about 23 ms of buffering.
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Info(std::string("No audio device, sound is off: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  channels_.assign(kChannels, Channel{});
  open_ = true;
  return true;
}

void SdlAudio::Close() {
  if (!open_) return;
  // Channels stop before the chunks they read from are freed.
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  chunks_.clear();
  channels_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

Mix_Chunk* SdlAudio::Chunk(const AudioClip& clip) {
  if (clip.file.empty()) return nullptr;  // a clip made in memory has nothing to hear
  auto it = chunks_.find(clip.file);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(clip.file.c_str());
  if (!chunk) Log::Warning("Missing sound: " + clip.file);
  // A failed load is stored as null too, so the file is not tried again until Close empties the
  // cache.
  chunks_.emplace(clip.file, chunk);
  return chunk;
}

// A paused channel counts as sounding; Resume depends on that to find it.
bool SdlAudio::Sounding(int ch) const { return Mix_Playing(ch) != 0 || Mix_Paused(ch) != 0; }

int SdlAudio::OwnChannel(const AudioSource& source) const {
  for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch)
    if (channels_[ch].owner == &source && channels_[ch].own && Sounding(ch)) return ch;
  return -1;
}

void SdlAudio::Play(const AudioSource& source, const AudioClip& clip, float volume, bool loop) {
  if (!open_) return;
  // Keeps a source to one channel of its own. It runs before the clip is looked up, so a missing
  // file still silences the old clip.
  Stop(source);
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return;
  int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0 || ch >= static_cast<int>(channels_.size())) return;  // every channel busy: skipped
  Mix_Volume(ch, Volume(volume));
  channels_[ch] = {&source, true, 1};
}

void SdlAudio::Stop(const AudioSource& source) {
  if (!open_) return;
  if (int ch = OwnChannel(source); ch >= 0) {
    Mix_HaltChannel(ch);
    channels_[ch] = {};
  }
}

void SdlAudio::Pause(const AudioSource& source) {
  if (!open_) return;
  if (int ch = OwnChannel(source); ch >= 0) Mix_Pause(ch);
}

void SdlAudio::Resume(const AudioSource& source) {
  if (!open_) return;
  if (int ch = OwnChannel(source); ch >= 0) Mix_Resume(ch);
}

void SdlAudio::SetVolume(const AudioSource& source, float volume) {
  if (!open_) return;
  for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch)
    if (channels_[ch].owner == &source && Sounding(ch)) Mix_Volume(ch, Volume(volume * channels_[ch].scale));
}

void SdlAudio::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) {
  if (!open_) return;
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return;
  int ch = Mix_PlayChannel(-1, chunk, 0);
  if (ch < 0 || ch >= static_cast<int>(channels_.size())) return;
  Mix_Volume(ch, Volume(volume));
  // The one-shot keeps its share of the source's volume when that changes later.
  float sourceVolume = source.mute() ? 0.0f : source.volume();
  // A one-shot at 0.25 from a source at 0.5 stores 0.5; SetVolume(0.8) then gives it 0.4. At
  // source volume zero no ratio exists, so 1 is used.
  channels_[ch] = {&source, false, sourceVolume > 0 ? volume / sourceVolume : 1.0f};
}

void SdlAudio::Release(const AudioSource& source) {
  if (!open_) return;
  for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch)
    if (channels_[ch].owner == &source) {
      if (Sounding(ch)) Mix_HaltChannel(ch);
      // Cleared even when silent, so a later source at the same address does not inherit the
      // entry.
      channels_[ch] = {};
    }
}

bool SdlAudio::IsPlaying(const AudioSource& source) const { return open_ && OwnChannel(source) >= 0; }

int SdlAudio::ChannelsOf(const AudioSource* source) const {
  int n = 0;
  for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch)
    if (channels_[ch].owner == source && Sounding(ch)) ++n;
  return n;
}

float SdlAudio::VolumeOf(const AudioSource& source) const {
  int ch = open_ ? OwnChannel(source) : -1;
  // Passing -1 reads the volume without changing it. The answer comes in steps of 1/128: 0.3 is
  // stored as 38 and reads back as about 0.297.
  return ch < 0 ? -1.0f : static_cast<float>(Mix_Volume(ch, -1)) / MIX_MAX_VOLUME;
}

}  // namespace engine::sdl
