#pragma once
// The one error policy of Jetline, in one place:
// - Recoverable problems (bad files, bad settings, a missing scene) log one tagged line saying
//   what went wrong and what to do, and return a safe value. They never throw.
// - The kit throws only where its documented behaviour is to fail the call: an
//   InvalidOperationError (a list changed while it was walked) or an ArgumentError.
// - The engine catches at every callback boundary (lifecycle, triggers, UI events, coroutine
//   resumption, platform callbacks), writes one error line and hands the exception to the
//   crash hook (the remote-services package fills it in). See Guard below.
// - Misuse by our own code asserts in development builds (JETLINE_ASSERT).
// - Only a failed start-up ends the program. Destructors and teardown never throw.
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Base of every exception the kit throws on purpose.
class KitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A call made in a state where it is not allowed (a collection modified while walked).
class InvalidOperationError : public KitError {
public:
    using KitError::KitError;
};

// A call made with an argument outside its domain.
class ArgumentError : public KitError {
public:
    using KitError::KitError;
};

// The awaited task was cancelled.
class TaskCanceledError : public KitError {
public:
    TaskCanceledError() : KitError("A task was canceled.") {}
};

// Receives every exception caught at a callback boundary, with the place it was caught.
using CrashHook = std::function<void(std::string_view where, std::exception_ptr error)>;

class Guard {
public:
    // Runs fn; an exception escaping it is logged as
    // "Unhandled exception in <where>: <what>" and passed to the crash hook.
    template <class Fn>
    static void Invoke(std::string_view where, Fn&& fn) noexcept {
        try {
            fn();
        } catch (...) {
            Report(where, std::current_exception());
        }
    }

    static void Report(std::string_view where, std::exception_ptr error) noexcept;
    static std::string Describe(std::exception_ptr error);

    static void SetCrashHook(CrashHook hook);
    static void ClearCrashHook();
};

void AssertFailed(const char* expression, const char* file, int line);

}  // namespace engine

#ifndef NDEBUG
#define JETLINE_ASSERT(expr) ((expr) ? (void)0 : ::engine::AssertFailed(#expr, __FILE__, __LINE__))
#else
#define JETLINE_ASSERT(expr) ((void)0)
#endif
