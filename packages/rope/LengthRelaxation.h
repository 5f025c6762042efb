#pragma once
// The hose's length constraints: sweeps that pull each pair of neighbouring points back to the
// rest length, one segment after the other, start to end, every sweep from where the last left
// the points (so a pull travels along the hose within one sweep).
// Plain functions on callers' point arrays; used by Rope and RopeSystem, which own the points.
#include <cstddef>

#include <glm/glm.hpp>

namespace rope {

// Runs `sweeps` sweeps over points[0..count-1] (count - 1 segments of `rest` length). The first
// point is pinned (it never gives); the last is too when endPinned, else it moves freely.
//
// The sweeps overlap: segment i of sweep k touches only points i and i + 1, so it can run as
// soon as segment i - 1 of its own sweep and segment i + 1 of the sweep before are done. Run in
// that staggered order, the segments in flight at once touch no common point, and each sees
// exactly the values it would in the plain one-after-the-other order: the same points, bit for
// bit, at a fraction of the wait on the square roots and divisions that chain the plain order.
void RelaxLengths(glm::vec3* points, std::size_t count, float rest, bool endPinned, int sweeps);

// One hose's share of RelaxTogether.
struct PointRun {
    glm::vec3* points;
    std::size_t count;
    float rest;
    bool endPinned;
};

// Hoses of up to this many points are relaxed side by side; longer ones one by one.
constexpr std::size_t MAX_POINTS_TOGETHER = 65;

// RelaxLengths on each run, with the same sweeps; the runs of one point count go side by side
// through the processor's vector lanes, so one hose's chain of waits covers several hoses.
// The points come out bit for bit as RelaxLengths leaves them.
void RelaxTogether(const PointRun* runs, std::size_t runCount, int sweeps);

}  // namespace rope
