#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Frustum.h"

using engine::Frustum;

namespace {
// Looking down +z from the origin (the world's forward, through the same mirror the camera
// uses): 90 degrees up and down, square, near 1, far 100. The side planes are x = +-z, y = +-z.
glm::mat4 ViewProjection() {
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f) * view;
}

struct BoundsCase {
    const char* name;
    glm::vec3 center;
    float size;  // sphere radius and box half size
    bool inside;
};

class FrustumBounds : public ::testing::TestWithParam<BoundsCase> {};
}  // namespace

TEST_P(FrustumBounds, KeepsWhatReachesIntoTheViewAndDropsTheRest) {
    const BoundsCase& c = GetParam();
    const Frustum frustum(ViewProjection());
    EXPECT_EQ(frustum.IntersectsSphere(c.center, c.size), c.inside) << "sphere";
    EXPECT_EQ(frustum.IntersectsBox(c.center, glm::vec3(c.size)), c.inside) << "box";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrustumBounds,
    ::testing::Values(BoundsCase{"AheadInTheMiddle", {0, 0, 10}, 1.0f, true},
                      BoundsCase{"BehindTheCamera", {0, 0, -5}, 1.0f, false},
                      BoundsCase{"BeforeTheNearPlane", {0, 0, 0.2f}, 0.5f, false},
                      BoundsCase{"StraddlingTheNearPlane", {0, 0, 0.8f}, 0.5f, true},
                      BoundsCase{"PastTheFarPlane", {0, 0, 103}, 2.0f, false},
                      BoundsCase{"ReachingBackOverTheFarPlane", {0, 0, 101}, 2.0f, true},
                      BoundsCase{"OffToTheRight", {14, 0, 10}, 1.0f, false},
                      BoundsCase{"OffToTheLeftJustTouching", {-10.9f, 0, 10}, 1.0f, true},
                      BoundsCase{"AboveTheTop", {0, 14, 10}, 1.0f, false},
                      BoundsCase{"BelowTheBottomJustTouching", {0, -10.9f, 10}, 1.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A long thin box turned 45 degrees: its world box must reach as far as its rotated corners do,
// or a plank whose end swings into view would stay culled.
TEST(Frustum, WorldBoxCoversARotatedScaledShape) {
    const glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3)) *
                            glm::mat4_cast(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0))) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(10, 1, 1));
    glm::vec3 center, half;
    Frustum::WorldBox(model, glm::vec3(0.0f), glm::vec3(0.5f), center, half);
    EXPECT_NEAR(center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(center.y, 2.0f, 1e-5f);
    EXPECT_NEAR(center.z, 3.0f, 1e-5f);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
        const glm::vec3 world(model * glm::vec4(local, 1.0f));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(std::abs(world[axis] - center[axis]), half[axis] + 1e-4f) << "corner " << corner;
        }
    }
    EXPECT_NEAR(half.x, (10.0f + 1.0f) * 0.5f * std::sqrt(0.5f), 1e-4f) << "and no further than they do";
}
