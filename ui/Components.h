#pragma once
// The interface's component types, and the whole chain of registrations for a program that
// links every folder (the game, the runner, their tests and the benchmarks).
#include <string>
#include <vector>

namespace game {

void RegisterUIComponents();
// Every folder in order: core, platform, level, pieces, board, ui. Once per program.
void RegisterGameComponents();

// The kinds of the panels open now ("Store", "LevelInfo"), the oldest first (the runner's
// `scene` command).
std::vector<std::string> OpenPanelTypeNames();

}  // namespace game
