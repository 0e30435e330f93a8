/*
 * Plays music and effect sounds over two channels that live on one object kept across scenes.
 * PlaySound looks up a timing record by path, and from it decides whether a request is too soon or
 * must give way to a more important sound; Init fills in the records with special rules. Music
 * changes run as coroutines, and a shared generation number makes an older fade give up when a
 * newer request arrives. The two off switches start from the saved settings.
 */
#include "core/AudioManager.h"

#include "core/ResMgr.h"
#include "core/SaveManager.h"
#include "core/Yielders.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"

namespace game {
namespace {
// A function-local static is built on first use, so it is ready whatever order the program's
// globals are initialised in.
engine::Ref<AudioManager>& Current() {
  static engine::Ref<AudioManager> r;
  return r;
}

// Intervals and priorities are measured in real time, unlike the half second in PlayDestroySound,
// which adds up frame times.
double Now() { return engine::Time::realtimeAsDouble; }

// Strips the folders and the last extension: "Sound/a.b.ogg" gives "a.b". CrossFadeBGM compares
// the result with a clip's name.
std::string FileNameOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  auto dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::shared_ptr<engine::AudioClip> ClipOf(const std::string& path) {
  return ResMgr::GetInstance()->LoadAssetSync<engine::AudioClip>(path);
}

const std::vector<std::string> kTools = {"Sound/sound_tool_bomb1", "Sound/sound_tool_line", "Sound/sound_tool_bomb_line"};
}  // namespace

// A length of -1 takes the clip's own length, and an interval of 0 becomes 0.09 seconds. The
// length is read from the member `clip`, as `c` has been moved from, so the class must declare
// clip before clipLength: members are initialised in declaration order.
AudioRuntimeData::AudioRuntimeData(std::shared_ptr<engine::AudioClip> c, std::string path, double last,
                                   std::vector<std::string> list, float interval, float volume, float length)
    : clip(std::move(c)),
      clipPath(std::move(path)),
      clipLength(length == -1 && clip ? clip->length : length),
      lastedPlayTime(last),
      playInterval(interval == 0 ? 0.09f : interval),
      volumeScale(volume),
      listPriorityClip(std::move(list)) {}

// Creates the manager on first use; Awake is what stores it as the current one.
AudioManager* AudioManager::Instance() {
  if (AudioManager* m = Current().get(); m && !m->destroyPending()) return m;
  engine::GameObject* go = engine::GameObject::Create("AudioManager");
  engine::DontDestroyOnLoad(go);
  return go->AddComponent<AudioManager>();
}

void AudioManager::Awake() {
  // A second manager removes its own object and leaves before it makes channels, so the first
  // keeps its music and records.
  if (AudioManager* first = Current().get(); first && first != this) {
    engine::Destroy(gameObject);
    return;
  }
  Current() = this;
  engine::GameObject* bgm = engine::GameObject::Create("BGMAudioSource", transform);
  audioSourceBGM = bgm->AddComponent<engine::AudioSource>();
  audioSourceBGM->loop = true;
  engine::GameObject* fx = engine::GameObject::Create("EffectSoundAudioSource", transform);
  audioSourceEffectSound = fx->AddComponent<engine::AudioSource>();
  // The flags below are copies taken once; from here on the four switch methods change them.
  audioSettingData = &SaveMgr::AudioSettingData();
  bgmOff = !audioSettingData->isBGMOn;
  soundOff = !audioSettingData->isSoundOn;
  // Applied only now that both channels exist, as the switches act on the channels as well as on
  // the flags.
  if (bgmOff) BGMTurnOff();
  if (soundOff) SoundTurnOff();
}

// Without a resource manager nothing can be registered yet, and Init has to be called later.
// Calling it again after that returns at once.
void AudioManager::Start() {
  if (!inited && ResMgr::Exists()) Init();
}

void AudioManager::Register(const std::string& key, const std::string& clipPath, float interval, float length,
                            std::vector<std::string> priority) {
  auto clip = ClipOf(clipPath);
  if (!clip) return;  // the missing clip is logged by the loader; the others still register
  // Replaces a record PlaySound may have made for the key before Init. The current time counts as
  // a last play, so the key stays silent until its interval has passed once.
  dictAudioRuntimeDatas[key] = AudioRuntimeData(clip, clipPath, Now(), std::move(priority), interval, 1, length);
}

void AudioManager::Init() {
  if (inited) return;
  const std::string bombLine = "Sound/sound_tool_bomb_line";
  Register(bombLine, bombLine, 0.1f, -1, {});
  // The 0.5 is how long this sound holds back those that list it, whatever its clip's length.
  // Priorities are looked up when a sound plays, so the order of registration does not matter.
  Register("Sound/sound_tool_bomb1", "Sound/sound_tool_bomb1", 0.09f, 0.5f, {bombLine});
  Register("Sound/sound_tool_line", "Sound/sound_tool_line", 0.09f, 0.5f, {bombLine});
  Register("Sound/sound_clear_stone", "Sound/sound_clear_stone", 0.09f, -1, {bombLine});
  for (int i = 0; i <= 7; ++i) {
    std::vector<std::string> priority = kTools;
    // Combos 0 and 1 also give way to the create sound, for the 0.5 seconds registered for it
    // below.
    if (i <= 1) priority.push_back("Sound/sound_create");
    const std::string key = "Sound/sound_combo" + std::to_string(i);
    Register(key, key, 0.09f, -1, priority);
  }
  // Sounds like the line tool but has its own record, so the two are throttled apart and this one
  // does not give way to the bomb line.
  Register("Sound/sound_collect", "Sound/sound_tool_line", 0.09f, -1, {});
  Register("Sound/sound_create", "Sound/sound_create", 0.09f, 0.5f, {});
  Register("Sound/sound_magic_same", "Sound/sound_magic_same", 1, -1, {});
  Register("Sound/sound_magic_hammer", "Sound/sound_magic_hammer", 1, -1, {});
  inited = true;
}

// ---------------------------------------------------------------- effect sounds

void AudioManager::PlaySound(const std::string& path) {
  // Logged before the checks, so a muted or throttled request still leaves a line.
  engine::Log::Info("PlaySound: " + path);
  if (soundOff || !audioSourceEffectSound) return;
  auto clip = ClipOf(path);
  if (!clip) return;
  const double now = Now();
  auto it = dictAudioRuntimeDatas.find(path);
  if (it == dictAudioRuntimeDatas.end()) {
    // A path without a record plays at once and gets the default interval and no priorities for
    // its next requests.
    dictAudioRuntimeDatas[path] = AudioRuntimeData(clip, path, now, {}, 0.09f, 1, -1);
    audioSourceEffectSound->PlayOneShot(clip, 1);
    return;
  }
  AudioRuntimeData& d = it->second;
  // With an interval of 0.1 and a last play at 10.0, a request at 10.05 is dropped and one at
  // 10.11 goes on.
  if (!(now > d.lastedPlayTime + d.playInterval)) return;
  // Silent while a listed sound still holds. If the first bomb sound played at 10.0 with length
  // 0.5, a combo asked for at 10.3 is dropped, as 10.3 is below 10.5.
  for (const std::string& p : d.listPriorityClip) {
    auto o = dictAudioRuntimeDatas.find(p);
    if (o != dictAudioRuntimeDatas.end() && now < o->second.lastedPlayTime + o->second.clipLength) return;
  }
  // The record's clip: a registration may sound like another path's clip.
  audioSourceEffectSound->PlayOneShot(d.clip ? d.clip : clip, d.volumeScale);
  // Reached only when the sound really plays, so dropped requests do not lengthen the wait.
  d.lastedPlayTime = now;
}

void AudioManager::PlaySoundAmazing() { PlaySound("Sound/word_amazing"); }
void AudioManager::PlaySoundExcited() { PlaySound("Sound/word_exciting"); }
void AudioManager::PlaySoundIncredible() { PlaySound("Sound/word_incredible"); }
void AudioManager::PlaySoundCreate() { PlaySound("Sound/sound_create"); }
void AudioManager::PlaySoundRoad() { PlaySound("Sound/sound_road"); }
void AudioManager::PlaySoundToolBomb() { PlaySound("Sound/sound_tool_bomb1"); }
void AudioManager::PlaySoundDiaglogOut() { PlaySound("Sound/sound_dialog_out"); }
void AudioManager::PlaySoundNoSwap() { PlaySound("Sound/sound_no_swap"); }
void AudioManager::PlaySoundCollect() { PlaySound("Sound/sound_collect"); }
void AudioManager::PlaySoundBuyMagic() { PlaySound("Sound/sound_buy_magic"); }
void AudioManager::PlaySoundToolSameSame() { PlaySound("Sound/sound_tool_samesame"); }

void AudioManager::PlaySoundCombo(int combo) {
  // Combos outside 1 to 6 make no sound here.
  if (combo >= 1 && combo <= 6) PlaySound("Sound/sound_combo" + std::to_string(combo));
}

void AudioManager::PlayDestroy(const std::string& soundPath) { StartCoroutine(PlayDestroySound(soundPath)); }
void AudioManager::PlayDestroyBomb() { PlayDestroy("Sound/sound_tool_bomb1"); }
void AudioManager::PlayDestroyChocolate() { PlayDestroy("Sound/sound_clear_chocolate"); }
void AudioManager::PlayDestroyChocolate2() { PlayDestroy("Sound/sound_clear_chocolate2"); }
void AudioManager::PlayDestroyCoconut() { PlayDestroy("Sound/sound_clear_move_stone"); }
void AudioManager::PlayDestroyStone() { PlayDestroy("Sound/sound_clear_stone"); }
void AudioManager::PlayDestroyEgg() { PlayDestroy("Sound/sound_clear_egg"); }
void AudioManager::PlayDestroyOil() { PlayDestroy("Sound/sound_clear_oil"); }
void AudioManager::PlayDestroyOil2() { PlayDestroy("Sound/sound_clear_oil2"); }
void AudioManager::PlayDestroyLock() { PlayDestroy("Sound/sound_clear_lock"); }

// The path is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first wait.
engine::Routine AudioManager::PlayDestroySound(std::string soundPath) {
  if (soundOff) co_return;
  auto it = soundPlayedList.try_emplace(soundPath, false).first;
  // One sound per path at a time: ten stones destroyed in one frame start ten routines, but nine
  // of them end here.
  if (it->second) co_return;
  PlaySound(soundPath);
  soundPlayedList[soundPath] = true;
  // Holds the flag for half a second of frame time, about 30 frames at 60 a second.
  float waited = 0;
  while (waited < 0.5f) {
    co_await engine::EndOfFrame();
    waited += engine::Time::deltaTime;
  }
  // Looked up again by key, since other sounds may have been added during the wait.
  soundPlayedList[soundPath] = false;
}

void AudioManager::PlaySoundDelay(const std::string& path, float delay) { StartCoroutine(PlaySoundLater(path, delay)); }

engine::Routine AudioManager::PlaySoundLater(std::string path, float delay) {
  co_await Yielders::GetWaitForSeconds(delay);
  // Goes straight to the channel, past PlaySound's interval, priority and soundOff checks. The
  // channel is tested after the wait because it may have gone meanwhile.
  if (auto clip = ClipOf(path); clip && audioSourceEffectSound) audioSourceEffectSound->PlayOneShot(clip, 1);
}

// ---------------------------------------------------------------- music

void AudioManager::PlayBGMMenu() { CrossFade(kMusicMenu); }
void AudioManager::PlayBGMGame() { CrossFade(kMusicGame); }
void AudioManager::PlayBGMSuccess() { PlayJingle(kMusicSuccess); }
void AudioManager::PlayBGMFail() { PlayJingle(kMusicFail); }

void AudioManager::PlayJingle(const char* path) {
  if (bgmOff || !audioSourceBGM) return;
  ++fadeGeneration_;  // a fade still running would start the track again over the jingle
  // Stopped before the clip is looked up, so a missing jingle leaves silence and a warning.
  audioSourceBGM->Stop();
  auto clip = engine::Resources::Exists(typeid(engine::AudioClip), path)
                  ? engine::Resources::Load<engine::AudioClip>(path)
                  : nullptr;
  if (!clip) {
    engine::Log::Warning(std::string("Resource missing: ") + path);
    return;
  }
  // A one-shot: the looping track stays set on the channel.
  audioSourceBGM->SetVolume(1);
  audioSourceBGM->PlayOneShot(clip, 1);
}

// Changes the track at once, without a fade, and leaves the volume as it is.
void AudioManager::PlayBGM(const std::string& path) {
  if (!audioSourceBGM) return;
  audioSourceBGM->SetClip(ClipOf(path));
  audioSourceBGM->Stop();
  audioSourceBGM->Play();
}

// The routine carries the number current at its start. If a fade holds 4 and a new request makes
// it 5, the older one stops at its next check.
void AudioManager::CrossFade(const std::string& path) { StartCoroutine(CrossFadeBGM(path, ++fadeGeneration_)); }

// Waits for the new clip, fades the old track out, then sets the new one and fades it in. After a
// wait it asks `superseded` again, since a newer request or the loss of the channel can only come
// in while it is suspended.
engine::Routine AudioManager::CrossFadeBGM(std::string path, int generation) {
  const auto& step = Yielders::GetWaitForSeconds(0.02f);
  auto superseded = [this, generation] { return generation != fadeGeneration_ || !audioSourceBGM; };
  engine::AudioSource* channel = audioSourceBGM.get();
  if (!channel) co_return;
  if (channel->isPlaying() && channel->clip() && channel->clip()->name == FileNameOf(path)) {
    // Already the track: a fade that an older request left halfway comes back up.
    while (!bgmOff && !superseded() && audioSourceBGM->volume() < 0.98f) {
      audioSourceBGM->SetVolume(audioSourceBGM->volume() + engine::Time::deltaTime);
      co_await step;
    }
    co_return;
  }
  // Shared with the listener, so a clip that arrives after this routine has given up still has a
  // valid place to be written to.
  auto arrived = std::make_shared<std::shared_ptr<engine::AudioClip>>();
  auto listener = std::make_shared<ResMgr::LoadListener>(
      [arrived](const std::shared_ptr<engine::Asset>& a) { *arrived = std::dynamic_pointer_cast<engine::AudioClip>(a); });
  ResMgr::GetInstance()->LoadAsset(path, listener, std::type_index(typeid(engine::AudioClip)), false);
  // A clip that never arrives keeps this waiting, and the channel keeps what it had.
  while (!*arrived) {
    co_await step;
    if (superseded()) co_return;
  }
  // With music off the track is only put on the channel; BGMTurnOn then plays it.
  if (bgmOff) {
    audioSourceBGM->SetClip(*arrived);
    co_return;
  }
  // The old track fades out before the new one is set: setting a clip stops the channel.
  if (audioSourceBGM->isPlaying()) {
    while (audioSourceBGM->volume() > 0.02f) {
      audioSourceBGM->SetVolume(audioSourceBGM->volume() - engine::Time::deltaTime);
      co_await step;
      if (superseded()) co_return;
    }
  }
  audioSourceBGM->SetClip(*arrived);
  audioSourceBGM->Stop();
  audioSourceBGM->Play();
  // After a fade-out the new track starts near 0.02 and climbs. If nothing was playing, it starts
  // at the volume the channel had, and at full volume the loop does not run.
  while (audioSourceBGM->volume() < 0.98f) {
    audioSourceBGM->SetVolume(audioSourceBGM->volume() + engine::Time::deltaTime);
    co_await step;
    if (superseded()) co_return;
  }
}

// ---------------------------------------------------------------- switches

void AudioManager::BGMTurnOff() {
  bgmOff = true;
  // Paused, not stopped, and the clip stays on the channel for BGMTurnOn to play.
  if (audioSourceBGM) audioSourceBGM->Pause();
}
void AudioManager::BGMTurnOn() {
  bgmOff = false;
  if (audioSourceBGM) audioSourceBGM->Play();
}
void AudioManager::SoundTurnOff() {
  soundOff = true;
  // The flag only turns away new requests; the volume also silences sounds already playing.
  if (audioSourceEffectSound) audioSourceEffectSound->SetVolume(0);
}
void AudioManager::SoundTurnOn() {
  soundOff = false;
  if (audioSourceEffectSound) audioSourceEffectSound->SetVolume(1);
}

}  // namespace game
