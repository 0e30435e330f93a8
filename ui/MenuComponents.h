#pragma once
// The screens around the levels: the start screen, the level map with its bars and chests,
// the level start popup, lives, the store, the daily reward, the leaderboard and the rating
// page, and the play scene's debug panel.
namespace game {

void RegisterMenuComponents();

}  // namespace game
