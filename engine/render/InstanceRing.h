#pragma once
// Per-instance data rewritten every frame, through a few buffers used in turn, one per frame:
// each is sized at start and written from its front, so its storage is never re-specified in
// steady play, and the one written is never the one a frame still in flight reads (the window
// keeps at most two frames in flight). A frame needing more than a buffer holds grows that one
// to the next power of two. The attribute layout stays put, which is why this is not one
// buffer with moving offsets: a driver may build new vertex-fetch code for every new offset.
// Owned by the Renderer, per shape and for the particles; needs the GL context for its life.
#include <array>
#include <cstddef>

#include "engine/platform/GL.h"

namespace engine {

class InstanceRing {
public:
    static constexpr std::size_t SLOTS = 3;

    InstanceRing() = default;
    ~InstanceRing();
    InstanceRing(const InstanceRing&) = delete;
    InstanceRing& operator=(const InstanceRing&) = delete;

    // Makes the buffers, `bytes` each.
    void Initialize(std::size_t bytes);
    GLuint Buffer(std::size_t slot) const { return _buffers[slot]; }
    // Copies `bytes` to the front of `slot`'s buffer, leaving it bound to GL_ARRAY_BUFFER.
    void Write(std::size_t slot, const void* data, std::size_t bytes);
    // How many times a buffer's storage was re-specified to grow since start.
    int Respecified() const { return _respecified; }

private:
    std::array<GLuint, SLOTS> _buffers{};
    std::array<std::size_t, SLOTS> _capacity{};
    int _respecified = 0;
};

}  // namespace engine
