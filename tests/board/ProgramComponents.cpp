#include "support/ProgramComponents.h"

#include "board/Board.h"
#include "core/Components.h"
#include "level/Overlays.h"
#include "pieces/Item.h"
#include "platform/Components.h"

void RegisterProgramComponents() {
  game::RegisterCoreComponents();
  game::RegisterPlatformComponents();
  game::RegisterLevelComponents();
  game::RegisterPieceComponents();
  game::RegisterBoardComponents();
}
