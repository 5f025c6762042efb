/*
 * Turns a caught exception into an error line, then passes it to the crash hook if one is set.
 * Report ties this together and lets nothing escape, as it is noexcept.
 */
#include "engine/core/Errors.h"

#include <cstdlib>
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {
CrashHook& Hook() {
    static CrashHook hook;
    return hook;
}
}  // namespace

std::string Guard::Describe(std::exception_ptr error) {
    try {
        // Rethrowing is how the exception's type is recovered; a thrown int, say, ends as "unknown
        // exception".
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
    return "no exception";
}

void Guard::Report(std::string_view where, std::exception_ptr error) noexcept {
    try {
        Log::Error(fmt::format("Unhandled exception in {}: {}", where, Describe(error)));
        // Logged first, so a hook that throws cannot lose the line.
        if (Hook()) Hook()(where, error);
    } catch (...) {
        // The crash hook itself failed; there is nowhere left to report it.
    }
}

void Guard::SetCrashHook(CrashHook hook) { Hook() = std::move(hook); }
void Guard::ClearCrashHook() { Hook() = nullptr; }

void AssertFailed(const char* expression, const char* file, int line) {
    Log::Error(fmt::format("Assertion failed: {} ({}:{})", expression, file, line));
    std::abort();
}

}  // namespace engine
