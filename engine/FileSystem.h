#pragma once
// Whole-file reads and safe whole-file writes. Every write goes to a temporary file of its
// own ("<file>.tmp.<process>.<n>") in the same folder, is flushed to disk, and then renamed
// over the file, so a crash leaves either the old or the new content, never a mix, and two
// writers never share a temporary file.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class WriteStep { Open, Write, Flush, Rename, SyncFolder };

class FileSystem {
 public:
  static std::optional<std::string> ReadFile(const std::string& path);
  // The same, with the cause of a failure ("is a folder", "Permission denied") in `error`.
  static std::optional<std::string> ReadFile(const std::string& path, std::string& error);
  // False (and a log line) when any step failed; the old file is then untouched and the
  // temporary file removed.
  static bool WriteFileAtomic(const std::string& path, std::string_view data);
  static bool Exists(const std::string& path);
  static bool IsDirectory(const std::string& path);
  static bool CreateDirectories(const std::string& path);
  static bool RemoveAll(const std::string& path);
  static bool Remove(const std::string& path);
  static bool Rename(const std::string& from, const std::string& to);
  // Renames only when nothing (file, folder or anything else) has the new name.
  enum class MoveResult { Moved, Taken, Failed };
  static MoveResult RenameNoReplace(const std::string& from, const std::string& to, std::string* error = nullptr);
  // Removes what writes to `path` left behind when they were cut short. Only for a process
  // that knows no other writer uses the folder (it holds the data folder's lock).
  static void RemoveLeftoverTemporaries(const std::string& path);

  // Test seam: called before each step of a write; returning false fails that step.
  // A hook that throws at Rename simulates a crash after the temporary file is complete.
  static void SetFaultHook(std::function<bool(WriteStep, const std::string& path)> hook);
};

}  // namespace engine
