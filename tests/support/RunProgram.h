#pragma once
// Runs one of our programs as a user would, without a shell: arguments as given, standard
// input from a text, standard output and error kept apart. `unprivileged` runs it as the
// user "nobody" when the tests run as root, so that file permissions mean what they mean
// for a player.
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/FileSystem.h"
#include "support/TempDir.h"

namespace testsupport {

constexpr uid_t kNobody = 65534;

struct Ran {
  int status = -1;  // the exit status, or -1 when the program did not exit by itself
  std::string out;
  std::string err;
};

struct RunOptions {
  std::vector<std::string> env;  // "NAME=value" sets, "-NAME" unsets
  std::string input;
  bool unprivileged = false;

  RunOptions& Env(std::vector<std::string> e) { return env = std::move(e), *this; }
  RunOptions& Input(std::string text) { return input = std::move(text), *this; }
  RunOptions& Unprivileged() { return unprivileged = true, *this; }
};

inline Ran RunProgram(const std::vector<std::string>& args, const RunOptions& o = {}) {
  TempDir io;
  const std::string in = io.file("in"), out = io.file("out"), err = io.file("err");
  engine::FileSystem::WriteFileAtomic(in, o.input);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fi = ::open(in.c_str(), O_RDONLY), fo = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666),
              fe = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fi < 0 || fo < 0 || fe < 0) ::_exit(126);
    ::dup2(fi, 0);
    ::dup2(fo, 1);
    ::dup2(fe, 2);
    for (const std::string& e : o.env) {
      if (!e.empty() && e[0] == '-') ::unsetenv(e.c_str() + 1);
      else if (auto eq = e.find('='); eq != std::string::npos) ::setenv(e.substr(0, eq).c_str(), e.c_str() + eq + 1, 1);
    }
    if (o.unprivileged && ::geteuid() == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(126);
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  Ran r;
  int st = 0;
  if (pid > 0 && ::waitpid(pid, &st, 0) == pid && WIFEXITED(st)) r.status = WEXITSTATUS(st);
  r.out = engine::FileSystem::ReadFile(out).value_or("");
  r.err = engine::FileSystem::ReadFile(err).value_or("");
  return r;
}

}  // namespace testsupport
