#pragma once
// Sound through SDL2_mixer, behind the engine's AudioBackend. Each source's own clip plays on
// a mixer channel of its own (so music can fade apart from the effects); one-shots take any
// free channel and remember their source, so its volume, mute and release reach them too.
// With no audio device nothing opens and the window keeps the headless backend: silence,
// never an error.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Audio.h"

struct Mix_Chunk;

namespace engine::sdl {

class SdlAudio : public AudioBackend {
 public:
  SdlAudio() = default;
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the device; false (and nothing plays) when there is none.
  bool Open();
  void Close();
  bool open() const { return open_; }

  void Play(const AudioSource& source, const AudioClip& clip, float volume, bool loop) override;
  void Stop(const AudioSource& source) override;
  void Pause(const AudioSource& source) override;
  void Resume(const AudioSource& source) override;
  void SetVolume(const AudioSource& source, float volume) override;
  void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
  void Release(const AudioSource& source) override;

  // For tests: the source's own clip is sounding; channels sounding for the source.
  bool IsPlaying(const AudioSource& source) const;
  int ChannelsOf(const AudioSource* source) const;  // by address: the source may be gone
  // Mixer volume of the source's own channel in 0..1, or -1 when it has none.
  float VolumeOf(const AudioSource& source) const;

 private:
  struct Channel {
    const AudioSource* owner = nullptr;
    bool own = false;   // the source's own clip, not a one-shot
    float scale = 1;    // a one-shot's volume relative to its source's
  };
  Mix_Chunk* Chunk(const AudioClip& clip);
  int OwnChannel(const AudioSource& source) const;
  bool Sounding(int ch) const;
  bool open_ = false;
  std::vector<Channel> channels_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: missing, logged once
};

}  // namespace engine::sdl
