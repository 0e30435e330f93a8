#pragma once
// For a few lines of a test, act as the user "nobody" when the tests run as root, so that a
// file made unreadable with chmod is unreadable to the code under test too. Outside root
// the permissions already hold and this does nothing.
#include <grp.h>
#include <unistd.h>

#include <vector>

namespace testsupport {

class Unprivileged {
 public:
  Unprivileged() {
    if (::geteuid() != 0) return;
    groups_.resize(static_cast<size_t>(::getgroups(0, nullptr)));
    groups_.resize(static_cast<size_t>(::getgroups(static_cast<int>(groups_.size()), groups_.data())));
    active_ = ::setgroups(0, nullptr) == 0 && ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
  }
  ~Unprivileged() {
    if (::geteuid() == kNobody && ::seteuid(0) != 0) return;
    if (::getegid() == kNobody) (void)::setegid(0);
    if (!groups_.empty()) (void)::setgroups(groups_.size(), groups_.data());
  }
  Unprivileged(const Unprivileged&) = delete;
  Unprivileged& operator=(const Unprivileged&) = delete;
  // False when running as root and the switch failed: the test cannot show what it means to.
  bool ok() const { return ::geteuid() != 0 || active_; }

 private:
  static constexpr uid_t kNobody = 65534;
  std::vector<gid_t> groups_;
  bool active_ = false;
};

}  // namespace testsupport
