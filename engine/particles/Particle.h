#pragma once
// One live particle, in world space. Plain record held by value in its ParticleSystem's fixed
// buffer; it lives from its emission until its age reaches its lifetime.
//
// Laid out in four-float rows so a step moves a particle with two vector loads: the position
// with the age, the velocity with the lifetime.
#include <cstddef>

#include <glm/glm.hpp>

namespace engine {

struct alignas(16) Particle {
    glm::vec3 position{0.0f};
    float age = 0.0f;
    glm::vec3 velocity{0.0f};
    float lifetime = 1.0f;
    glm::vec4 color{1.0f};  // start colour; the lifetime fade is applied when drawn
    float size = 1.0f;      // start size
};

static_assert(sizeof(glm::vec3) == 3 * sizeof(float) && offsetof(Particle, age) == 12 &&
                  offsetof(Particle, velocity) == 16 && offsetof(Particle, lifetime) == 28,
              "a particle's rows are four packed floats");

}  // namespace engine
