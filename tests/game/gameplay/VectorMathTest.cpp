// The move-towards rule that the runner, its followers and the camera target step by.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "game/gameplay/VectorMath.h"

namespace {

using jetline::VectorMath;

// A target within the step is returned as it is; otherwise the point moves by the step along the
// unit direction. For (3, 4, 0) the distance is 5, so a step of 1 gives (0.6, 0.8, 0).
TEST(VectorMath, MoveTowardsLandsInReachOrStepsAlongTheLine) {
    struct Case {
        const char* name;
        glm::vec3 from, to;
        float step;
        glm::vec3 expected;
    };
    // The last row guards the reach check: comparing squares alone would take a step of -1 as a
    // reach of 1 and land on the target.
    const Case cases[] = {
        {"already there, even with no step", {1, 2, 3}, {1, 2, 3}, 0, {1, 2, 3}},
        {"already there with a negative step", {1, 2, 3}, {1, 2, 3}, -1, {1, 2, 3}},
        {"within reach", {0, 0, 0}, {0, 0, 0.5f}, 1, {0, 0, 0.5f}},
        {"exactly at reach", {0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},
        {"beyond reach: along the line", {0, 0, 0}, {3, 4, 0}, 1, {0.6f, 0.8f, 0}},
        {"no step: stays", {1, 1, 1}, {4, 5, 1}, 0, {1, 1, 1}},
        {"negative step: moves away", {0, 0, 0}, {0, 0, 2}, -1, {0, 0, -1}},
        {"negative step within reach still moves away", {0, 0, 0}, {0, 0, 0.5f}, -1, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        const glm::vec3 got = VectorMath::MoveTowards(c.from, c.to, c.step);
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(got[axis], c.expected[axis], 1e-6f) << c.name;
    }
}

TEST(VectorMath, MoveTowardsNeverOvershootsOverManySteps) {
    glm::vec3 p(0.0f);
    const glm::vec3 target(1.0f, 0.0f, 0.0f);
    // Twenty steps of 0.05 cover the distance, so the last few check that the point stays put once
    // it has arrived.
    for (int i = 0; i < 25; ++i) {
        p = VectorMath::MoveTowards(p, target, 0.05f);
        EXPECT_LE(p.x, 1.0f);
    }
    EXPECT_EQ(p, target) << "lands on the target exactly, not a rounding error short";
}

}  // namespace
