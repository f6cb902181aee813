#pragma once
// Timed routines as C++20 coroutines. A routine runs at once up to its first co_await, then the
// engine resumes it once per frame when its wait is over:
//   co_await Seconds(2);      // at least 2 s of scaled time, never in the same frame
//   co_await NextFrame();     // the next frame (also what Seconds(0) does)
//   co_await WaitUntil(fn);   // the first later frame at which fn() is true
// Routine parameters are taken by value: a coroutine outlives its caller's references.
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Coro.h"

namespace cp {

using RoutineId = uint64_t;

class Routine {
 public:
  struct promise_type {
    int64_t resumeAtUs = 0;      // scaled clock at which the wait is over
    uint64_t waitedInFrame = 0;  // frame in which the routine last suspended
    std::function<bool()> until;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  /// Hands the coroutine to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

/// Records a wait in the promise of the suspending routine (implemented with the engine clock).
void SuspendFor(Routine::promise_type& p, float seconds);
void SuspendUntil(Routine::promise_type& p, std::function<bool()> until);

/// Waits `seconds` of scaled game time (rounded to the microsecond); 0 or less waits one frame.
struct Seconds {
  float seconds = 0;
  explicit Seconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { SuspendFor(h.promise(), seconds); }
  void await_resume() const noexcept {}
};

/// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { SuspendFor(h.promise(), 0); }
  void await_resume() const noexcept {}
};

/// Waits until `condition` holds, checked once per frame from the next frame on.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { SuspendUntil(h.promise(), std::move(condition)); }
  void await_resume() const noexcept {}
};

}  // namespace cp
