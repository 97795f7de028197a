#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, Until };
    Kind kind = Kind::NextFrame;
    float seconds = 0.0f;
    std::function<bool()> until;
};

/// A timed routine: a C++20 coroutine returning Routine, started with Component::StartCoroutine.
/// It runs at once up to its first co_await, and then resumes once per frame, after Update, when
/// what it waits for has come. It stops when its component's object is destroyed or deactivated.
///
///   engine::Routine Countdown() {
///       co_await engine::WaitForSecondsRealtime{0.7f};
///       ...
///   }
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits the given seconds of scaled game time (a time scale of 0.01 makes it 100 times longer).
struct WaitForSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::GameSeconds, seconds, {}}}; }
};

/// Waits the given seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::RealSeconds, seconds, {}}}; }
};

/// Waits until the next frame.
struct NextFrame {
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::NextFrame, 0, {}}}; }
};

/// Waits until the predicate holds; it is tested once a frame.
struct WaitUntil {
    std::function<bool()> predicate;
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::Until, 0, predicate}}; }
};

}  // namespace engine
