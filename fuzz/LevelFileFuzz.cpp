// The level reader on any bytes (fuzz/LevelFileCheck.h says what must hold). Seeded with the
// shipped levels and the fixtures, with a dictionary of the file's section keys: fuzz/run.sh.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/LevelFileCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string why = fuzzcheck::CheckLevelFile(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!why.empty()) {
    std::fprintf(stderr, "level reader: %s\n", why.c_str());
    std::abort();
  }
  return 0;
}
