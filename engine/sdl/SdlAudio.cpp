#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine::sdl {
namespace {
constexpr int kMusicChannel = 0;
constexpr int kChannels = 16;
int Volume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open() {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("No audio device, sound is off: ") + SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Info(std::string("No audio device, sound is off: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_QuerySpec(&frequency_, &format_, &channels_);
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(1);  // channel 0 is the music's
  open_ = true;
  return true;
}

void SdlAudio::Close() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

Mix_Chunk* SdlAudio::Chunk(const std::string& file) {
  auto it = chunks_.find(file);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) Log::Warning("Missing sound: " + file);
  chunks_.emplace(file, chunk);
  return chunk;
}

void SdlAudio::PlayMusic(const std::string& file, bool loop, float volume) {
  musicVolume_ = volume;
  if (!open_) return;
  Mix_Chunk* chunk = Chunk(file);
  if (!chunk) return;
  Mix_HaltChannel(kMusicChannel);
  Mix_Volume(kMusicChannel, musicMuted_ ? 0 : Volume(volume));
  Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0);
}

void SdlAudio::StopMusic() {
  if (open_) Mix_HaltChannel(kMusicChannel);
}

void SdlAudio::SetMusicVolume(float volume) {
  musicVolume_ = volume;
  if (open_) Mix_Volume(kMusicChannel, musicMuted_ ? 0 : Volume(volume));
}

bool SdlAudio::MusicPlaying() const { return open_ && Mix_Playing(kMusicChannel) != 0; }

int SdlAudio::PlayEffect(const std::string& file, float volume) {
  if (!open_ || effectsMuted_) return -1;
  Mix_Chunk* chunk = Chunk(file);
  if (!chunk) return -1;
  int ch = Mix_PlayChannel(-1, chunk, 0);
  if (ch >= 0) Mix_Volume(ch, Volume(volume));
  return ch;
}

void SdlAudio::StopEffects() {
  if (!open_) return;
  for (int ch = 1; ch < kChannels; ++ch) Mix_HaltChannel(ch);
}

void SdlAudio::SetMusicMuted(bool muted) {
  musicMuted_ = muted;
  SetMusicVolume(musicVolume_);
}

void SdlAudio::SetEffectsMuted(bool muted) {
  effectsMuted_ = muted;
  if (muted) StopEffects();
}

float SdlAudio::ClipLength(const std::string& file) {
  if (!open_) return 0;
  Mix_Chunk* chunk = Chunk(file);
  if (!chunk) return 0;
  int bytesPerSample = (SDL_AUDIO_BITSIZE(format_) / 8) * channels_;
  if (bytesPerSample <= 0 || frequency_ <= 0) return 0;
  return static_cast<float>(chunk->alen) / static_cast<float>(bytesPerSample) / static_cast<float>(frequency_);
}

}  // namespace engine::sdl
