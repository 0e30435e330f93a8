#include "core/NotYet.h"

#include <set>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace game {
namespace {
std::set<std::string, std::less<>>& Said() {
  static std::set<std::string, std::less<>> s = [] {
    // Each run (and each test) hears every name once.
    engine::Engine::AddResetHandler([] { Said().clear(); });
    return std::set<std::string, std::less<>>{};
  }();
  return s;
}
}  // namespace

void NotYet(std::string_view what) {
  auto& said = Said();
  if (said.count(what)) return;
  said.emplace(what);
  engine::Log::Info("Not yet: " + std::string(what));
}

}  // namespace game
