// Not a reader: proof that the fuzz build stops on undefined behaviour as it does on a
// memory error. fuzz/run.sh feeds it "overflow" before fuzzing and requires it to stop.
#include <climits>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 8 && std::memcmp(data, "overflow", 8) == 0) {
    volatile int big = INT_MAX;
    volatile int sum = big + static_cast<int>(size);  // signed overflow
    (void)sum;
  }
  return 0;
}
