#include "ui/Components.h"

#include "board/Board.h"
#include "core/Components.h"
#include "level/Overlays.h"
#include "pieces/Item.h"
#include "engine/Scene.h"
#include "platform/Components.h"
#include "ui/MenuStandIns.h"

namespace game {

void RegisterUIComponents() {
  engine::ComponentRegistry::Register<SplashStandIn>("UISplash");
  engine::ComponentRegistry::Register<LevelSelectStandIn>("LevelSelectSceneController");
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
