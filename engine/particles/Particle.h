#pragma once
// One live particle, in world space. Plain record held by value in its ParticleSystem's fixed
// buffer; it lives from its emission until its age reaches its lifetime.
#include <glm/glm.hpp>

namespace engine {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};  // start colour; the lifetime fade is applied when drawn
    float size = 1.0f;      // start size
    float age = 0.0f;
    float lifetime = 1.0f;
};

}  // namespace engine
