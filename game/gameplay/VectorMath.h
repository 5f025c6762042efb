#pragma once
// Small vector helpers that several gameplay components share, so that the character, its
// followers and the camera target all step towards their targets by the very same rule.
// Stateless static functions.
#include <glm/glm.hpp>

namespace jetline {

class VectorMath {
public:
    // From `current` towards `target` by at most `maxDistanceDelta`: lands on the target when
    // it is in reach (or already there), else moves that far along the straight line. A
    // negative step moves away from the target.
    static glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);
};

}  // namespace jetline
