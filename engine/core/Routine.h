// Routines: C++20 coroutines that run across frames on the main thread. A routine waits with
// `co_await WaitForSeconds{s}`, `WaitForSecondsRealtime{s}`, `NextFrame{}`, `EndOfFrame{}`,
// `WaitUntil{pred}` or another routine (`co_await Other()`), and is started on a component.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

/// What a suspended routine waits for; the scheduler tests it each frame.
struct RoutineWait {
  enum class Kind { None, ScaledTime, UnscaledTime, NextFrame, EndOfFrame, Until, Child };
  Kind kind = Kind::None;
  double until = 0;        // time to reach, for the two time kinds
  std::int64_t frame = 0;  // frame in which the wait began
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::coroutine_handle<promise_type> child;         // innermost work happens here
    std::coroutine_handle<promise_type> continuation;  // who awaits this routine
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto parent = h.promise().continuation;
        if (parent) {
          parent.promise().child = {};
          return parent;
        }
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a child until it completes.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    handle_.promise().continuation = parent;
    parent.promise().child = handle_;
    parent.promise().wait = RoutineWait{};
    parent.promise().wait.kind = RoutineWait::Kind::Child;
    return handle_;
  }
  void await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
  }

 private:
  Handle handle_;
};

/// Identifies a started routine for StopRoutine; zero means none.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace detail {
void SetWait(Routine::promise_type& p, RoutineWait::Kind kind, double seconds);
}

/// Waits for seconds of scaled game time (never ends while the time scale is 0).
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h.promise(), RoutineWait::Kind::ScaledTime, seconds); }
  void await_resume() const noexcept {}
};

/// Waits for seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::SetWait(h.promise(), RoutineWait::Kind::UnscaledTime, seconds);
  }
  void await_resume() const noexcept {}
};

/// Resumes in the next frame, after its frame updates.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h.promise(), RoutineWait::Kind::NextFrame, 0); }
  void await_resume() const noexcept {}
};

/// Resumes at the end of the current frame, after rendering.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h.promise(), RoutineWait::Kind::EndOfFrame, 0); }
  void await_resume() const noexcept {}
};

/// Resumes in the first frame (from the next one on) in which predicate holds.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::SetWait(h.promise(), RoutineWait::Kind::Until, 0);
    h.promise().wait.predicate = predicate;
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
