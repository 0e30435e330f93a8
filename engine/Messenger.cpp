/*
 * Keeps listener records in lists by event name, beside a count of records per owner that has to
 * change in step with them. Broadcast runs over a copy of the list, so callbacks may edit the real
 * one. The copy shares its records with the table, so the removed flag reaches a broadcast already
 * under way: a removed listener not yet called is skipped, while an added one waits for the next
 * broadcast.
 */
#include "engine/Messenger.h"

#include <map>
#include <memory>
#include <unordered_map>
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
// Listeners per owner: every destroyed object and component asks to be removed, and most
// own none, so they need not look through every list.
std::unordered_map<const void*, int>& Owners() {
  static std::unordered_map<const void*, int> o;
  return o;
}
// Marks and drops the owner's listeners in one list.
void Drop(std::vector<std::shared_ptr<Listener>>& v, const void* owner) {
  // The count falls by what this list lost: an owner with three listeners that loses two here
  // stays at 1. At 0 its entry goes, which lets RemoveAllOf return early.
  int dropped = 0;
  for (auto& l : v)
    if (l->owner == owner && !l->removed) {
      l->removed = true;
      ++dropped;
    }
  std::erase_if(v, [](auto& l) { return l->removed; });
  if (dropped == 0) return;
  auto it = Owners().find(owner);
  if (it != Owners().end() && (it->second -= dropped) <= 0) Owners().erase(it);
}
}  // namespace

void Messenger::AddListener(const std::string& name, const void* owner, Callback fn) {
  Table()[name].push_back(std::make_shared<Listener>(Listener{owner, std::move(fn)}));
  ++Owners()[owner];
}
void Messenger::RemoveListener(const std::string& name, const void* owner) {
  auto it = Table().find(name);
  if (it == Table().end()) return;
  Drop(it->second, owner);
}
void Messenger::RemoveAllOf(const void* owner) {
  if (!Owners().count(owner)) return;
  // Drop shrinks the lists but leaves the table's entries in place, so this loop stays valid.
  for (auto& [name, v] : Table()) Drop(v, owner);
  Owners().erase(owner);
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
  // Marked before the table is cleared, so that a broadcast in progress skips the rest of its
  // copy.
  for (auto& [name, v] : Table())
    for (auto& l : v) l->removed = true;
  Table().clear();
  Owners().clear();
}
int Messenger::ListenerCount(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace engine
