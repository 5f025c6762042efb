/*
 * Keeps one buffer per slot and copies each write to the front of the slot the caller picks.
 * Initialize can run again: it reuses the buffer names and only sets their storage anew.
 */
#include "engine/render/InstanceRing.h"

namespace engine {

InstanceRing::~InstanceRing() {
    for (GLuint buffer : _buffers) {
        if (buffer) glDeleteBuffers(1, &buffer);
    }
}

void InstanceRing::Initialize(std::size_t bytes) {
    for (std::size_t slot = 0; slot < SLOTS; ++slot) {
        if (!_buffers[slot]) glGenBuffers(1, &_buffers[slot]);
        glBindBuffer(GL_ARRAY_BUFFER, _buffers[slot]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_DYNAMIC_DRAW);
        _capacity[slot] = bytes;
    }
}

void InstanceRing::Write(std::size_t slot, const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, _buffers[slot]);
    // Capacity doubles until the data fits: 1000 bytes asked to hold 2500 become 4000. The old
    // contents are dropped, which the write from offset 0 allows.
    if (bytes > _capacity[slot]) {
        std::size_t capacity = _capacity[slot] ? _capacity[slot] : bytes;
        while (capacity < bytes) capacity *= 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
        _capacity[slot] = capacity;
        ++_respecified;
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace engine
