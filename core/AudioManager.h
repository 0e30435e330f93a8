#pragma once
// The game's sound: one music channel (menu and game tracks with a cross-fade, the success and
// failure jingles) and one effect channel for every other sound. Effect sounds are throttled
// per path (an interval between plays) and some stay silent while a louder "priority" sound
// still rings, so that a cascade does not stack dozens of copies. Throttling runs on real time
// since start-up; the fades run on game time.
//
// Every request is logged as "PlaySound: <path>", whatever the throttle then does, so that the
// runner's log follows a board sequence. What is heard reaches the engine's audio backend.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"

namespace game {

struct AudioSettingData;

struct AudioRuntimeData {
  std::shared_ptr<engine::AudioClip> clip;
  std::string clipPath;
  float clipLength = 0;        // seconds: the given length, or the clip's own for -1
  double lastedPlayTime = 0;   // real time of the last play (at creation: the creation time)
  float playInterval = 0.09f;  // seconds: the given interval, or 0.09 for 0
  float volumeScale = 1;
  std::vector<std::string> listPriorityClip;  // paths that silence this one while they ring

  AudioRuntimeData() = default;
  AudioRuntimeData(std::shared_ptr<engine::AudioClip> clip, std::string clipPath, double lastedPlayTime,
                   std::vector<std::string> list, float interval, float volumeScale, float clipLength);
};

class AudioManager : public engine::Component {
 public:
  static constexpr const char* kMusicMenu = "Sound/music_menu";
  static constexpr const char* kMusicGame = "Sound/music_gaming";
  static constexpr const char* kMusicSuccess = "Sound/music_succ";
  static constexpr const char* kMusicFail = "Sound/music_fail";

  // Made on first access, on an object of its own kept for the whole run.
  static AudioManager* Instance();

  AudioSettingData* audioSettingData = nullptr;
  engine::Ref<engine::AudioSource> audioSourceBGM;          // child "BGMAudioSource", loops
  engine::Ref<engine::AudioSource> audioSourceEffectSound;  // child "EffectSoundAudioSource"
  std::map<std::string, bool> soundPlayedList;
  std::map<std::string, AudioRuntimeData> dictAudioRuntimeDatas;
  bool inited = false;

  bool BgmOff() const { return bgmOff; }
  void SetBgmOff(bool v) { bgmOff = v; }
  bool SoundOff() const { return soundOff; }
  void SetSoundOff(bool v) { soundOff = v; }

  void Awake() override;
  void Start() override;
  // The registrations of the throttled sounds; runs once, and only while the loader exists.
  void Init();

  // ---- effect sounds
  void PlaySound(const std::string& path);
  void PlaySoundAmazing();
  void PlaySoundExcited();
  void PlaySoundIncredible();
  void PlaySoundCreate();
  void PlaySoundRoad();
  void PlaySoundToolBomb();
  void PlaySoundDiaglogOut();
  void PlaySoundNoSwap();
  void PlaySoundCollect();
  void PlaySoundBuyMagic();
  void PlaySoundToolSameSame();
  // Levels 1 to 6 play "Sound/sound_combo<n>"; any other level nothing.
  void PlaySoundCombo(int combo);
  void PlaySoundButtonClick() {}
  void PlaySoundSwitch() {}
  // The destroy-sound lock: a path plays at most once per 0.5 s of frame time.
  void PlayDestroy(const std::string& soundPath);
  void PlayDestroyBomb();
  void PlayDestroyChocolate();
  void PlayDestroyChocolate2();
  void PlayDestroyCoconut();
  void PlayDestroyStone();
  void PlayDestroyEgg();
  void PlayDestroyOil();
  void PlayDestroyOil2();
  void PlayDestroyLock();
  // Once on the effect channel after `delay` seconds, without throttling.
  void PlaySoundDelay(const std::string& path, float delay);

  // ---- music
  void PlayBGMMenu();
  void PlayBGMGame();
  void PlayBGMSuccess();
  void PlayBGMFail();
  void PlayBGM(const std::string& path);
  // A newer cross-fade ends an older one that is still running.
  void CrossFade(const std::string& path);

  // ---- switches (none saves; the callers change the settings record too)
  void BGMTurnOff();
  void BGMTurnOn();
  void SoundTurnOff();
  void SoundTurnOn();

 private:
  engine::Routine CrossFadeBGM(std::string path, int generation);
  engine::Routine PlayDestroySound(std::string soundPath);
  engine::Routine PlaySoundLater(std::string path, float delay);
  void PlayJingle(const char* path);
  void Register(const std::string& key, const std::string& clipPath, float interval, float length,
                std::vector<std::string> priority);

  bool bgmOff = false;
  bool soundOff = false;
  int fadeGeneration_ = 0;
};

// The short facade the rest of the game uses.
struct AudioMgr {
  static AudioManager* GetInstance() { return AudioManager::Instance(); }
};

}  // namespace game
