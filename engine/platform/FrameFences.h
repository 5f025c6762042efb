#pragma once
// Keeps the GPU at most FRAMES_IN_FLIGHT frames behind the game. A driver may queue frames far
// faster than it draws them (Mesa's llvmpipe does, under the offscreen driver, and the queue
// grows without bound); a fence after each frame, and a wait on the one of two frames back
// before the next is drawn, bound the queue. Owned by the window backend; it needs the GL
// context current for its whole life and goes before the context does.
#include <array>
#include <cstddef>

typedef struct __GLsync* GLsync;

namespace engine {

class FrameFences {
public:
    static constexpr std::size_t FRAMES_IN_FLIGHT = 2;

    FrameFences() = default;
    ~FrameFences();
    FrameFences(const FrameFences&) = delete;
    FrameFences& operator=(const FrameFences&) = delete;

    // Before drawing a frame: waits until the frame FRAMES_IN_FLIGHT back has been drawn.
    void WaitForFreeSlot();
    // After submitting a frame: marks its end.
    void FrameSubmitted();
    // Frames whose fence is still held (submitted, not yet waited for); at most FRAMES_IN_FLIGHT.
    std::size_t InFlight() const;

private:
    std::array<GLsync, FRAMES_IN_FLIGHT> _fences{};
    std::size_t _next = 0;  // the slot of the next frame, holding the fence of the frame two back
};

}  // namespace engine
