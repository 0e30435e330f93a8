/*
 * Wraps POSIX and std::filesystem calls so that file errors come back as return values.
 * WriteFileAtomic fills a temporary file beside the target and renames it over the target, so
 * readers find either the old content or the new. A hook can refuse individual steps of a write,
 * which then takes its normal failure path. RemoveLeftoverTemporaries clears up after interrupted
 * writes and depends on the names OpenTemporary builds.
 */
#include "engine/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
std::function<bool(WriteStep, const std::string&)>& Hook() {
  static std::function<bool(WriteStep, const std::string&)> h;
  return h;
}
// Without a hook every step may go ahead; a hook that returns false makes the step count as
// failed.
bool Allowed(WriteStep step, const std::string& path) { return !Hook() || Hook()(step, path); }

// A name no other write uses: the process id keeps two programs apart, the count two writes
// of one program, and O_EXCL anything else (another machine on a shared folder).
int OpenTemporary(const std::string& path, std::string& tmp) {
  static std::atomic<unsigned> count{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Kept in the target's folder, because rename cannot cross file systems.
    tmp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(count++);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Only a name already in use is worth another try; any other error goes back to the caller
    // with errno intact.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}
}  // namespace

std::optional<std::string> FileSystem::ReadFile(const std::string& path) {
  std::string error;
  return ReadFile(path, error);
}

std::optional<std::string> FileSystem::ReadFile(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  // Opening a folder for reading succeeds, so it has to be caught here to give a clear message.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    error = "is a folder";
    return std::nullopt;
  }
  std::string out;
  // The size is only a hint for the allocation. The loop reads until the end, so a file that
  // reports 0 or grows meanwhile is still read, and an empty file gives an empty string, not
  // nullopt.
  if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  while (true) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

bool FileSystem::WriteFileAtomic(const std::string& path, std::string_view data) {
  std::string tmp;
  auto fail = [&](const char* what, int fd) {
    // Saved first, because close and unlink can overwrite errno.
    int err = errno;
    if (fd >= 0) ::close(fd);
    if (!tmp.empty()) ::unlink(tmp.c_str());
    Log::Error(std::string("write failed (") + what + "): " + path + (err ? std::string(": ") + std::strerror(err) : ""));
    return false;
  };
  // Keeps an old error from being logged when the hook refuses the open.
  errno = 0;
  if (!Allowed(WriteStep::Open, path)) return fail("open", -1);
  int fd = OpenTemporary(path, tmp);
  if (fd < 0) {
    // The last name tried was not created by this call, so fail must not unlink it.
    tmp.clear();
    return fail("open", -1);
  }
  if (!Allowed(WriteStep::Write, path)) return fail("write", fd);
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("write", fd);
    }
    // write may take only part of the data; the loop carries on from there.
    done += static_cast<size_t>(n);
  }
  // Flushed before the rename, or a crash could leave the final name pointing at incomplete data.
  if (!Allowed(WriteStep::Flush, path) || ::fsync(fd) != 0) return fail("flush", fd);
  // The descriptor is not closed again after a failed close, hence -1.
  if (::close(fd) != 0) return fail("close", -1);
  if (!Allowed(WriteStep::Rename, path) || ::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename", -1);
  // The rename is only durable once the folder itself is on disk.
  if (Allowed(WriteStep::SyncFolder, path)) {
    // A bare file name has no parent path, so the current folder is synced. A failure here still
    // returns true, as the new content is already in place.
    fs::path dir = fs::path(path).parent_path();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
  }
  return true;
}

bool FileSystem::Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}
bool FileSystem::IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}
bool FileSystem::CreateDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // Asks for the end state, so a folder that already existed counts as success.
  return fs::is_directory(path, ec);
}
bool FileSystem::RemoveAll(const std::string& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
  // A path that does not exist is no error here, whereas Remove returns false for one.
  return !ec;
}
bool FileSystem::Remove(const std::string& path) {
  std::error_code ec;
  return fs::remove(path, ec);
}
bool FileSystem::Rename(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

FileSystem::MoveResult FileSystem::RenameNoReplace(const std::string& from, const std::string& to, std::string* error) {
  auto failed = [&](int err) {
    if (error) *error = std::strerror(err);
    return MoveResult::Failed;
  };
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return MoveResult::Moved;
  if (errno == EEXIST) return MoveResult::Taken;
  // These two codes mean the call or its flag is not supported; anything else is a real failure.
  if (errno != EINVAL && errno != ENOSYS) return failed(errno);
  // A file system without the no-replace rename: a hard link fails on a taken name too.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return MoveResult::Moved;
  }
  if (errno == EEXIST) return MoveResult::Taken;
  // Nor hard links: look first, then rename.
  struct stat st {};
  // lstat does not follow links, so even a dangling symbolic link counts as taken.
  if (::lstat(to.c_str(), &st) == 0) return MoveResult::Taken;
  if (::rename(from.c_str(), to.c_str()) != 0) return failed(errno);
  return MoveResult::Moved;
}

void FileSystem::RemoveLeftoverTemporaries(const std::string& path) {
  const fs::path p(path);
  // For "save.dat" this matches "save.dat.tmp" and "save.dat.tmp.123.0" but not "save.dat.tmpx".
  // The temporary of a write in progress matches too, so call this only when none is running for
  // the path.
  const std::string plain = p.filename().string() + ".tmp", numbered = plain + ".";
  std::error_code ec;
  for (fs::directory_iterator it(p.has_parent_path() ? p.parent_path() : fs::path("."), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if ((name == plain || name.rfind(numbered, 0) == 0) && it->is_regular_file(ec)) fs::remove(it->path(), ec);
  }
}
// Passing an empty function removes the hook.
void FileSystem::SetFaultHook(std::function<bool(WriteStep, const std::string&)> hook) { Hook() = std::move(hook); }

}  // namespace engine
