#pragma once
// The game's sounds and music, made by our own small synthesizer: every "Sound/..." path the
// game plays, as 16-bit mono WAV files at 22050 Hz. The output is a pure function of the code,
// so the committed files are reproduced byte for byte.
#include <string>
#include <vector>

namespace soundsynth {

struct SoundFile {
  std::string path;   // "Sound/sound_create" (the resource path; the file adds ".wav")
  std::string bytes;  // the whole WAV file
};

// Every sound, in a fixed order.
std::vector<SoundFile> MakeAll();

// Writes every sound under assetDir; false (with the reason) when a file cannot be written.
bool WriteAll(const std::string& assetDir, std::string& error);

}  // namespace soundsynth
