#pragma once
// The bridge's component types (see core/Components.h for the order).
namespace game {

void RegisterPlatformComponents();

}  // namespace game
