#include "ui/Components.h"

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
