#include "ui/Components.h"

#include "board/Board.h"
#include "core/Components.h"
#include "level/Overlays.h"
#include "pieces/Item.h"
#include "platform/Components.h"

namespace game {

void RegisterUIComponents() {}

void RegisterGameComponents() {
  RegisterCoreComponents();
  RegisterPlatformComponents();
  RegisterLevelComponents();
  RegisterPieceComponents();
  RegisterBoardComponents();
  RegisterUIComponents();
}

}  // namespace game
