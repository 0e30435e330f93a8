#include "core/Yielders.h"

#include <unordered_map>

namespace game {

namespace {
using Cache = std::unordered_map<float, engine::WaitForSeconds, Yielders::FloatComparer, Yielders::FloatComparer>;

// Built on first use; node-based, so references handed out survive later insertions.
Cache& TimeInterval() {
  static Cache cache = [] {
    Cache c;
    c.reserve(100);
    return c;
  }();
  return cache;
}
}  // namespace

const engine::WaitForSeconds& Yielders::GetWaitForSeconds(float seconds) {
  Cache& cache = TimeInterval();
  auto it = cache.find(seconds);
  if (it == cache.end()) it = cache.emplace(seconds, engine::WaitForSeconds(seconds)).first;
  return it->second;
}

std::size_t Yielders::CachedCount() { return TimeInterval().size(); }

}  // namespace game
