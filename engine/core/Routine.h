#pragma once
// A timed routine: a member coroutine of a component, started with Component::StartRoutine,
// owned by that component and destroyed with it. It waits in game time:
//   co_await NextFrame();      resumes in step 6 of the next frame
//   co_await WaitSeconds(s);   resumes in step 6 of the first later frame at which s seconds
//                              of game time have passed (frozen while the time scale is 0)
// Write routines as member functions: a capturing lambda's captures die at its first suspension.
#include <exception>

#include "engine/core/Coroutine.h"

namespace engine {

class RoutineScheduler;

class Routine {
public:
    struct promise_type {
        // What the routine waits for; set by the awaiters below.
        enum class Wait { NONE, NEXT_FRAME, SECONDS };
        Wait wait = Wait::NONE;
        double wakeTime = 0.0;
        long long suspendedFrame = 0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = other._handle;
            other._handle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the frame over (to the scheduler).
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

private:
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitSecondsAwaiter {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline NextFrameAwaiter NextFrame() { return {}; }
inline WaitSecondsAwaiter WaitSeconds(double seconds) { return {seconds}; }

}  // namespace engine
