#pragma once
// Sound: audio clips (WAV files, their length read from the header), audio sources on
// objects, and the backend that makes the noise. The headless backend plays nothing and
// keeps a log of what would have been heard, for tests and the runner.
//
// Rules the game relies on:
//  - isPlaying answers for the source's own clip only: a one-shot never sets it, never
//    changes the clip, and keeps ringing when the clip is stopped.
//  - A clip that does not loop stops playing once its length has passed, in real time
//    (game time scaling does not stretch sound).
//  - Setting a different clip stops the source.
//  - A source on an inactive object (or disabled) does not play; turning it off stops it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"

namespace engine {

class AudioClip : public Asset {
 public:
  std::string file;  // full path of the sound file; empty for clips made in memory
  float length = 0;  // seconds
  int frequency = 0;
  int channels = 0;
  int64_t samples = 0;

  // A clip of a given length with no file (tests).
  static std::shared_ptr<AudioClip> Make(const std::string& name, float length);

  struct WavInfo {
    int format = 0, channels = 0, sampleRate = 0, bitsPerSample = 0, blockAlign = 0, byteRate = 0;
    int64_t dataBytes = 0;
    float length = 0;
  };
  // Reads the header of a RIFF WAVE file; empty (with the reason) when it is not one.
  static std::optional<WavInfo> ReadWav(std::string_view bytes, std::string& error);
};

class AudioSource;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // The source's own clip, from its start; `volume` already counts the mute.
  virtual void Play(const AudioSource& source, const AudioClip& clip, float volume, bool loop) = 0;
  virtual void Stop(const AudioSource& source) = 0;
  virtual void Pause(const AudioSource& source) = 0;
  virtual void Resume(const AudioSource& source) = 0;
  // The source's volume changed (or its mute): its clip and its ringing one-shots follow.
  virtual void SetVolume(const AudioSource& source, float volume) = 0;
  virtual void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) = 0;
  // The source is disabled or gone: everything it plays stops.
  virtual void Release(const AudioSource& source) = 0;
};

// The log the headless backend keeps.
struct AudioEvent {
  enum class Kind { Play, OneShot, Stop, Pause, Resume };
  Kind kind;
  std::string source;  // the source's object name ("BGMAudioSource")
  std::string clip;    // clip name; empty for stop, pause and resume
  float volume = 0;
  bool loop = false;
  double realTime = 0;  // Time::realtimeSinceStartup when it happened
  // "Play BGMAudioSource music_menu 1 loop @0.5", "OneShot EffectSoundAudioSource sound_create 0.5 @1".
  std::string ToString() const;
};

class HeadlessAudioBackend : public AudioBackend {
 public:
  void Play(const AudioSource& source, const AudioClip& clip, float volume, bool loop) override;
  void Stop(const AudioSource& source) override;
  void Pause(const AudioSource& source) override;
  void Resume(const AudioSource& source) override;
  void SetVolume(const AudioSource&, float) override {}
  void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
  void Release(const AudioSource&) override {}

  const std::vector<AudioEvent>& events() const { return events_; }
  // Only the sounds started (Play and OneShot).
  std::vector<AudioEvent> Plays() const;
  void Clear() { events_.clear(); }

 private:
  void Add(AudioEvent e);
  std::vector<AudioEvent> events_;
};

// The headless backend is the default; the window sets its own.
void SetAudioBackend(AudioBackend* backend);
AudioBackend* GetAudioBackend();
HeadlessAudioBackend& HeadlessAudio();

class AudioSource : public Component {
 public:
  bool loop = false;  // read when the clip starts
  bool playOnAwake = false;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<AudioClip> clip);
  float volume() const { return volume_; }
  void SetVolume(float v);  // kept within 0..1
  bool mute() const { return mute_; }
  void SetMute(bool m);

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  // Seconds into the clip (within the loop); 0 when stopped.
  float time() const;
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);

  // Properties: "clip" (path), "loop", "volume", "mute", "playOnAwake".
  void Deserialize(const Json& j) override;
  void OnEnable() override;
  void OnDisable() override;
  ~AudioSource() override;

 private:
  double Elapsed() const;
  float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }
  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1;
  bool mute_ = false;
  bool playing_ = false;
  bool paused_ = false;
  bool looping_ = false;  // loop as it was when the clip started
  double startedAt_ = 0;  // real time, moved on by pauses
  double pausedAt_ = 0;
};

}  // namespace engine
