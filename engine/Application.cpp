/*
 * Keeps the process-wide facts of a run in one function-local static: the data and asset folders,
 * the platform, the quit flag and the lock on the data folder. Both folders are settled late: a
 * path that was set wins, otherwise the first read asks the environment and keeps the answer. So
 * ParseCommandLine should run before LockDataFolder, as moving the data folder afterwards drops
 * the lock. The checks report failure through a bool and an error text and leave the decision to
 * the caller.
 */
#include "engine/Application.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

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
  // -1 means no lock is held; otherwise this is the open descriptor that carries it.
  int lockFd = -1;
};
// Built on the first call, so it is ready even for code that runs during static initialisation.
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
    // A variable that is set but empty counts as unset and the next one is tried; the last resort
    // is relative to the working directory.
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
void Application::SetPersistentDataPath(const std::string& path) {
  // The lock belongs to the folder it was taken on.
  if (path != A().dataPath) UnlockDataFolder();
  A().dataPath = path;
}

std::string Application::assetPath() {
  auto& a = A();
  if (a.assetPath.empty()) {
    const char* env = std::getenv("MATCH3_ASSETS");
    a.assetPath = (env && *env) ? env : MATCH3_DEFAULT_ASSET_DIR;
  }
  return a.assetPath;
}
void Application::SetAssetPath(const std::string& path) { A().assetPath = path; }

bool Application::ParseCommandLine(int& argc, char** argv, std::string& error) {
  int out = 1;
  bool ok = true;
  for (int i = 1; i < argc; ++i) {
    const bool data = std::strcmp(argv[i], "--data-dir") == 0, assets = std::strcmp(argv[i], "--assets") == 0;
    if (!data && !assets) {
      // Kept arguments slide down over the removed ones: "game --assets a -x" becomes "game -x",
      // with -x moved from index 3 to 1 and argc 2.
      argv[out++] = argv[i];
      continue;
    }
    // A flag without its value must not fall back to the real home folder.
    if (i + 1 >= argc || argv[i + 1][0] == '\0' || std::strncmp(argv[i + 1], "--", 2) == 0) {
      if (ok) error = std::string(argv[i]) + " needs a folder";
      ok = false;
      // Only the flag is dropped here. In "--data-dir --assets x" the second flag is still read
      // and applied, while the result stays false.
      continue;
    }
    if (data) SetPersistentDataPath(argv[++i]);
    else SetAssetPath(argv[++i]);
  }
  argc = out;
  argv[argc] = nullptr;
  return ok;
}

bool Application::CheckAssetFolder(std::string& error) {
  const std::string dir = assetPath();
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) {
    error = "no assets folder at " + dir + ": " + std::strerror(errno) + " (give --assets DIR or set MATCH3_ASSETS)";
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    error = "the assets path " + dir + " is not a folder (give --assets DIR or set MATCH3_ASSETS)";
    return false;
  }
  // AT_EACCESS tests the effective user, the one that counts when files are opened. A folder needs
  // execute permission too, or the files in it cannot be reached.
  if (::faccessat(AT_FDCWD, dir.c_str(), R_OK | X_OK, AT_EACCESS) != 0) {
    error = "the assets folder " + dir + " cannot be read: " + std::strerror(errno);
    return false;
  }
  return true;
}

bool Application::LockDataFolder(std::string& error) {
  auto& a = A();
  // A second open of the file would count as another holder for flock and be refused, even within
  // this process.
  if (a.lockFd >= 0) return true;
  const std::string dir = persistentDataPath();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir)) {
    error = "the data folder " + dir + " cannot be made" + (ec ? ": " + ec.message() : std::string(": it is not a folder"));
    return false;
  }
  if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    error = "the data folder " + dir + " is not writable (" + std::strerror(errno) + "): the game could not save";
    return false;
  }
  const std::string file = dir + "/match3.lock";
  // Read-only is enough for the lock, so a lock file another user's run made still serves.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open " + file + ": " + std::strerror(errno);
    return false;
  }
  // The kernel lets go of the lock when the process ends, however it ends.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // close can overwrite errno, so the cause is saved first.
    const int err = errno;
    ::close(fd);
    error = err == EWOULDBLOCK ? "another copy of the game is running on the data folder " + dir
                               : "cannot lock " + file + ": " + std::strerror(err);
    return false;
  }
  a.lockFd = fd;
  return true;
}

bool Application::HoldsDataFolderLock() { return A().lockFd >= 0; }

// The lock file itself stays behind; its presence alone does not mean that a game is running.
void Application::UnlockDataFolder() {
  auto& a = A();
  if (a.lockFd < 0) return;
  ::close(a.lockFd);
  a.lockFd = -1;
}

RuntimePlatform Application::platform() { return A().platform; }
void Application::SetPlatform(RuntimePlatform p) { A().platform = p; }
void Application::Quit() { A().quit = true; }
bool Application::QuitRequested() { return A().quit; }
void Application::ResetQuit() { A().quit = false; }

}  // namespace engine
