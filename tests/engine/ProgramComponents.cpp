#include "support/ProgramComponents.h"

// The engine registers its own types.
void RegisterProgramComponents() {}
