/*
 * Registers the core component types, then the platform ones, in one call.
 */
#include "support/ProgramComponents.h"

#include "core/Components.h"
#include "platform/Components.h"

void RegisterProgramComponents() {
  game::RegisterCoreComponents();
  game::RegisterPlatformComponents();
}
