// match3-sound ASSET_DIR: writes the game's sounds and music under ASSET_DIR/Sound.
#include <cstdio>
#include <string>

#include "tools/sound/SoundSynth.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: match3-sound ASSET_DIR\n");
    return 2;
  }
  std::string error;
  if (!soundsynth::WriteAll(argv[1], error)) {
    std::fprintf(stderr, "match3-sound: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
