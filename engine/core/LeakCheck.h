#pragma once
// Under AddressSanitizer the leak check normally runs from an exit handler, while the GL
// driver's worker threads are being torn down; the checker walks every thread's stack and
// can fault on one that is half gone. Checking just before main returns, while those threads
// still sit idle, reports the same leaks without that race. A no-op in other builds.
// The driver's shader-cache thread can be busy writing at that moment too, so the sanitizer
// test preset turns Mesa's shader cache off (MESA_SHADER_CACHE_DISABLE in CMakePresets.json):
// then no driver thread is left at the check.

#if defined(__SANITIZE_ADDRESS__)
#define JETLINE_HAS_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JETLINE_HAS_LEAK_CHECK 1
#endif
#endif

#ifdef JETLINE_HAS_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

// Runs the end-of-process leak check now (it then does not run again at exit). On a leak
// the sanitizer reports it and ends the process with its own exit code, as at exit.
inline void RunLeakCheckNow() {
#ifdef JETLINE_HAS_LEAK_CHECK
    __lsan_do_leak_check();
#endif
}

}  // namespace engine
