#pragma once
// The interface's component types, and the whole chain of registrations for a program that
// links every folder (the game, the runner, their tests and the benchmarks).
namespace game {

void RegisterUIComponents();
// Every folder in order: core, platform, level, pieces, board, ui. Once per program.
void RegisterGameComponents();

}  // namespace game
