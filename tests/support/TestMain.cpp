// Every test program starts here: quiet log (the capture still records), assets from the
// source tree, and a private data folder so that no test touches a real player's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/Application.h"
#include "engine/Log.h"
#include "support/ProgramComponents.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  engine::Log::SetEnabled(false);
  engine::Application::SetAssetPath(MATCH3_ASSETS);
  auto dir = std::filesystem::temp_directory_path() / ("match3-test-" + std::to_string(::getpid()));
  engine::Application::SetPersistentDataPath(dir.string());
  RegisterProgramComponents();
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return rc;
}
