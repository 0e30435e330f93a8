#pragma once
// The word pictures popped in the middle of the play area: the combo words, the shuffle and
// completion words, and the out-of-moves and out-of-time words. A new word ends the one still
// showing, so two never fight over the picture's size.
#include <string>

#include "board/Panels.h"
#include "engine/UI.h"

namespace game {

class UITipWord : public IUITipWord {
 public:
  static constexpr const char* kComboEffect = "Effects/Common/effect_score_middle";
  engine::Ref<engine::Image> imageWord;

  void Awake() override;
  bool IsShowing() const override;
  void Show(const std::string& wordPath, float delay) override;
  // Plays the current picture again.
  void Show();
  static bool IsComboWord(const std::string& wordPath);

 private:
  void Play(float delay, bool combo);
};

}  // namespace game
