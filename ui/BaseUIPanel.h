#pragma once
// The base of every panel opened by kind: a close button at "Content/ButtonClose", the "Show"
// and "Hide" triggers of its animation controller, and a redraw on "UI_Refresh" from its first
// frame until it goes. The virtual operations, in their slot order, are the creation handler
// (Awake), the first-frame handler (Start), OnFrameCloseComplete, RefreshView, Show, OnClose
// and GetUIType. Subclasses call the base Awake and Start at the start of their own.
#include <functional>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "ui/UIType.h"

namespace game {

class BaseUIPanel : public engine::Component {
 public:
  BaseUIPanel();

  std::function<void()> OnDestroyedEvent;
  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::Animator> mAnimator;

  void Awake() override;
  void Start() override;
  // The end event of a close animation.
  virtual void OnFrameCloseComplete();
  virtual void RefreshView() {}
  // The manager calls it right after registering the panel.
  virtual void Show() {}
  // Closes the panel at once (unregistered and destroyed).
  virtual void OnClose();
  virtual UIType GetUIType() const = 0;

  void AnimShow();
  void AnimHide();
  // The end event of a show animation.
  void OnFrameShowComplete() {}

  void OnDestroy() override;
};

}  // namespace game
