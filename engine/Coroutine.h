#pragma once
// Timed sequences as C++20 coroutines. A sequence is a function returning Routine, started
// with Component::StartCoroutine; its component owns it and it ends by itself or when its
// owner's object is destroyed or deactivated.
//
//   Routine Board::DropLater(float delay) {
//     co_await WaitForSeconds(delay);
//     co_await Settle();            // a nested sequence: resumes when it has ended
//   }
//
// GCC 12: take parameters by value, never make a capturing lambda a coroutine, and never put
// co_await and a capturing lambda in one full expression.
#include <coroutine>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_), child_(std::move(o.child_)) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();
  Handle release() {
    auto h = h_;
    h_ = nullptr;
    return h;
  }
  bool valid() const { return static_cast<bool>(h_); }

  // co_await on a Routine inside another sequence runs it as a child of the same owner.
  // A child that failed with an exception ends its parent too (logged once, by the child).
  bool await_ready() const noexcept { return !h_; }
  bool await_suspend(std::coroutine_handle<> parent);
  void await_resume() const;

 private:
  Handle h_;
  std::shared_ptr<RoutineState> child_;  // while awaited
};

// A started sequence. Waiting on it (co_await) resumes when it has ended.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::shared_ptr<RoutineState> s) : s_(std::move(s)) {}
  bool IsRunning() const;
  explicit operator bool() const { return static_cast<bool>(s_); }
  bool await_ready() const noexcept;
  bool await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}
  const std::shared_ptr<RoutineState>& state() const { return s_; }

 private:
  std::shared_ptr<RoutineState> s_;
};

// Waits in game time: resumes on the first frame at or after that many seconds.
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};
// Waits in unscaled time.
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};
// Resumes in the next frame's sequence phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};
// Resumes at the end of the current frame, after drawing.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};
// Resumes after the next physics step.
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
