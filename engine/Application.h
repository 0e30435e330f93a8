#pragma once
// Facts about the running application: where its data lives, the platform, frame rate,
// screen size and the quit request.
#include <string>

namespace engine {

enum class RuntimePlatform { Desktop, Phone };

class Application {
 public:
  // The persistent data folder: --data-dir, else $MATCH3_DATA_DIR, else the user data folder
  // ($XDG_DATA_HOME/match3 or ~/.local/share/match3). Created on first use.
  static std::string persistentDataPath();
  static void SetPersistentDataPath(const std::string& path);
  // The asset folder: --assets, else $MATCH3_ASSETS, else the folder the build names.
  static std::string assetPath();
  static void SetAssetPath(const std::string& path);
  // Reads and removes the engine's own flags (--data-dir DIR, --assets DIR) from argv.
  // False, with the reason, when one of them has no value.
  static bool ParseCommandLine(int& argc, char** argv, std::string& error);
  // False, with the true cause, when the asset folder is missing or not a folder.
  static bool CheckAssetFolder(std::string& error);
  // Makes sure the data folder exists and is writable, and holds a lock on it for the rest of
  // the run, so that a second copy of the game on the same folder cannot write beside this
  // one. False, with the cause, when the folder cannot be used or another copy holds it.
  static bool LockDataFolder(std::string& error);
  static void UnlockDataFolder();
  static bool HoldsDataFolderLock();

  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform p);
  static bool isEditor() { return false; }

  static int targetFrameRate;
  static int vSyncCount;

  static void Quit();
  static bool QuitRequested();
  static void ResetQuit();
};

class Screen {
 public:
  static int width;
  static int height;
};

}  // namespace engine
