#include "platform/Components.h"

namespace game {

void RegisterPlatformComponents() {}

}  // namespace game
