// Where the hose draws its segments: each segment's pose must put the unit cylinder's axis along
// the segment, and the poses worked out four at a time must be bit for bit the ones worked out
// one by one, whatever the run's length and whatever odd segments it holds.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "packages/rope/SegmentPose.h"

namespace {

using rope::SegmentPose;

bool SameBits(float a, float b) {
    if (std::isnan(a) && std::isnan(b)) return true;  // NaN is NaN, whatever its bits
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

void ExpectSamePose(const SegmentPose& expected, const SegmentPose& actual, const std::string& label) {
    const float e[8] = {expected.centre.x,   expected.centre.y,   expected.centre.z,   expected.rotation.w,
                        expected.rotation.x, expected.rotation.y, expected.rotation.z, expected.length};
    const float a[8] = {actual.centre.x,   actual.centre.y,   actual.centre.z,   actual.rotation.w,
                        actual.rotation.x, actual.rotation.y, actual.rotation.z, actual.length};
    for (int c = 0; c < 8; ++c) {
        ASSERT_TRUE(SameBits(e[c], a[c])) << label << ": value " << c << " is " << a[c] << ", one by one " << e[c];
    }
}

TEST(SegmentPoseTest, TheCylinderLiesAlongTheSegment) {
    struct Case {
        const char* name;
        glm::vec3 a, b;
    };
    const Case cases[] = {
        {"up", {0, 0, 0}, {0, 2, 0}},
        {"straight down", {1, 2, 3}, {1, 0.5f, 3}},
        {"sideways", {0, 1, 0}, {-3, 1, 0}},
        {"diagonal", {0.2f, -1, 4}, {1.7f, 0.5f, 2.5f}},
        {"nearly down", {0, 0, 0}, {0.001f, -1, 0}},
    };
    for (const Case& c : cases) {
        const SegmentPose pose = rope::PoseBetween(c.a, c.b);
        const glm::vec3 delta = c.b - c.a;
        EXPECT_NEAR(pose.length, glm::length(delta), 1e-5f) << c.name;
        EXPECT_NEAR(glm::length(pose.centre - (c.a + c.b) * 0.5f), 0.0f, 1e-6f) << c.name;
        EXPECT_NEAR(glm::length(pose.rotation), 1.0f, 1e-5f) << c.name;
        const glm::vec3 axis = pose.rotation * glm::vec3(0, 1, 0);
        EXPECT_NEAR(glm::length(axis - delta / glm::length(delta)), 0.0f, 1e-3f) << c.name;
    }
    // Too short to have a direction: it stands upright rather than turning at random.
    const SegmentPose tiny = rope::PoseBetween({1, 1, 1}, {1, 1, 1});
    EXPECT_EQ(tiny.length, 0.0f);
    EXPECT_NEAR(glm::length(tiny.rotation * glm::vec3(0, 1, 0) - glm::vec3(0, -1, 0)), 0.0f, 1e-6f);
}

TEST(SegmentPoseTest, PosesAlongAHoseAreTheOneByOnePosesBitForBit) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Segments the general formula does not cover, or covers only by keeping every product.
    const std::vector<std::vector<glm::vec3>> odd = {
        {{0, 0, 0}, {0, 0, 0}},                       // no length
        {{0, 0, 0}, {5e-7f, 0, 0}},                   // below the shortest
        {{0, 0, 0}, {0, 1, 0}},                       // straight up
        {{0, 1, 0}, {0, 0, 0}},                       // straight down
        {{0, 0, 0}, {0.01f, -1, 0}},                  // nearly down
        {{-0.0f, 0, -0.0f}, {-0.0f, 2, -0.0f}},       // up through negative zeros
        {{0, 0, 0}, {-1e-3f, 1, -0.0f}},              // a tilt whose turn has zeros of both signs
        {{0, 0, 0}, {1, -1, -0.0f}},                  // downward, where a product by 0 is -0
        {{0, 0, 0}, {inf, 0, 0}},                     // torn apart
        {{0, nan, 0}, {1, 1, 1}},                     // broken
    };
    std::uint32_t state = 12345u;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
    };
    // Every run length from one segment to a few fours and their tails, each odd segment at
    // every place it can take in a group of four.
    for (std::size_t count = 2; count <= 14; ++count) {
        for (std::size_t oddIndex = 0; oddIndex <= odd.size(); ++oddIndex) {
            for (std::size_t at = 0; at + 1 < count; ++at) {
                std::vector<glm::vec3> points(count);
                for (std::size_t i = 0; i < count; ++i) points[i] = {i * 0.3f + next(), next() * 2.0f, next()};
                if (oddIndex < odd.size()) {
                    points[at] = odd[oddIndex][0];
                    points[at + 1] = odd[oddIndex][1];
                }
                std::vector<SegmentPose> poses(count - 1);
                rope::PosesAlong(points.data(), count, poses.data());
                for (std::size_t i = 0; i + 1 < count; ++i) {
                    ExpectSamePose(rope::PoseBetween(points[i], points[i + 1]), poses[i],
                                   "run of " + std::to_string(count) + " points, odd case " +
                                       std::to_string(oddIndex) + " at " + std::to_string(at) + ", segment " +
                                       std::to_string(i));
                }
                if (oddIndex == odd.size()) break;  // the plain run needs no places
            }
        }
    }
}

}  // namespace
