#pragma once
// The volume a camera sees, as six inward-facing planes in the world (sides, near, far), taken
// from the view-projection matrix. The renderer asks it whether a shape's bounds can show
// before handing the shape to the GPU. A plain value, rebuilt each frame from the camera.
// Tests are conservative: a box or sphere touching the volume counts as inside, and one just
// outside a corner (off two planes, each alone passing) may be kept; what is reported outside
// is never seen.
#include <array>

#include <glm/glm.hpp>

namespace engine {

class Frustum {
public:
    // Clip space as GL takes it: -w <= x, y, z <= w.
    explicit Frustum(const glm::mat4& viewProjection);

    bool IntersectsSphere(const glm::vec3& center, float radius) const;
    // A box given by its centre and its half sizes along the world axes.
    bool IntersectsBox(const glm::vec3& center, const glm::vec3& halfSize) const;
    // Wholly inside every plane (touching counts as inside).
    bool ContainsBox(const glm::vec3& center, const glm::vec3& halfSize) const;
    // The world box around a local box (centre, half sizes) carried by `model`: exact for any
    // rotation, scale or shear.
    static void WorldBox(const glm::mat4& model, const glm::vec3& localCenter, const glm::vec3& localHalfSize,
                         glm::vec3& center, glm::vec3& halfSize);

private:
    std::array<glm::vec4, 6> _planes;  // xyz normal (unit), w offset: inside when dot + w >= 0
};

}  // namespace engine
