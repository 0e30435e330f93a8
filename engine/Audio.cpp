/*
 * Reads WAV files into clips that know their length, and plays clips through a replaceable
 * backend. A source keeps its own play state and works out its position from the real-time clock,
 * so isPlaying and time need no answer from the backend, which is only told what happens. When no
 * backend is set, the calls go to a headless one that records them as events. A static object
 * registers the .wav loader and has the engine's reset clear that record.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {
namespace {
// Null means that none was set. Nothing here deletes the backend, so its owner must keep it alive
// while sources can still call it, their destructors included.
AudioBackend*& Backend() {
  static AudioBackend* b = nullptr;
  return b;
}

// Little-endian, as WAV stores its numbers: bytes 44 AC 00 00 (hex) give 44100. Going through
// unsigned char stops a byte above 0x7F from sign-extending over the higher bits. The caller makes
// sure that four bytes are there.
uint32_t U32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

struct AudioInit {
  AudioInit() {
    Engine::AddResetHandler([] { HeadlessAudio().Clear(); });
    Resources::RegisterKind(typeid(AudioClip), {".wav"},
                            [](const std::string& file, const std::string& path) -> std::shared_ptr<Asset> {
                              auto bytes = FileSystem::ReadFile(file);
                              if (!bytes) return nullptr;
                              std::string error;
                              auto info = AudioClip::ReadWav(*bytes, error);
                              if (!info) {
                                Log::Error("Audio clip " + path + " is not a readable WAV file: " + error);
                                return nullptr;
                              }
                              auto c = std::make_shared<AudioClip>();
                              c->file = file;
                              c->length = info->length;
                              c->frequency = info->sampleRate;
                              c->channels = info->channels;
                              // Counts whole frames, not single channel values: 400 data bytes in
                              // blocks of 4 are 100. A block size of 0 gives 0 instead of a
                              // division by zero.
                              c->samples = info->blockAlign > 0 ? info->dataBytes / info->blockAlign : 0;
                              return c;
                            });
  }
} g_audioInit;
}  // namespace

// ---------------------------------------------------------------- AudioClip

std::shared_ptr<AudioClip> AudioClip::Make(const std::string& name, float length) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->path = name;
  // A NaN length also becomes 0, because std::max keeps its first argument when the comparison
  // fails.
  c->length = std::max(0.0f, length);
  return c;
}

// Walks the chunks after the 12-byte header until the format and the data chunk have both been
// seen, in either order, and skips others by their stated size. The error text is set only when
// nothing is returned.
std::optional<AudioClip::WavInfo> AudioClip::ReadWav(std::string_view b, std::string& error) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
    error = "no RIFF WAVE header";
    return std::nullopt;
  }
  WavInfo w;
  bool haveFmt = false, haveData = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    std::string_view id = b.substr(at, 4);
    uint64_t size = U32(b, at + 4);
    size_t body = at + 8;
    // Cannot wrap below zero: the loop condition guarantees that the 8-byte chunk header fits.
    uint64_t available = b.size() - body;
    if (id == "fmt ") {
      if (size < 16 || available < 16) {
        error = "the format chunk is too short";
        return std::nullopt;
      }
      w.format = U16(b, body);
      w.channels = U16(b, body + 2);
      // The cap keeps a huge unsigned value from turning negative in the int.
      w.sampleRate = static_cast<int>(std::min<uint32_t>(U32(b, body + 4), 1u << 30));
      w.byteRate = static_cast<int>(std::min<uint32_t>(U32(b, body + 8), 1u << 30));
      w.blockAlign = U16(b, body + 12);
      w.bitsPerSample = U16(b, body + 14);
      haveFmt = true;
    } else if (id == "data") {
      // A cut-off file (or a streaming header's size of 0xFFFFFFFF) has what is there.
      w.dataBytes = static_cast<int64_t>(std::min(size, available));
      haveData = true;
    }
    if (haveFmt && haveData) break;
    // The pad byte is not part of the stated size: a body at 20 with size 5 puts the next header
    // at 26.
    at = body + size + (size & 1);  // chunks are padded to an even size
    // Where size_t has 32 bits a huge size can wrap the sum, and the walk would go backwards and
    // might not end.
    if (at < body) break;
  }
  if (!haveFmt) {
    error = "no format chunk";
    return std::nullopt;
  }
  if (!haveData) {
    error = "no data chunk";
    return std::nullopt;
  }
  if (w.channels <= 0 || w.sampleRate <= 0) {
    error = "no channels or no sample rate";
    return std::nullopt;
  }
  // PCM and float files: whole frames; anything else goes by the stated byte rate.
  const bool framed = w.format == 1 || w.format == 3 || w.format == 0xFFFE;
  if (framed && w.blockAlign > 0) {
    // The integer division drops a partial last frame: 10 bytes in blocks of 4 are 2 frames, which
    // at 8000 per second last 0.00025 s.
    w.length = static_cast<float>(static_cast<double>(w.dataBytes / w.blockAlign) / w.sampleRate);
  } else if (w.byteRate > 0) {
    w.length = static_cast<float>(static_cast<double>(w.dataBytes) / w.byteRate);
  } else {
    error = "no block size or byte rate";
    return std::nullopt;
  }
  return w;
}

// ---------------------------------------------------------------- backends

std::string AudioEvent::ToString() const {
  // Indexed by the kind's number, so the order must follow the enum's.
  static const char* names[] = {"Play", "OneShot", "Stop", "Pause", "Resume"};
  char tail[64];
  std::string s = std::string(names[static_cast<int>(kind)]) + " " + source;
  if (kind == Kind::Play || kind == Kind::OneShot) {
    std::snprintf(tail, sizeof tail, " %g", volume);
    s += " " + clip + tail + (loop ? " loop" : "");
  }
  std::snprintf(tail, sizeof tail, " @%g", realTime);
  return s + tail;
}

// Sets the time stamp for every recorded event, which is why callers leave it out. Past 100000
// events the oldest 50000 go in one step, so the shifting of the rest happens rarely.
void HeadlessAudioBackend::Add(AudioEvent e) {
  e.realTime = Time::realtimeAsDouble;
  events_.push_back(std::move(e));
  // A long run keeps only the recent past.
  if (events_.size() > 100000) events_.erase(events_.begin(), events_.begin() + 50000);
}
void HeadlessAudioBackend::Play(const AudioSource& s, const AudioClip& clip, float volume, bool loop) {
  Add({AudioEvent::Kind::Play, s.gameObject->name, clip.name, volume, loop});
}
void HeadlessAudioBackend::Stop(const AudioSource& s) { Add({AudioEvent::Kind::Stop, s.gameObject->name, "", 0, false}); }
void HeadlessAudioBackend::Pause(const AudioSource& s) { Add({AudioEvent::Kind::Pause, s.gameObject->name, "", 0, false}); }
void HeadlessAudioBackend::Resume(const AudioSource& s) { Add({AudioEvent::Kind::Resume, s.gameObject->name, "", 0, false}); }
void HeadlessAudioBackend::PlayOneShot(const AudioSource& s, const AudioClip& clip, float volume) {
  Add({AudioEvent::Kind::OneShot, s.gameObject->name, clip.name, volume, false});
}
std::vector<AudioEvent> HeadlessAudioBackend::Plays() const {
  std::vector<AudioEvent> out;
  for (auto& e : events_)
    if (e.kind == AudioEvent::Kind::Play || e.kind == AudioEvent::Kind::OneShot) out.push_back(e);
  return out;
}

HeadlessAudioBackend& HeadlessAudio() {
  static HeadlessAudioBackend h;
  return h;
}
void SetAudioBackend(AudioBackend* backend) { Backend() = backend; }
// Sources ask for this on each call and keep no copy, so a backend set during the run receives
// everything from then on.
AudioBackend* GetAudioBackend() { return Backend() ? Backend() : &HeadlessAudio(); }

// ---------------------------------------------------------------- AudioSource

// Release also when only one-shots ring: they go with their source.
AudioSource::~AudioSource() { GetAudioBackend()->Release(*this); }

// Missing keys keep the present values. The members are written directly, not through SetClip or
// SetVolume, so nothing is sent to the backend.
void AudioSource::Deserialize(const Json& j) {
  if (auto it = j.find("clip"); it != j.end() && it->is_string()) clip_ = Resources::Load<AudioClip>(it->get<std::string>());
  loop = j.value("loop", loop);
  playOnAwake = j.value("playOnAwake", playOnAwake);
  if (auto it = j.find("volume"); it != j.end() && it->is_number()) volume_ = std::clamp(it->get<float>(), 0.0f, 1.0f);
  mute_ = j.value("mute", mute_);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip_) Play();
}
// The position is forgotten, not paused: after enabling again the clip starts from its beginning
// with playOnAwake, and otherwise waits for Play.
void AudioSource::OnDisable() {
  playing_ = paused_ = false;
  GetAudioBackend()->Release(*this);
}

// Setting the same clip again lets it play on. A different one stops the old sound but does not
// start by itself.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  if (playing_) Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float v) {
  // std::clamp lets NaN through, and NaN equals nothing, so the early return below would never
  // apply to it.
  v = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f);
  if (v == volume_) return;
  volume_ = v;
  GetAudioBackend()->SetVolume(*this, EffectiveVolume());
}
void AudioSource::SetMute(bool m) {
  if (m == mute_) return;
  mute_ = m;
  GetAudioBackend()->SetVolume(*this, EffectiveVolume());
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on " + transform->Path() + " is not active and cannot play");
    return;
  }
  if (!clip_) return;
  playing_ = true;
  paused_ = false;
  // The loop setting is fixed for this playback; a later change to loop counts from the next Play.
  looping_ = loop;
  startedAt_ = Time::realtimeAsDouble;
  GetAudioBackend()->Play(*this, *clip_, EffectiveVolume(), looping_);
}

// One-shots never set playing_, so a source that has only those ringing returns at once and they
// are not stopped.
void AudioSource::Stop() {
  if (!playing_) return;
  playing_ = paused_ = false;
  GetAudioBackend()->Stop(*this);
}

void AudioSource::Pause() {
  // playing_ stays true after a one-time clip has run out, so isPlaying is asked instead. It also
  // refuses a second Pause, which would move pausedAt_.
  if (!isPlaying()) return;
  paused_ = true;
  pausedAt_ = Time::realtimeAsDouble;
  GetAudioBackend()->Pause(*this);
}

void AudioSource::UnPause() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  // Shifts the start by the length of the pause: started at 10, paused at 12 and resumed at 20
  // gives 18, so 2 seconds have still elapsed.
  startedAt_ += Time::realtimeAsDouble - pausedAt_;
  GetAudioBackend()->Resume(*this);
}

double AudioSource::Elapsed() const { return (paused_ ? pausedAt_ : Time::realtimeAsDouble) - startedAt_; }

bool AudioSource::isPlaying() const {
  if (!playing_ || paused_ || !clip_) return false;
  if (looping_) return clip_->length > 0;
  // Frame times are floats summed in doubles: within this of the end counts as the end.
  return Elapsed() + 1e-6 < clip_->length;
}

float AudioSource::time() const {
  if (!playing_ || !clip_ || clip_->length <= 0) return 0;
  double e = Elapsed();
  // A 2 s clip started 5 s ago stands at 1 s. The check above keeps the divisor from being zero.
  if (looping_) return static_cast<float>(std::fmod(e, static_cast<double>(clip_->length)));
  // A clip that has run out reads 0, not its length.
  return e + 1e-6 < clip_->length ? static_cast<float>(e) : 0.0f;
}

// Leaves clip_, playing_ and the start time alone, so isPlaying and time do not notice one-shots.
// A negative scale counts as 0, while a scale above 1 is passed on uncapped.
void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip) {
    Log::Warning("PlayOneShot on " + transform->Path() + " was given no clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on " + transform->Path() + " is not active and cannot play");
    return;
  }
  GetAudioBackend()->PlayOneShot(*this, *clip, EffectiveVolume() * std::max(0.0f, volumeScale));
}

}  // namespace engine
