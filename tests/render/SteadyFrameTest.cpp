#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/render/Renderer.h"
#include "render/RenderFixture.h"

// Counts C++ heap allocations while armed. Replacing the global operator new covers this
// whole test program; unarmed it is the plain allocator. Sanitizer builds keep their own
// allocator (mixing the two is an error to them), so there the count is not taken.
#if !defined(__SANITIZE_ADDRESS__)
#define JETLINE_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

#ifdef JETLINE_COUNT_ALLOCATIONS
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

class SteadyFrame : public testing_support::RenderFixture {};

// Nothing changes between these frames, so drawing them must reuse every buffer.
TEST_F(SteadyFrame, RenderingAllocatesNothing) {
#ifndef JETLINE_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocations are counted in builds without sanitizers";
#endif
    MakeCamera({0, 6, -12}, {0, 0, 20});
    MakeLight({0.3f, -0.8f, 1}, 0.7f, glm::vec3(0.35f));
    for (int i = 0; i < 200; ++i) {
        MakeShape(static_cast<engine::PrimitiveType>(i % engine::PRIMITIVE_TYPE_COUNT),
                  {(i % 10) - 4.5f, 0.5f, (i / 10) * 2.0f}, {0.8f, 0.6f, 0.4f, 1.0f});
    }
    Frames(3);
    g_allocations = 0;
    g_counting = true;
    Frames(10);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(window->GetRenderer().LastFrame().meshes, 200);
}
