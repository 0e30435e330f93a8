#include "ui/Components.h"

#include <algorithm>
#include <map>

#include "board/Board.h"
#include "core/Components.h"
#include "engine/Scene.h"
#include "level/Overlays.h"
#include "pieces/Item.h"
#include "platform/Components.h"
#include "ui/MenuStandIns.h"
#include "ui/UIManager.h"
#include "ui/Widgets.h"

namespace game {

void RegisterUIComponents() {
  engine::ComponentRegistry::Register<SplashStandIn>("UISplash");
  engine::ComponentRegistry::Register<LevelSelectStandIn>("LevelSelectSceneController");
  engine::ComponentRegistry::Register<UIManager>("UIManager");
  RegisterWidgetComponents();
  // The board's input mask while a booster acts is the panel registry's RaycastMask.
  BoardPanelHooks::showInputMask = [] { UIManager::Instance()->ShowPanel(UIType::RaycastMask); };
  BoardPanelHooks::hideInputMask = [] {
    if (UIManager* m = UIManager::Existing()) m->HidePanel(UIType::RaycastMask, true);
  };
}

void RegisterGameComponents() {
  RegisterCoreComponents();
  RegisterPlatformComponents();
  RegisterLevelComponents();
  RegisterPieceComponents();
  RegisterBoardComponents();
  RegisterUIComponents();
}

}  // namespace game

namespace game {

std::vector<std::string> OpenPanelTypeNames() {
  std::vector<engine::GameObject*> open;
  std::map<const engine::GameObject*, UIType> kinds;
  if (UIManager* m = UIManager::Existing())
    for (auto& [type, panel] : m->OpenPanels())
      if (engine::GameObject* go = panel.get()) {
        open.push_back(go);
        kinds[go] = type;
      }
  // Objects are numbered as they are made: the oldest panel has the lowest number.
  std::sort(open.begin(), open.end(), [](auto* a, auto* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  std::vector<std::string> names;
  for (auto* go : open) names.push_back(UITypeName(kinds[go]));
  return names;
}

}  // namespace game
