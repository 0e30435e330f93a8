#include "engine/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
bool Allowed(WriteStep step, const std::string& path) { return !Hook() || Hook()(step, path); }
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
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    error = "is a folder";
    return std::nullopt;
  }
  std::string out;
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
  const std::string tmp = path + ".tmp";
  auto fail = [&](const char* what, int fd) {
    int err = errno;
    if (fd >= 0) ::close(fd);
    std::error_code ec;
    fs::remove(tmp, ec);
    Log::Error(std::string("write failed (") + what + "): " + path + (err ? std::string(": ") + std::strerror(err) : ""));
    return false;
  };
  errno = 0;
  if (!Allowed(WriteStep::Open, path)) return fail("open", -1);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("open", -1);
  if (!Allowed(WriteStep::Write, path)) return fail("write", fd);
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("write", fd);
    }
    done += static_cast<size_t>(n);
  }
  if (!Allowed(WriteStep::Flush, path) || ::fsync(fd) != 0) return fail("flush", fd);
  if (::close(fd) != 0) return fail("close", -1);
  if (!Allowed(WriteStep::Rename, path) || ::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename", -1);
  // The rename is only durable once the folder itself is on disk.
  if (Allowed(WriteStep::SyncFolder, path)) {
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
  return fs::is_directory(path, ec);
}
bool FileSystem::RemoveAll(const std::string& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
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
void FileSystem::SetFaultHook(std::function<bool(WriteStep, const std::string&)> hook) { Hook() = std::move(hook); }

}  // namespace engine
