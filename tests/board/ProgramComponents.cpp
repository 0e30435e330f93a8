/*
 * Provides the program's component registration hook by forwarding to the game's own registration.
 */
#include "support/ProgramComponents.h"

#include "ui/Components.h"

void RegisterProgramComponents() { game::RegisterGameComponents(); }
