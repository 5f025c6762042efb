/*
 * Appends each write to one GL vertex buffer at the next multiple of its stride, and takes fresh
 * storage from offset zero when the write would overrun the end.
 */
#include "engine/render/StreamBuffer.h"

namespace engine {

StreamBuffer::~StreamBuffer() {
    if (_buffer) glDeleteBuffers(1, &_buffer);
}

void StreamBuffer::Initialize(std::size_t bytes) {
    if (!_buffer) glGenBuffers(1, &_buffer);
    _capacity = bytes;
    _offset = 0;
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity), nullptr, GL_STREAM_DRAW);
}

std::size_t StreamBuffer::Write(const void* data, std::size_t bytes, std::size_t stride) {
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    // Rounds up to a whole stride, as the caller gets an index, not bytes: offset 100 with stride
    // 36 gives 108, returned as 3.
    std::size_t start = (_offset + stride - 1) / stride * stride;
    if (start + bytes > _capacity) {
        // Past the end: new storage, so last frame's draws keep the old one.
        while (bytes > _capacity) _capacity = _capacity ? _capacity * 2 : stride;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity), nullptr, GL_STREAM_DRAW);
        ++_respecified;
        start = 0;
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(start), static_cast<GLsizeiptr>(bytes), data);
    _offset = start + bytes;
    return start / stride;
}

}  // namespace engine
