// match3-effects ASSET_DIR: writes the game's particle effects and skeletal animations.
#include <cstdio>
#include <string>

#include "tools/effects/EffectGen.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: match3-effects ASSET_DIR\n");
    return 2;
  }
  std::string error;
  if (!effectgen::WriteAll(argv[1], error)) {
    std::fprintf(stderr, "match3-effects: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
