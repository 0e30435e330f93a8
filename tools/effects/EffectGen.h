#pragma once
// The game's particle effects and skeletal animations as JSON assets of our own: every
// "Effects/..." and "FX/..." template the game spawns, and the skeletal templates with their
// animation sets (durations, skins, curves). The output is a pure function of the code, so the
// committed files are reproduced byte for byte.
#include <string>
#include <vector>

namespace effectgen {

struct AssetFile {
  std::string file;  // relative to the asset folder: "Effects/Common/effect_collect.json"
  std::string text;
};

std::vector<AssetFile> MakeAll();
bool WriteAll(const std::string& assetDir, std::string& error);

}  // namespace effectgen
