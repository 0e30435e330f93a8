#pragma once
// Sound through SDL2_mixer: one music channel (a chunk on a reserved mixer channel, so its
// volume can be set apart from the effects for cross-fades) and effect one-shots on the
// other channels. With no audio device everything is silence, never an error.
#include <string>
#include <unordered_map>

struct Mix_Chunk;

namespace engine::sdl {

class SdlAudio {
 public:
  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the device; false (and silence from then on) when there is none.
  bool Open();
  void Close();
  bool open() const { return open_; }

  // File paths are full paths; a missing file is logged once and plays nothing.
  void PlayMusic(const std::string& file, bool loop, float volume);
  void StopMusic();
  void SetMusicVolume(float volume);
  bool MusicPlaying() const;
  // Returns the mixer channel, or -1 when nothing plays.
  int PlayEffect(const std::string& file, float volume);
  void StopEffects();
  void SetMusicMuted(bool muted);
  void SetEffectsMuted(bool muted);
  // Seconds, or 0 when the file cannot be read.
  float ClipLength(const std::string& file);

 private:
  Mix_Chunk* Chunk(const std::string& file);
  bool open_ = false;
  bool musicMuted_ = false, effectsMuted_ = false;
  float musicVolume_ = 1;
  int frequency_ = 44100, channels_ = 2;
  unsigned short format_ = 0;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: missing, logged once
};

}  // namespace engine::sdl
