/*
 * Steps a point straight towards a target without overshooting it.
 */
#include "game/gameplay/VectorMath.h"

#include <cmath>

namespace jetline {

glm::vec3 VectorMath::MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
    const glm::vec3 v = target - current;
    const float q = glm::dot(v, v);
    // The zero check guards the division below; squaring hides a negative step's sign, so that is
    // tested first.
    if (q == 0.0f || (maxDistanceDelta >= 0.0f && q <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + v / std::sqrt(q) * maxDistanceDelta;
}

}  // namespace jetline
