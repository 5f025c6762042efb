#pragma once
// A vertex buffer for data rewritten every frame, sized once at start and written front to back
// like a ring: each write lands after the last one, so the driver never has to wait for the
// draws still reading earlier bytes, and the buffer is re-specified only when a write would run
// past its end (fresh storage, from the front again). A frame larger than the whole ring grows
// it once, to the next power of two. Owned by the renderer that streams through it; needs the
// GL context for its whole life. Works the same on GLES 3.0 and WebGL 2 (sub-data writes only).
#include <cstddef>

#include "engine/platform/GL.h"

namespace engine {

class StreamBuffer {
public:
    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Makes the GL buffer of `bytes` and leaves it bound to GL_ARRAY_BUFFER.
    void Initialize(std::size_t bytes);
    // Binds the buffer to GL_ARRAY_BUFFER and copies `bytes` in at a multiple of `stride`;
    // returns that offset in strides (the first vertex or instance of what was written).
    std::size_t Write(const void* data, std::size_t bytes, std::size_t stride);

    GLuint Buffer() const { return _buffer; }
    std::size_t Capacity() const { return _capacity; }
    // How many times the storage was re-specified since start, for checks that a steady frame does not.
    int Respecified() const { return _respecified; }

private:
    GLuint _buffer = 0;
    std::size_t _capacity = 0;
    std::size_t _offset = 0;  // where the next write may start, in bytes
    int _respecified = 0;
};

}  // namespace engine
