#pragma once
// The string-keyed event bus. Listeners take no arguments and are kept by owner, so an
// owner can take its own listener off again. Every listener is forgotten when a scene has
// loaded (after the new scene's objects exist, before their first frame).
#include <functional>
#include <string>

namespace engine {

class Messenger {
 public:
  using Callback = std::function<void()>;
  static void AddListener(const std::string& name, const void* owner, Callback fn);
  static void RemoveListener(const std::string& name, const void* owner);
  static void RemoveAllOf(const void* owner);
  // Calls every listener of the name in the order they were added; nothing happens when
  // there is none. Listeners added or removed during the broadcast take effect afterwards.
  static void Broadcast(const std::string& name);
  static void Cleanup();
  static int ListenerCount(const std::string& name);
};

}  // namespace engine
