#pragma once
// The one marker of what the game does not do yet: NotYet("road move") at the spot where it
// would happen. It logs "Not yet: road move" once per name (at the lowest level, so the
// terminal stays quiet) and lets the caller go on with its stand-in.
#include <string_view>

namespace game {

void NotYet(std::string_view what);

}  // namespace game
