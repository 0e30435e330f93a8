/*
 * Has this test program register the game's core components, nothing more.
 */
#include "support/ProgramComponents.h"

#include "core/Components.h"

void RegisterProgramComponents() { game::RegisterCoreComponents(); }
