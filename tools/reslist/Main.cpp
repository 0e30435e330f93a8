// match3-reslist ASSET_DIR: writes the preload list ASSET_DIR/ResFileList.txt.
#include <cstdio>
#include <string>

#include "engine/FileSystem.h"
#include "tools/reslist/ResFileList.h"

// The exit status is 2 for wrong arguments, 1 for a failed write and 0 once the file is in place.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: match3-reslist ASSET_DIR\n");
    return 2;
  }
  const std::string file = std::string(argv[1]) + "/ResFileList.txt";
  // The whole folder walk ends before WriteFileAtomic starts, as its result is an argument.
  if (!engine::FileSystem::WriteFileAtomic(file, reslist::MakeList(argv[1]))) {
    std::fprintf(stderr, "match3-reslist: cannot write %s\n", file.c_str());
    return 1;
  }
  std::printf("%s\n", file.c_str());
  return 0;
}
