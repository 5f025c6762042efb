#pragma once
// What one frame asked the GPU to draw: every draw call of the 3D pass, the world-space and
// screen-space UI and the developer panel, and the vertices they submitted (each instance of
// an instanced draw counted in full, as the GPU runs its vertex stage for each; an indexed
// shape counts its distinct vertices, which is what that stage shades). The Renderer
// owns the frame's figures and clears them when it starts a frame; the other renderers of the
// window add theirs through a pointer the window backend hands them. Two additions per draw.
#include <cstdint>

namespace engine {

struct DrawStats {
    int drawCalls = 0;
    std::int64_t vertices = 0;

    void Count(std::int64_t vertexCount, std::int64_t instances = 1) {
        ++drawCalls;
        vertices += vertexCount * instances;
    }
};

}  // namespace engine
