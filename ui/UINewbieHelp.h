#pragma once
// The tutorial over the board: the first time the player reaches a level whose file has a
// help section, the board dims, the help picture slides in, the cells or the booster button
// the lesson is about are lifted above the dim layer, and a hand shows what to do. The swap
// lesson moves the hand between two cells until the swap is made; the booster lesson blinks
// the hand on one booster button, then (once it is armed) on the one cell to use it on.
//
// The overlay's own image is the dim layer; its child "help_hand" is the hand.
#include <string>
#include <vector>

#include "board/Panels.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/UI.h"

namespace game {

class Board;
class Booster;

class UINewbieHelp : public IUINewbieHelp {
 public:
  static constexpr float kDimAlpha = 0.8f;
  static constexpr int kLift = 30;         // how far lifted renderers rise
  static constexpr int kButtonOrder = 31;  // a lifted booster button draws just above the dim layer

  engine::Ref<Board> board;
  engine::Ref<Booster> booster;
  std::vector<engine::Ref<engine::GameObject>> hightlightGoList;
  engine::Ref<engine::GameObject> helpHand;
  engine::Ref<engine::GameObject> helpImage;
  int magicSortOrderAdd = 0;

  void Awake() override;
  void Start() override;
  void Show() override;
  void NextHelpStep() override;
  void Close() override;
  void HideAnim();

  // "Textures/help/" and the picture's name up to its first ".".
  static std::string HelpPicturePath(const std::string& helpImage);
  // The booster button a lesson lifts ("hammer" -> "BoosterSingle"), or "".
  static const char* BoosterButtonOf(const std::string& helpMagic);

 private:
  // A renderer raised above the dim layer, to be put back as it was.
  struct Raised {
    engine::Ref<engine::Renderer> renderer;
    std::string sortingLayer;
    int by = 0;
  };
  struct RaisedCanvas {
    engine::Ref<engine::Canvas> canvas;
    int by = 0;
  };
  void SwapLesson();
  void BoosterLesson();
  void LiftCell(engine::GameObject* cell, bool particlesToFx);
  void LowerAll();
  void FadePicture(float alpha, float duration);
  engine::Image* Dim() const;
  engine::GameObject* CellAt(int row, int column) const;
  std::vector<Raised> raised_;
  std::vector<RaisedCanvas> raisedCanvases_;
  engine::Tween handTween_;
};

void RegisterNewbieHelpComponents();

}  // namespace game
