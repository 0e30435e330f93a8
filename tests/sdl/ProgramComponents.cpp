#include "support/ProgramComponents.h"

#include "ui/Components.h"

// The window's tests draw the play scene too: every folder's types.
void RegisterProgramComponents() { game::RegisterGameComponents(); }
