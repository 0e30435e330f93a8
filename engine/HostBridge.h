#pragma once
// The bridge to the host app (the phone side that shows adverts, takes payments and so on).
// Outbound calls go to whatever host is bound; with none bound (the desktop, tests that do
// not care) every call is skipped and a call that answers reports false. Inbound callbacks
// name a scene object and a method and carry one text, like a message sent by name.
//
//   HostBridge::CallInstance("ShowNative", 960, 960, 60, -91);
//   bool video = HostBridge::CallInstanceBool("HasVideo");
//   HostBridge::CallStatic("CallMethod", "SLog", "ShowVideo");
//   HostBridge::SendCallback("AndroidSDKManager", "BuySuccess", "coin_pack_1");
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

// One plain argument: text, integer or flag. Built explicitly so that a string literal never
// turns into a flag.
class HostArg {
 public:
  HostArg(const char* s) : v_(std::string(s ? s : "")) {}
  HostArg(std::string s) : v_(std::move(s)) {}
  HostArg(int i) : v_(i) {}
  HostArg(bool b) : v_(b) {}
  bool isText() const { return std::holds_alternative<std::string>(v_); }
  bool isInt() const { return std::holds_alternative<int>(v_); }
  bool isBool() const { return std::holds_alternative<bool>(v_); }
  const std::string& text() const { return std::get<std::string>(v_); }
  int integer() const { return std::get<int>(v_); }
  bool flag() const { return std::get<bool>(v_); }
  // "\"abc\"", "12", "true": for records and log lines.
  std::string ToString() const;
  bool operator==(const HostArg&) const = default;

 private:
  std::variant<std::string, int, bool> v_;
};
using HostArgs = std::vector<HostArg>;

// What the host app implements (on the phone: the activity and its static helper classes).
class Host {
 public:
  virtual ~Host() = default;
  virtual void CallInstance(const std::string& method, const HostArgs& args) = 0;
  virtual bool CallInstanceBool(const std::string& method, const HostArgs& args) = 0;
  virtual void CallStatic(const std::string& className, const std::string& method, const HostArgs& args) = 0;
};

class HostBridge {
 public:
  static void Bind(std::shared_ptr<Host> host);
  static void Unbind();
  static bool isBound();
  static Host* host();

  static void CallInstance(const std::string& method, const HostArgs& args);
  static bool CallInstanceBool(const std::string& method, const HostArgs& args);
  static void CallStatic(const std::string& className, const std::string& method, const HostArgs& args);
  template <class... A>
    requires(!(std::is_same_v<std::decay_t<A>, HostArgs> || ...))
  static void CallInstance(const std::string& method, A&&... args) {
    CallInstance(method, HostArgs{HostArg(std::forward<A>(args))...});
  }
  template <class... A>
    requires(!(std::is_same_v<std::decay_t<A>, HostArgs> || ...))
  static bool CallInstanceBool(const std::string& method, A&&... args) {
    return CallInstanceBool(method, HostArgs{HostArg(std::forward<A>(args))...});
  }
  template <class... A>
    requires(!(std::is_same_v<std::decay_t<A>, HostArgs> || ...))
  static void CallStatic(const std::string& className, const std::string& method, A&&... args) {
    CallStatic(className, method, HostArgs{HostArg(std::forward<A>(args))...});
  }

  // A callback from the host: the active object of that name gets the method with the text
  // (GameObject::SendMessage, each receiver inside the engine's guard). A missing object or
  // a method nobody registered is logged; false then.
  static bool SendCallback(const std::string& objectName, const std::string& method, const std::string& arg);
  // The same from any thread: queued and delivered at the start of the next frame.
  static void PostCallback(const std::string& objectName, const std::string& method, const std::string& arg);
  // Delivers the queued callbacks now (the frame does this in its input phase).
  static void DeliverPosted();
};

// A host for tests: records every call in order and answers bool calls from a table.
class RecordingHost : public Host {
 public:
  enum class Kind { Instance, InstanceBool, Static };
  struct Call {
    Kind kind;
    std::string className;  // static calls only
    std::string method;
    HostArgs args;
    // "ShowNative(960, 960, 60, -91)", "CallMethod.SLog(\"ShowVideo\")".
    std::string ToString() const;
  };

  void CallInstance(const std::string& method, const HostArgs& args) override;
  bool CallInstanceBool(const std::string& method, const HostArgs& args) override;
  void CallStatic(const std::string& className, const std::string& method, const HostArgs& args) override;

  // The answer of bool calls of that method; false when never set.
  void SetAnswer(const std::string& method, bool answer) { answers_[method] = answer; }

  const std::vector<Call>& calls() const { return calls_; }
  // Every call as ToString, in order.
  std::vector<std::string> Lines() const;
  // Calls of that method (instance or static).
  int Count(const std::string& method) const;
  const Call* Last(const std::string& method) const;
  void Clear() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
  std::map<std::string, bool> answers_;
};

}  // namespace engine
