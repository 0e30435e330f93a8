/*
 * Pops a word picture by scaling it up from nothing, holding it and scaling it down again. The
 * picture's object is not switched off in between: scale 0 is the hidden state, set in Awake and
 * read by IsShowing. Both Show methods end in Play, which replaces a running animation.
 */
#include "ui/UITipWord.h"

#include "core/ParticleManager.h"
#include "engine/Ease.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "ui/UIHelpers.h"

namespace game {

using namespace ui_detail;

void UITipWord::Awake() {
  imageWord = ChildComponent<engine::Image>(transform, "Image");
  if (engine::Image* img = imageWord.get()) img->transform->SetLocalScale({0, 0, 0});
}

bool UITipWord::IsShowing() const {
  engine::Image* img = imageWord.get();
  return gameObject->activeInHierarchy() && img && img->transform->localScale().x > 0;
}

bool UITipWord::IsComboWord(const std::string& p) {
  return p == "Textures/word/word_amaze" || p == "Textures/word/word_excited" || p == "Textures/word/word_incredible";
}

void UITipWord::Show(const std::string& wordPath, float delay) {
  // Logged like the sounds, so that a played level can be followed in the log.
  engine::Log::Info("ShowWord: " + wordPath);
  engine::Image* img = imageWord.get();
  if (!img) return;
  img->sprite = SpriteOfObject(wordPath);
  img->SetNativeSize();
  Play(delay, IsComboWord(wordPath));
}

// Plays without the combo effect, even if the picture is a combo word.
void UITipWord::Show() { Play(0, false); }

void UITipWord::Play(float delay, bool combo) {
  engine::Image* img = imageWord.get();
  if (!img) return;
  engine::Transform* t = img->transform;
  // Must come before the scale is reset, or the old animation would go on writing its own scale.
  // It finds that animation by the target set at the end of the sequence.
  engine::Tweens::Kill(t);
  t->SetLocalScale({0, 0, 0});
  engine::Tween grow = engine::DOScale(t, 1, 0.7f).SetEase(engine::Ease::OutBounce);
  if (combo) {
    // The effect starts with the growth, after the delay, and the transform may be gone by then;
    // hence the checked reference.
    engine::Ref<engine::Transform> at = t;
    grow.OnStart([at] {
      if (at) ParticleManager::Instance()->SpawnParticle(kComboEffect, at->position());
    });
  }
  // After the delay come 0.7 s of growing, 0.7 s of holding and 0.7 s of shrinking: with a delay
  // of 0.5 s the word is gone after 2.6 s.
  engine::Sequence::Create()
      .AppendInterval(delay)
      .Append(grow)
      .AppendInterval(0.7f)
      .Append(engine::DOScale(t, 0, 0.7f).SetEase(engine::Ease::InBack))
      .SetTarget(t);
}

}  // namespace game
