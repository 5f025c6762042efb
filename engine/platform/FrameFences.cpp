#include "engine/platform/FrameFences.h"

#include <epoxy/gl.h>

namespace engine {
namespace {

// A wait is cut short after this long, so a driver that never signals stalls no more than
// that per frame instead of freezing the game.
constexpr GLuint64 WAIT_NANOSECONDS = 1'000'000'000;

}  // namespace

FrameFences::~FrameFences() {
    for (GLsync& fence : _fences) {
        if (fence) glDeleteSync(fence);
        fence = nullptr;
    }
}

void FrameFences::WaitForFreeSlot() {
    GLsync& fence = _fences[_next];
    if (!fence) return;
    // The flush makes sure the fence itself reaches the GPU, or the wait could never end.
    glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, WAIT_NANOSECONDS);
    glDeleteSync(fence);
    fence = nullptr;
}

void FrameFences::FrameSubmitted() {
    GLsync& fence = _fences[_next];
    if (fence) glDeleteSync(fence);  // a frame submitted without WaitForFreeSlot first
    fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    _next = (_next + 1) % FRAMES_IN_FLIGHT;
}

std::size_t FrameFences::InFlight() const {
    std::size_t count = 0;
    for (GLsync fence : _fences) count += fence != nullptr;
    return count;
}

}  // namespace engine
