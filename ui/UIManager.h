#pragma once
// The one registry of open panels and the only way panels are opened by kind: a panel is a
// template loaded by path, made under the scene's "CanvasUI2" canvas on the layer "UI2", and
// registered under its kind, at most one per kind.
//
// The order of an opening is fixed: the panel's creation handler, its registration, its Show,
// the caller's own set-up on the returned object, and only then (before the next frame is
// drawn) its first-frame handler, which therefore sees the caller's values.
#include <map>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "ui/UIType.h"

namespace game {

class UIManager : public engine::Component {
 public:
  static constexpr const char* kCanvasName = "CanvasUI2";
  static constexpr const char* kPanelLayer = "UI2";
  // A panel without a canvas of its own draws at this order, over the scene's bars and
  // in-level panels whatever order the scene's canvas has (the store and the leaderboard set
  // their own).
  static constexpr int kPanelSortingOrder = 60;

  // The registry of the run: the first manager made. One is made (kept across scenes) when
  // none exists yet; a later copy in a scene stays inert.
  static UIManager* Instance();
  // The registry, without making one.
  static UIManager* Existing();

  static std::optional<std::string> GetUIPath(UIType type) { return game::GetUIPath(type); }
  void ShowPanel(UIType type) { ShowAndGetPanel(type); }
  // The new panel's root, or none when nothing was opened: a kind without a path or
  // template, a kind already open, or a scene without the canvas.
  engine::GameObject* ShowAndGetPanel(UIType type);
  engine::GameObject* GetPanel(UIType type) const;
  // Destroys the registered panel when asked and forgets it; nothing when none is registered.
  void HidePanel(UIType type, bool destroy);
  // The destruction of a panel: its entry goes only while it is still that panel's, so an old
  // panel going late never takes a newer one of its kind with it.
  void ForgetPanel(UIType type, const engine::GameObject* panel);

  // The kinds open now, in kind order (the runner lists them).
  std::map<UIType, engine::Ref<engine::GameObject>> OpenPanels() const;

  void Awake() override;
  void OnDestroy() override;
  bool inert() const { return inert_; }

 private:
  std::map<UIType, engine::Ref<engine::GameObject>> panels_;
  bool inert_ = false;
};

}  // namespace game
