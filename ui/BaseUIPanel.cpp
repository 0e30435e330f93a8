/*
 * Connects a panel's close button, animation and redraw message, and undoes this when the panel
 * goes. The button and the close animation's end event both lead to OnClose, which has the manager
 * hide the panel by its kind. OnDestroy drops the message listener and the manager's entry before
 * it runs OnDestroyedEvent.
 */
#include "ui/BaseUIPanel.h"

#include "core/Configure.h"
#include "engine/Messenger.h"
#include "ui/UIManager.h"

namespace game {

BaseUIPanel::BaseUIPanel() {
  // Animation events call these by name; each reaches the most derived override.
  RegisterMethod("OnFrameCloseComplete", [this] { OnFrameCloseComplete(); });
  RegisterMethod("OnFrameShowComplete", [this] { OnFrameShowComplete(); });
}

void BaseUIPanel::Awake() {
  if (engine::Transform* t = transform->Find("Content/ButtonClose"))
    if (engine::Button* b = t->gameObject->GetComponent<engine::Button>()) {
      btnClose = b;
      b->onClick.AddListener([this] { OnClose(); }, this);
    }
  if (engine::Animator* a = GetComponent<engine::Animator>()) mAnimator = a;
}

void BaseUIPanel::Start() {
  engine::Messenger::AddListener(MessageEvents::UI_Refresh, this, [this] { RefreshView(); });
}

void BaseUIPanel::OnFrameCloseComplete() { OnClose(); }

void BaseUIPanel::OnClose() {
  // Asks only for a manager that already exists, and does nothing without one.
  if (UIManager* m = UIManager::Existing()) m->HidePanel(GetUIType(), true);
}

void BaseUIPanel::AnimShow() {
  // A panel without an Animator just skips the trigger.
  if (engine::Animator* a = mAnimator.get()) a->SetTrigger("Show");
}

void BaseUIPanel::AnimHide() {
  if (engine::Animator* a = mAnimator.get()) a->SetTrigger("Hide");
}

void BaseUIPanel::OnDestroy() {
  engine::Messenger::RemoveListener(MessageEvents::UI_Refresh, this);
  if (UIManager* m = UIManager::Existing()) m->ForgetPanel(GetUIType(), gameObject);
  if (OnDestroyedEvent) OnDestroyedEvent();
}

}  // namespace game
