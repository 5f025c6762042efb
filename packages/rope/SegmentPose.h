#pragma once
// Where the hose draws each segment: the unit cylinder's centre, its turn from the y axis onto
// the segment, and the segment's length. Plain functions on a rope's points; Rope::Draw uses them.
#include <cstddef>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rope {

struct SegmentPose {
    glm::vec3 centre;
    glm::quat rotation;  // unit length
    float length;
};

// The segment from a to b. One shorter than 1e-6 stands upright (along -y).
SegmentPose PoseBetween(const glm::vec3& a, const glm::vec3& b);

// out[i] = PoseBetween(points[i], points[i + 1]) for every segment of the run (pointCount - 1
// of them), bit for bit; four segments at a time through the vector lanes where there are some.
void PosesAlong(const glm::vec3* points, std::size_t pointCount, SegmentPose* out);

}  // namespace rope
