#include "engine/render/GroundCut.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Axes this close to square still keep the discs within the overlap.
constexpr float SQUARE_COSINE = 1e-4f;
// Where the bands inside the near disc end, as shares of its radius along z: a staircase
// that follows the disc most closely ahead of the camera, where the ground reaches farthest
// up the screen.
constexpr std::array<float, 3> NEAR_BANDS = {0.6f, 0.85f, 0.97f};
}  // namespace

GroundCut::GroundCut(const glm::mat4& model, float halfSize, const glm::vec3& camera, float fogStart, float fogEnd,
                     float overlap)
    : _halfSize(halfSize) {
    const glm::vec3 xAxis(model[0]);
    const glm::vec3 zAxis(model[2]);
    const float xLength = glm::length(xAxis);
    const float zLength = glm::length(zAxis);
    if (xLength <= 0.0f || zLength <= 0.0f || fogEnd <= fogStart ||
        std::abs(glm::dot(xAxis, zAxis)) > SQUARE_COSINE * xLength * zLength) {
        Add(glm::vec2(-halfSize), glm::vec2(halfSize), true);
        return;
    }
    // The camera's foot on the plane in local units, and its height above it squared.
    const glm::vec3 toCamera = camera - glm::vec3(model[3]);
    const glm::vec2 foot(glm::dot(toCamera, xAxis) / (xLength * xLength), glm::dot(toCamera, zAxis) / (zLength * zLength));
    const glm::vec3 up = toCamera - xAxis * foot.x - zAxis * foot.y;
    const float height2 = glm::dot(up, up);
    // The discs' radii in world units, each kept an overlap inside its fog limit.
    const float nearReach = fogStart - overlap;
    const float nearRadius2 = nearReach > 0.0f ? nearReach * nearReach - height2 : 0.0f;
    const float nearRadius = nearRadius2 > 0.0f ? std::sqrt(nearRadius2) : 0.0f;
    const float farReach = fogEnd + overlap;
    const float farRadius = std::sqrt(std::max(farReach * farReach - height2, 0.0f));

    // Band edges as world offsets along z from the foot, nearest the plane's back first.
    std::array<float, 2 * NEAR_BANDS.size() + 2> edges{};
    std::size_t n = 0;
    edges[n++] = -farRadius;
    for (auto share = NEAR_BANDS.rbegin(); share != NEAR_BANDS.rend(); ++share) edges[n++] = -*share * nearRadius;
    for (float share : NEAR_BANDS) edges[n++] = share * nearRadius;
    edges[n++] = farRadius;

    const glm::vec2 step = overlap / glm::vec2(xLength, zLength);  // the overlap in local units
    auto local = [&](float offset) { return std::clamp(foot.y + offset / zLength, -halfSize, halfSize); };
    float from = -halfSize;
    for (std::size_t i = 0; i <= n && from < halfSize; ++i) {
        const float to = i < n ? local(edges[i]) : halfSize;
        if (to <= from) continue;
        const float near0 = (from - foot.y) * zLength, near1 = (to - foot.y) * zLength;
        const float least = near0 <= 0.0f && near1 >= 0.0f ? 0.0f : std::min(std::abs(near0), std::abs(near1));
        const float most = std::max(std::abs(near0), std::abs(near1)) + overlap;
        const glm::vec2 bandMin(-halfSize, from - step.y), bandMax(halfSize, to + step.y);
        if (least >= farRadius) {
            Add(bandMin, bandMax, false);  // past the fog's end all over: the fog colour alone
        } else if (most < nearRadius) {
            const float half = std::sqrt(nearRadius2 - most * most) / xLength;
            const float left = std::max(foot.x - half, -halfSize), right = std::min(foot.x + half, halfSize);
            if (left >= right) {
                Add(bandMin, bandMax, true);
            } else {
                Add({left, bandMin.y}, {right, bandMax.y}, false);
                if (left > -halfSize) Add(bandMin, {left + step.x, bandMax.y}, true);
                if (right < halfSize) Add({right - step.x, bandMin.y}, bandMax, true);
            }
        } else {
            Add(bandMin, bandMax, true);
        }
        from = to;
    }
}

void GroundCut::Add(glm::vec2 min, glm::vec2 max, bool fogPerPixel) {
    if (_count == _pieces.size()) return;
    _pieces[_count++] = {glm::max(min, glm::vec2(-_halfSize)), glm::min(max, glm::vec2(_halfSize)), fogPerPixel};
}

}  // namespace engine
