/*
 * Passes calls from the engine out to one bound host and brings the host's callbacks back to scene
 * objects found by name. Outbound calls look at the shared pointer on the spot and do nothing when
 * it is empty. Posted callbacks wait in a locked list until the input phase swaps it out and sends
 * them one by one through SendCallback. The recording host stores its calls as values, so tests
 * can compare them as text.
 */
#include "engine/HostBridge.h"

#include <mutex>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {
struct Posted {
  std::string object, method, arg;
};
// postedLock covers the posted list alone; host is read and replaced without it.
struct BridgeState {
  std::shared_ptr<Host> host;
  std::mutex postedLock;
  std::vector<Posted> posted;
};
BridgeState& B() {
  static BridgeState b;
  return b;
}
struct PostedInit {
  PostedInit() {
    Engine::AddSystem(EnginePhase::Input, [] { HostBridge::DeliverPosted(); });
    // A reset also drops callbacks still waiting, so none of them reaches objects of the next run.
    Engine::AddResetHandler([] {
      HostBridge::Unbind();
      std::lock_guard<std::mutex> lock(B().postedLock);
      B().posted.clear();
    });
  }
} g_postedInit;
}  // namespace

std::string HostArg::ToString() const {
  // The quotes keep the text "12" apart from the integer 12 in records.
  if (isText()) return "\"" + text() + "\"";
  if (isInt()) return std::to_string(integer());
  return flag() ? "true" : "false";
}

void HostBridge::Bind(std::shared_ptr<Host> host) { B().host = std::move(host); }
void HostBridge::Unbind() { B().host.reset(); }
bool HostBridge::isBound() { return B().host != nullptr; }
Host* HostBridge::host() { return B().host.get(); }

// The host is held for the length of the call: a call may unbind it.
void HostBridge::CallInstance(const std::string& method, const HostArgs& args) {
  if (auto h = B().host) h->CallInstance(method, args);
}
bool HostBridge::CallInstanceBool(const std::string& method, const HostArgs& args) {
  auto h = B().host;
  return h ? h->CallInstanceBool(method, args) : false;
}
void HostBridge::CallStatic(const std::string& className, const std::string& method, const HostArgs& args) {
  if (auto h = B().host) h->CallStatic(className, method, args);
}

bool HostBridge::SendCallback(const std::string& objectName, const std::string& method, const std::string& arg) {
  // Written from inside the lambda, so it stays false when the object is missing and the lambda
  // returns early.
  bool delivered = false;
  World::Guard("host callback", nullptr, [&] {
    GameObject* go = GameObject::Find(objectName);
    if (!go) {
      Log::Warning("Host callback " + method + ": no object \"" + objectName + "\"");
      return;
    }
    delivered = go->SendMessage(method, arg);
    if (!delivered) Log::Warning("Host callback: no method \"" + method + "\" on \"" + objectName + "\"");
  });
  return delivered;
}

void HostBridge::PostCallback(const std::string& objectName, const std::string& method, const std::string& arg) {
  auto& b = B();
  std::lock_guard<std::mutex> lock(b.postedLock);
  b.posted.push_back({objectName, method, arg});
}

void HostBridge::DeliverPosted() {
  // The list is swapped out under the lock and sent after its release. A receiver may therefore
  // call PostCallback without deadlocking on the mutex; what it posts lands in the emptied list
  // and waits for the next delivery.
  std::vector<Posted> batch;
  {
    std::lock_guard<std::mutex> lock(B().postedLock);
    batch.swap(B().posted);
  }
  for (auto& p : batch) SendCallback(p.object, p.method, p.arg);
}

// ---------------------------------------------------------------- RecordingHost

std::string RecordingHost::Call::ToString() const {
  std::string s = kind == Kind::Static ? className + "." + method + "(" : method + "(";
  for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + args[i].ToString();
  return s + ")";
}

void RecordingHost::CallInstance(const std::string& method, const HostArgs& args) {
  calls_.push_back({Kind::Instance, "", method, args});
}
bool RecordingHost::CallInstanceBool(const std::string& method, const HostArgs& args) {
  calls_.push_back({Kind::InstanceBool, "", method, args});
  // Looked up with find, not [], so that asking never adds an entry to the table.
  auto it = answers_.find(method);
  return it != answers_.end() && it->second;
}
void RecordingHost::CallStatic(const std::string& className, const std::string& method, const HostArgs& args) {
  calls_.push_back({Kind::Static, className, method, args});
}

std::vector<std::string> RecordingHost::Lines() const {
  std::vector<std::string> out;
  for (auto& c : calls_) out.push_back(c.ToString());
  return out;
}
int RecordingHost::Count(const std::string& method) const {
  int n = 0;
  for (auto& c : calls_) n += c.method == method;
  return n;
}
// The pointer aims into calls_: the next recorded call may move the storage and Clear empties it,
// so use the result before either.
const RecordingHost::Call* RecordingHost::Last(const std::string& method) const {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->method == method) return &*it;
  return nullptr;
}

}  // namespace engine
