#include "packages/rope/LengthRelaxation.h"

#include <algorithm>

namespace rope {
namespace {

// One segment: the same arithmetic, in the same order, as the plain sweep always used.
inline void Relax(glm::vec3& a, glm::vec3& b, float rest, float wa, float wb) {
    const glm::vec3 delta = b - a;
    const float length = glm::length(delta);
    if (length < 1e-7f) return;
    // Pinned ends do not give: the free side takes the whole correction.
    const float total = wa + wb;
    if (total == 0.0f) return;
    const glm::vec3 correction = delta * ((length - rest) / (length * total));
    a += correction * wa;
    b -= correction * wb;
}

}  // namespace

void RelaxLengths(glm::vec3* points, std::size_t count, float rest, bool endPinned, int sweeps) {
    if (count < 2 || sweeps < 1) return;
    const long segments = static_cast<long>(count) - 1;
    const long last = segments - 1;
    const float lastWeight = endPinned ? 0.0f : 1.0f;
    // Step t runs segment t - 2k of every sweep k that has one: neighbours in flight are two
    // segments apart, and every segment comes after the ones whose points it reads.
    const long steps = segments + 2L * (sweeps - 1);
    for (long t = 0; t < steps; ++t) {
        const long kFirst = std::max(0L, (t - last + 1) / 2);
        const long kLast = std::min(static_cast<long>(sweeps) - 1, t / 2);
        for (long k = kFirst; k <= kLast; ++k) {
            const long i = t - 2 * k;
            const float wa = i == 0 ? 0.0f : 1.0f;
            const float wb = i == last ? lastWeight : 1.0f;
            Relax(points[i], points[i + 1], rest, wa, wb);
        }
    }
}

}  // namespace rope
