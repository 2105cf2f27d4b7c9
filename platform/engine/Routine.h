// Timed routines: coroutines that wait scaled seconds or one frame between their steps.
#pragma once

#include "platform/engine/Coroutine.h"
#include <cstddef>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { None, Seconds, Frame };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double seconds = 0;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    // Frames come from a small pool: a weapon starts routines with every shot, and a steady fight
    // should not touch the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  // Runs up to the next wait; returns false once the routine has finished.
  bool resume() {
    if (done()) return false;
    handle_.promise().wait = WaitKind::None;
    handle_.resume();
    return !handle_.done();
  }
  const promise_type& promise() const { return handle_.promise(); }
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

 private:
  Handle handle_;
};

// co_await seconds(t): resume once t seconds of scaled time have passed (never in the same frame).
struct SecondsWait {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::Seconds;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

// co_await nextFrame(): resume in the next frame.
struct FrameWait {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::Frame; }
  void await_resume() const noexcept {}
};

inline SecondsWait seconds(double t) { return {t}; }
inline FrameWait nextFrame() { return {}; }

}  // namespace engine
