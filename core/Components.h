#pragma once
// Each game folder makes its component types known to scene and template files through one
// function. A program calls them once, lowest folder first (core, platform, level, pieces,
// board, ui), so that a later folder's real type replaces an earlier stand-in of the same name
// for good. RegisterGameComponents (ui/Components.h) does the whole chain.
namespace game {

void RegisterCoreComponents();

}  // namespace game
