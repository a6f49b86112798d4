// Coroutines for the drives' bus routines, so they read like the drive's own code: a
// routine waits for a line or for some time with co_await and carries on where it stopped.
//
// Co<T> is a lazily started coroutine that can be awaited by another one (the awaiting
// coroutine resumes when it finishes) or owned as the root of a chain. Destroying the root
// destroys every coroutine it is waiting on; that is how a drive drops what it was doing
// when ATN arrives. Nothing here knows about time; the drive's scheduler resumes the
// innermost waiting coroutine.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace sim {

namespace detail {

struct PromiseBase {
  std::coroutine_handle<> continuation = std::noop_coroutine();

  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      return h.promise().continuation;
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() { std::terminate(); }
};

template <class T>
struct Promise : PromiseBase {
  T value{};
  void return_value(T v) { value = std::move(v); }
  T Take() { return std::move(value); }
};

template <>
struct Promise<void> : PromiseBase {
  void return_void() {}
  void Take() {}
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Co {
 public:
  struct promise_type : detail::Promise<T> {
    Co get_return_object() {
      return Co(std::coroutine_handle<promise_type>::from_promise(*this));
    }
  };

  Co() = default;
  Co(Co&& other) noexcept : h_(std::exchange(other.h_, {})) {}
  Co& operator=(Co&& other) noexcept {
    if (this != &other) {
      Reset();
      h_ = std::exchange(other.h_, {});
    }
    return *this;
  }
  Co(const Co&) = delete;
  Co& operator=(const Co&) = delete;
  ~Co() { Reset(); }

  // As the root of a chain.
  void Start() { h_.resume(); }
  bool Done() const { return !h_ || h_.done(); }
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }

  // Awaited by another coroutine.
  bool await_ready() const noexcept { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
    h_.promise().continuation = awaiting;
    return h_;
  }
  T await_resume() { return h_.promise().Take(); }

 private:
  explicit Co(std::coroutine_handle<promise_type> h) : h_(h) {}
  std::coroutine_handle<promise_type> h_;
};

}  // namespace sim
