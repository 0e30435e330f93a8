#include "engine/Messenger.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/Log.h"

namespace engine {
namespace {
struct Listener {
  const void* owner;
  Messenger::Callback fn;
  bool removed = false;
};
std::map<std::string, std::vector<std::shared_ptr<Listener>>>& Table() {
  static std::map<std::string, std::vector<std::shared_ptr<Listener>>> t;
  return t;
}
}  // namespace

void Messenger::AddListener(const std::string& name, const void* owner, Callback fn) {
  Table()[name].push_back(std::make_shared<Listener>(Listener{owner, std::move(fn)}));
}
void Messenger::RemoveListener(const std::string& name, const void* owner) {
  auto it = Table().find(name);
  if (it == Table().end()) return;
  auto& v = it->second;
  for (auto& l : v)
    if (l->owner == owner) l->removed = true;
  std::erase_if(v, [](auto& l) { return l->removed; });
}
void Messenger::RemoveAllOf(const void* owner) {
  for (auto& [name, v] : Table()) {
    for (auto& l : v)
      if (l->owner == owner) l->removed = true;
    std::erase_if(v, [](auto& l) { return l->removed; });
  }
}
void Messenger::Broadcast(const std::string& name) {
  auto it = Table().find(name);
  if (it == Table().end()) return;
  auto snapshot = it->second;  // a listener may add or remove listeners
  for (auto& l : snapshot) {
    if (l->removed) continue;
    try {
      l->fn();
    } catch (const std::exception& e) {
      Log::Error("Exception in listener of \"" + name + "\": " + e.what());
    } catch (...) {
      Log::Error("Unknown exception in listener of \"" + name + "\"");
    }
  }
}
void Messenger::Cleanup() {
  for (auto& [name, v] : Table())
    for (auto& l : v) l->removed = true;
  Table().clear();
}
int Messenger::ListenerCount(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace engine
