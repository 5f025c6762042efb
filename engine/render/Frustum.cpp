/*
 * Extracts six planes from a view-projection matrix and tests bounds against them by signed
 * distance. The intersection tests stop at the first plane that has the whole shape outside, and
 * ContainsBox at the first plane the box crosses. WorldBox turns a model's local bounds into the
 * axis-aligned form the box tests take.
 */
#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
    // Each plane is the last row of the matrix plus or minus one of the others.
    const glm::vec4 x(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 y(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 z(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 w(m[0][3], m[1][3], m[2][3], m[3][3]);
    // The clip condition -w <= x means w + x >= 0, and x <= w means w - x >= 0; y and z follow
    // likewise.
    _planes = {w + x, w - x, w + y, w - y, w + z, w - z};
    for (glm::vec4& plane : _planes) {
        const float length = glm::length(glm::vec3(plane));
        // With unit normals the dot product is a distance in world units, comparable to a radius.
        if (length > 0.0f) plane /= length;
    }
}

bool Frustum::IntersectsSphere(const glm::vec3& center, float radius) const {
    for (const glm::vec4& plane : _planes) {
        if (glm::dot(glm::vec3(plane), center) + plane.w < -radius) return false;
    }
    return true;
}

bool Frustum::IntersectsBox(const glm::vec3& center, const glm::vec3& halfSize) const {
    for (const glm::vec4& plane : _planes) {
        const glm::vec3 normal(plane);
        // How far the box reaches towards the inside along this plane's normal.
        const float reach = glm::dot(glm::abs(normal), halfSize);
        if (glm::dot(normal, center) + plane.w < -reach) return false;
    }
    return true;
}

bool Frustum::ContainsBox(const glm::vec3& center, const glm::vec3& halfSize) const {
    for (const glm::vec4& plane : _planes) {
        const glm::vec3 normal(plane);
        if (glm::dot(normal, center) + plane.w < glm::dot(glm::abs(normal), halfSize)) return false;
    }
    return true;
}

void Frustum::WorldBox(const glm::mat4& model, const glm::vec3& localCenter, const glm::vec3& localHalfSize,
                       glm::vec3& center, glm::vec3& halfSize) {
    center = glm::vec3(model * glm::vec4(localCenter, 1.0f));
    const glm::mat3 linear(model);
    // Absolute columns add up each axis's reach: half sizes of 1 turned 45 degrees about y reach
    // 1.414 along x and z.
    halfSize = glm::abs(linear[0]) * localHalfSize.x + glm::abs(linear[1]) * localHalfSize.y +
               glm::abs(linear[2]) * localHalfSize.z;
}

}  // namespace engine
