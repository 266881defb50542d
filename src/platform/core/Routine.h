#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace furrow {

// What a suspended routine waits for.
struct WakeCondition {
    enum class Clock { NextFrame, GameTime, RealTime };
    Clock clock = Clock::NextFrame;
    double seconds = 0;
};

// A timed routine: a coroutine owned by a component and resumed by the
// engine once a frame when its wait is over.
//
//   Routine Loading::Count() {
//       co_await Wait(1.5);
//       ...
//   }
//   StartRoutine(Count());
class Routine {
public:
    struct promise_type {
        WakeCondition wake;
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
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

    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

struct WakeAwaiter {
    WakeCondition condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept { handle.promise().wake = condition; }
    void await_resume() const noexcept {}
};

// Game time: does not advance while the game speed is 0. A wait of 0 (or
// less) resumes on the next frame, never at once.
inline WakeAwaiter Wait(double seconds) { return {{WakeCondition::Clock::GameTime, seconds}}; }
inline WakeAwaiter WaitRealtime(double seconds) { return {{WakeCondition::Clock::RealTime, seconds}}; }
inline WakeAwaiter NextFrame() { return {{WakeCondition::Clock::NextFrame, 0}}; }

}  // namespace furrow
