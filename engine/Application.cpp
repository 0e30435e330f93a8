#include "engine/Application.h"

#include <cstdlib>
#include <cstring>

#include "engine/FileSystem.h"

#ifndef MATCH3_DEFAULT_ASSET_DIR
#define MATCH3_DEFAULT_ASSET_DIR "assets"
#endif

namespace engine {
namespace {
struct AppState {
  std::string dataPath;
  std::string assetPath;
  RuntimePlatform platform = RuntimePlatform::Desktop;
  bool quit = false;
};
AppState& A() {
  static AppState a;
  return a;
}
}  // namespace

int Application::targetFrameRate = 60;
int Application::vSyncCount = 0;
int Screen::width = 720;
int Screen::height = 1280;

std::string Application::persistentDataPath() {
  auto& a = A();
  if (a.dataPath.empty()) {
    if (const char* env = std::getenv("MATCH3_DATA_DIR"); env && *env) {
      a.dataPath = env;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
      a.dataPath = std::string(xdg) + "/match3";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
      a.dataPath = std::string(home) + "/.local/share/match3";
    } else {
      a.dataPath = ".match3";
    }
  }
  FileSystem::CreateDirectories(a.dataPath);
  return a.dataPath;
}
void Application::SetPersistentDataPath(const std::string& path) { A().dataPath = path; }

std::string Application::assetPath() {
  auto& a = A();
  if (a.assetPath.empty()) {
    const char* env = std::getenv("MATCH3_ASSETS");
    a.assetPath = (env && *env) ? env : MATCH3_DEFAULT_ASSET_DIR;
  }
  return a.assetPath;
}
void Application::SetAssetPath(const std::string& path) { A().assetPath = path; }

void Application::ParseCommandLine(int& argc, char** argv) {
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data-dir") == 0 && i + 1 < argc) {
      SetPersistentDataPath(argv[++i]);
    } else if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
      SetAssetPath(argv[++i]);
    } else {
      argv[out++] = argv[i];
    }
  }
  argc = out;
  argv[argc] = nullptr;
}

RuntimePlatform Application::platform() { return A().platform; }
void Application::SetPlatform(RuntimePlatform p) { A().platform = p; }
void Application::Quit() { A().quit = true; }
bool Application::QuitRequested() { return A().quit; }
void Application::ResetQuit() { A().quit = false; }

}  // namespace engine
