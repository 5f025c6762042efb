/*
 * Replaces the global operator new and delete with versions on malloc and free, adding one to an
 * atomic counter for each request, failed ones included.
 */
#include "app/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define JETLINE_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JETLINE_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef JETLINE_COUNT_ALLOCATIONS
#define JETLINE_COUNT_ALLOCATIONS 1
#endif

namespace jetline {
namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

long long CountedAllocations() { return g_allocations.load(std::memory_order_relaxed); }

}  // namespace jetline

#if JETLINE_COUNT_ALLOCATIONS
void* operator new(std::size_t size) {
    jetline::g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken here for a lack of memory, so a request for
    // 0 bytes asks for 1.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Goes through the form above, so an array counts once.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
