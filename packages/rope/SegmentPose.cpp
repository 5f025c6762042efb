#include "packages/rope/SegmentPose.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/constants.hpp>

#include "engine/core/WideVectorClones.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rope {
namespace {

#if defined(__SSE2__)
// The four-segment store writes a pose as eight floats in this order.
static_assert(sizeof(SegmentPose) == 8 * sizeof(float) && offsetof(SegmentPose, rotation) == 3 * sizeof(float) &&
                  offsetof(SegmentPose, length) == 7 * sizeof(float),
              "a pose is its centre, its turn and its length, packed");
static_assert(offsetof(glm::quat, x) == 0 && offsetof(glm::quat, w) == 3 * sizeof(float),
              "a turn is stored x, y, z, w");
#endif

constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};
// Straight down the turn is a half turn about x; within this of it the general formula loses
// its axis to rounding.
constexpr float NEARLY_DOWN = -0.9999f;
constexpr float SHORTEST = 1e-6f;

// The turn that takes the unit cylinder's axis (y) onto `direction` (unit length).
glm::quat AlongY(const glm::vec3& direction) {
    const float d = glm::dot(UP, direction);
    if (d < NEARLY_DOWN) return glm::angleAxis(glm::pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec3 axis = glm::cross(UP, direction);
    return glm::normalize(glm::quat(1.0f + d, axis.x, axis.y, axis.z));
}

}  // namespace

SegmentPose PoseBetween(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 delta = b - a;
    const float length = glm::length(delta);
    const glm::vec3 direction = length > SHORTEST ? delta / length : -UP;
    return {(a + b) * 0.5f, AlongY(direction), length};
}

JETLINE_WIDE_VECTOR_CLONES
void PosesAlong(const glm::vec3* points, std::size_t pointCount, SegmentPose* out) {
    if (pointCount < 2) return;
    const std::size_t segments = pointCount - 1;
    std::size_t first = 0;
#if defined(__SSE2__)
    // Each lane is PoseBetween's arithmetic in its order (glm's dot and cross with the up axis
    // written out, its products by 0 kept: they can turn a -0 into +0). A lane the general
    // formula does not cover (too short, nearly down, a zero or NaN turn) takes PoseBetween.
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f);
    for (; first < segments; first += 4) {
        const std::size_t lanes = std::min<std::size_t>(4, segments - first);
        const glm::vec3* p = points + first;
        // Missing lanes repeat the first segment and are not written.
        const std::size_t i1 = lanes > 1 ? 1 : 0, i2 = lanes > 2 ? 2 : 0, i3 = lanes > 3 ? 3 : 0;
        const __m128 ax = _mm_setr_ps(p[0].x, p[i1].x, p[i2].x, p[i3].x);
        const __m128 ay = _mm_setr_ps(p[0].y, p[i1].y, p[i2].y, p[i3].y);
        const __m128 az = _mm_setr_ps(p[0].z, p[i1].z, p[i2].z, p[i3].z);
        const __m128 bx = _mm_setr_ps(p[1].x, p[i1 + 1].x, p[i2 + 1].x, p[i3 + 1].x);
        const __m128 by = _mm_setr_ps(p[1].y, p[i1 + 1].y, p[i2 + 1].y, p[i3 + 1].y);
        const __m128 bz = _mm_setr_ps(p[1].z, p[i1 + 1].z, p[i2 + 1].z, p[i3 + 1].z);
        const __m128 dx = _mm_sub_ps(bx, ax), dy = _mm_sub_ps(by, ay), dz = _mm_sub_ps(bz, az);
        const __m128 length =
            _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz)));
        const __m128 ux = _mm_div_ps(dx, length), uy = _mm_div_ps(dy, length), uz = _mm_div_ps(dz, length);
        const __m128 d = _mm_add_ps(_mm_add_ps(_mm_mul_ps(zero, ux), uy), _mm_mul_ps(zero, uz));
        const __m128 cx = _mm_sub_ps(uz, _mm_mul_ps(uy, zero));
        const __m128 cy = _mm_sub_ps(_mm_mul_ps(zero, ux), _mm_mul_ps(uz, zero));
        const __m128 cz = _mm_sub_ps(_mm_mul_ps(zero, uy), ux);
        const __m128 w = _mm_add_ps(one, d);
        const __m128 turn = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(w, w), _mm_mul_ps(cx, cx)),
                                                   _mm_add_ps(_mm_mul_ps(cy, cy), _mm_mul_ps(cz, cz))));
        const __m128 inverse = _mm_div_ps(one, turn);
        // "not below" for the down test: a NaN d is not nearly down in the scalar code either.
        const __m128 general = _mm_and_ps(_mm_and_ps(_mm_cmpgt_ps(length, _mm_set1_ps(SHORTEST)),
                                                     _mm_cmpnlt_ps(d, _mm_set1_ps(NEARLY_DOWN))),
                                          _mm_cmpgt_ps(turn, zero));
        const int usable = _mm_movemask_ps(general);
        const __m128 centreX = _mm_mul_ps(_mm_add_ps(ax, bx), half);
        const __m128 centreY = _mm_mul_ps(_mm_add_ps(ay, by), half);
        const __m128 centreZ = _mm_mul_ps(_mm_add_ps(az, bz), half);
        const __m128 turnW = _mm_mul_ps(w, inverse);
        const __m128 turnX = _mm_mul_ps(cx, inverse);
        const __m128 turnY = _mm_mul_ps(cy, inverse);
        const __m128 turnZ = _mm_mul_ps(cz, inverse);
        if (lanes == 4 && usable == 0xF) {
            // Four whole poses: the eight rows turned into four records of eight floats
            // (centre, turn x y z w, length) and stored as they lie in memory.
            __m128 front0 = centreX, front1 = centreY, front2 = centreZ, front3 = turnX;
            __m128 back0 = turnY, back1 = turnZ, back2 = turnW, back3 = length;
            _MM_TRANSPOSE4_PS(front0, front1, front2, front3);
            _MM_TRANSPOSE4_PS(back0, back1, back2, back3);
            const __m128 fronts[4] = {front0, front1, front2, front3};
            const __m128 backs[4] = {back0, back1, back2, back3};
            for (std::size_t j = 0; j < 4; ++j) {
                float* record = reinterpret_cast<float*>(out + first + j);
                _mm_storeu_ps(record, fronts[j]);
                _mm_storeu_ps(record + 4, backs[j]);
            }
            continue;
        }
        alignas(16) float lane[8][4];
        _mm_store_ps(lane[0], centreX);
        _mm_store_ps(lane[1], centreY);
        _mm_store_ps(lane[2], centreZ);
        _mm_store_ps(lane[3], turnW);
        _mm_store_ps(lane[4], turnX);
        _mm_store_ps(lane[5], turnY);
        _mm_store_ps(lane[6], turnZ);
        _mm_store_ps(lane[7], length);
        for (std::size_t j = 0; j < lanes; ++j) {
            if (usable & (1 << j)) {
                out[first + j] = {{lane[0][j], lane[1][j], lane[2][j]},
                                  glm::quat(lane[3][j], lane[4][j], lane[5][j], lane[6][j]),
                                  lane[7][j]};
            } else {
                out[first + j] = PoseBetween(p[j], p[j + 1]);
            }
        }
    }
#endif
    for (; first < segments; ++first) out[first] = PoseBetween(points[first], points[first + 1]);
}

}  // namespace rope
