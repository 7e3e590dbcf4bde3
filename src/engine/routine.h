#pragma once
// Multi-frame routines as C++20 coroutines. A routine yields instructions:
//   co_yield nullptr;                      empty yield: the scheduler resumes it in the next frame
//   co_yield WaitSeconds{2};               scaled seconds; resumes in the first frame at or past the end
//   co_yield WaitEndOfFrame{};             after rendering, this frame (next frame when yielded there)
//   co_yield handle;  (RoutineHandle)      until that routine ends or is stopped
//   co_yield otherRoutine();  (Routine)    runs it nested on the same behaviour and waits for its end
//   co_yield operation;  (AsyncOperation)  until the operation completes; resumes in the frame after
//   co_yield <any other value>;            kept as a value; the scheduler treats it as an empty yield
// A routine may also be driven by hand with next() and current(), without the scheduler.
// An exception thrown inside a routine (std::exception) is logged as an error and ends the routine.
#include <any>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "engine/engine_key.h"

namespace engine {

class Routine;

// Something that completes over frames (scene loads and unloads, asset release).
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  // False when the operation could not do its work (the reason went to the log).
  bool succeeded() const { return succeeded_; }
  long doneFrame() const { return doneFrame_; }
  // The engine's own operations (see engine/engine_key.h).
  void setProgress(EngineKey, float p) { progress_ = p; }
  void complete(EngineKey, long frame, bool ok) {
    done_ = true;
    progress_ = 1;
    succeeded_ = ok;
    doneFrame_ = frame;
  }

 private:
  bool done_ = false;
  bool succeeded_ = false;
  float progress_ = 0;
  long doneFrame_ = -1;
};

// Shared state of a running routine, observed through RoutineHandle.
struct RoutineState {
  bool running = true;
  std::string name;
};

class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool isRunning() const { return state_ && state_->running; }
  bool valid() const { return state_ != nullptr; }
  const std::shared_ptr<RoutineState>& state() const { return state_; }
  friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.state_ == b.state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

struct WaitSeconds {
  double seconds = 0;
};
struct WaitEndOfFrame {};
struct WaitRoutine {
  RoutineHandle handle;
};
struct WaitAsync {
  std::shared_ptr<AsyncOperation> operation;
};
// A nested routine was yielded; take it with Routine::takeNested().
struct NestedRoutine {};
// Any other yielded value.
struct YieldedValue {
  std::any value;
};

// What a routine yielded last: std::monostate is the empty yield.
using Instruction =
    std::variant<std::monostate, WaitSeconds, WaitEndOfFrame, WaitRoutine, WaitAsync, NestedRoutine, YieldedValue>;

class Routine {
 public:
  struct promise_type {
    Instruction current;
    std::unique_ptr<Routine> nested;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always yield_value(std::nullptr_t) {
      current = std::monostate{};
      return {};
    }
    std::suspend_always yield_value(WaitSeconds w) {
      current = w;
      return {};
    }
    std::suspend_always yield_value(WaitEndOfFrame w) {
      current = w;
      return {};
    }
    std::suspend_always yield_value(RoutineHandle h) {
      current = WaitRoutine{std::move(h)};
      return {};
    }
    std::suspend_always yield_value(WaitRoutine w) {
      current = std::move(w);
      return {};
    }
    std::suspend_always yield_value(std::shared_ptr<AsyncOperation> op) {
      current = WaitAsync{std::move(op)};
      return {};
    }
    std::suspend_always yield_value(Routine&& r);
    template <class T>
    std::suspend_always yield_value(T&& value) {
      current = YieldedValue{std::any(std::forward<T>(value))};
      return {};
    }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      destroy();
      h_ = o.h_;
      o.h_ = nullptr;
    }
    return *this;
  }
  ~Routine() { destroy(); }

  // Advances to the next yield. False when the routine has ended (or holds nothing).
  bool next();
  // The instruction of the last yield.
  const Instruction& current() const;
  bool done() const { return !h_ || h_.done(); }
  bool valid() const { return h_ != nullptr; }
  // After a NestedRoutine yield: the routine that was yielded.
  std::unique_ptr<Routine> takeNested();

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  void destroy() {
    if (h_) h_.destroy();
    h_ = nullptr;
  }
  std::coroutine_handle<promise_type> h_;
};

inline std::suspend_always Routine::promise_type::yield_value(Routine&& r) {
  nested = std::make_unique<Routine>(std::move(r));
  current = NestedRoutine{};
  return {};
}

}  // namespace engine
