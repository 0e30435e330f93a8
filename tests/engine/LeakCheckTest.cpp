// The test preset keeps leak reports about our own code: leaks inside system libraries are
// suppressed, and a leak of ours must still be caught.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

namespace {
constexpr uintptr_t kMask = 0x5a5a5a5a5a5a5a5aull;

// The only trace of the block is its address scrambled, so the leak checker finds nothing
// that points at it.
[[gnu::noinline]] uintptr_t LoseABlock() {
  char* p = new char[4096];
  p[0] = 1;
  return reinterpret_cast<uintptr_t>(p) ^ kMask;
}
}  // namespace

TEST(LeakCheck, ALeakInOurOwnCodeIsStillReported) {
  if (const char* o = std::getenv("LSAN_OPTIONS")) {
    const std::string options = o;
    EXPECT_NE(options.find("suppressions="), std::string::npos) << options;
  }
  ASSERT_EQ(__lsan_do_recoverable_leak_check(), 0) << "nothing leaked before";
  const uintptr_t hidden = LoseABlock();
  EXPECT_NE(__lsan_do_recoverable_leak_check(), 0);
  delete[] reinterpret_cast<char*>(hidden ^ kMask);
}
#endif
