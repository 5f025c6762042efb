#pragma once
// Counts C++ heap allocations while armed. Replacing the global operator new covers the whole
// test program, so include this in exactly one source per program; unarmed it is the plain
// allocator. Sanitizer builds keep their own allocator (mixing the two is an error to them),
// so there the count is not taken and JETLINE_COUNT_ALLOCATIONS stays undefined.
// GCC says so with __SANITIZE_ADDRESS__, clang through __has_feature.
#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define JETLINE_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JETLINE_SANITIZED_BUILD 1
#endif
#endif
#if !defined(JETLINE_SANITIZED_BUILD)
#define JETLINE_COUNT_ALLOCATIONS 1
#endif

namespace testing_support {
inline std::atomic<bool> g_counting{false};
inline std::atomic<long> g_allocations{0};

[[gnu::noinline]] inline void* CountedAllocate(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

// The allocations `step` makes, counted from zero.
template <typename Step>
long AllocationsDuring(Step&& step) {
    g_allocations = 0;
    g_counting = true;
    step();
    g_counting = false;
    return g_allocations.load();
}
}  // namespace testing_support

#ifdef JETLINE_COUNT_ALLOCATIONS
// Out of line: inlined, GCC would pair a visible malloc in one with a free in another and warn
// that new and free are mismatched at every delete.
[[gnu::noinline]] void* operator new(std::size_t size) { return testing_support::CountedAllocate(size); }
[[gnu::noinline]] void* operator new[](std::size_t size) { return testing_support::CountedAllocate(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
