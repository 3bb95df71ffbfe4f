#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace df {

/// What a suspended routine waits for before it is stepped again.
struct RoutineWait {
    enum class Kind { Frame, FixedStep, GameSeconds, RealSeconds, Until, Child };
    Kind kind = Kind::Frame;
    double value = 0.0;  // seconds to wait, turned into a deadline when the routine suspends
    std::function<bool()> predicate;
};

/// A timed sequence written as a C++ coroutine. It belongs to a component, which steps it once
/// per frame (or physics step) until it finishes, and stops it when destroyed.
///
///     Routine Blink() { for (int i = 0; i < 3; ++i) { Show(); co_await Wait::Seconds(0.2f); } }
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(_h); }
    bool Done() const { return !_h || _h.done(); }
    HandleType Native() const { return _h; }
    HandleType Release() { return std::exchange(_h, {}); }

    // Awaiting a routine runs it as a nested sequence; the caller resumes when it has finished.
    bool await_ready() const noexcept { return Done(); }
    void await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() const noexcept {}

private:
    void Destroy() {
        if (_h) _h.destroy();
        _h = {};
    }
    HandleType _h;
};

/// Awaitable returned by the Wait helpers.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

namespace Wait {
/// Resumes on the next frame.
inline WaitAwaiter Frame() { return {{RoutineWait::Kind::Frame, 0.0, {}}}; }
/// Resumes after the next physics step.
inline WaitAwaiter FixedStep() { return {{RoutineWait::Kind::FixedStep, 0.0, {}}}; }
/// Resumes once this many seconds of scaled game time have passed.
inline WaitAwaiter Seconds(double s) { return {{RoutineWait::Kind::GameSeconds, s, {}}}; }
/// Resumes once this many seconds of unscaled time have passed.
inline WaitAwaiter RealSeconds(double s) { return {{RoutineWait::Kind::RealSeconds, s, {}}}; }
/// Resumes on the first frame the predicate holds.
inline WaitAwaiter Until(std::function<bool()> p) { return {{RoutineWait::Kind::Until, 0.0, std::move(p)}}; }
}  // namespace Wait

}  // namespace df
