// The hose's length sweeps run staggered; they must leave every point exactly where the plain
// one-segment-after-the-other sweeps leave it, bit for bit, for every length of hose, number
// of sweeps and end, including segments squeezed to nothing and a hose already torn apart.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "packages/rope/LengthRelaxation.h"

namespace {

// The plain order: sweep after sweep, segment after segment.
void PlainSweeps(std::vector<glm::vec3>& points, float rest, bool endPinned, int sweeps) {
    const std::size_t last = points.size() - 1;
    for (int k = 0; k < sweeps; ++k) {
        for (std::size_t i = 0; i < last; ++i) {
            glm::vec3& a = points[i];
            glm::vec3& b = points[i + 1];
            const glm::vec3 delta = b - a;
            const float length = glm::length(delta);
            if (length < 1e-7f) continue;
            const float wa = i == 0 ? 0.0f : 1.0f;
            const float wb = i + 1 == last && endPinned ? 0.0f : 1.0f;
            const float total = wa + wb;
            if (total == 0.0f) continue;
            const glm::vec3 correction = delta * ((length - rest) / (length * total));
            a += correction * wa;
            b -= correction * wb;
        }
    }
}

// A crumpled hose: every point somewhere off the straight line, some on top of each other.
std::vector<glm::vec3> Crumpled(std::size_t count, std::uint32_t seed, bool withSqueezed) {
    std::vector<glm::vec3> points(count);
    std::uint32_t state = seed;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
    };
    for (std::size_t i = 0; i < count; ++i) {
        points[i] = glm::vec3(static_cast<float>(i) * 0.2f + next(), next() * 2.0f, next());
        if (withSqueezed && i % 4 == 2) points[i] = points[i - 1];
    }
    return points;
}

void ExpectSameBits(const std::vector<glm::vec3>& expected, const std::vector<glm::vec3>& actual,
                    const std::string& label) {
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            if (std::isnan(expected[i][c]) && std::isnan(actual[i][c])) continue;  // NaN is NaN, whatever its bits
            ASSERT_EQ(std::bit_cast<std::uint32_t>(expected[i][c]), std::bit_cast<std::uint32_t>(actual[i][c]))
                << label << ": point " << i << " axis " << c << " is " << actual[i][c] << ", plainly "
                << expected[i][c];
        }
    }
}

TEST(LengthRelaxation, LeavesEveryPointWhereThePlainSweepsDo) {
    const std::size_t counts[] = {2, 3, 4, 5, 11, 13, 65};
    const int sweeps[] = {1, 2, 3, 8, 50};
    for (std::size_t count : counts) {
        for (int sweepCount : sweeps) {
            for (bool endPinned : {true, false}) {
                for (bool squeezed : {false, true}) {
                    for (float rest : {0.15f, 3.0f}) {
                        const auto seed = static_cast<std::uint32_t>(count * 131 + sweepCount * 7 + squeezed);
                        std::vector<glm::vec3> plain = Crumpled(count, seed, squeezed);
                        std::vector<glm::vec3> staggered = plain;
                        PlainSweeps(plain, rest, endPinned, sweepCount);
                        rope::RelaxLengths(staggered.data(), staggered.size(), rest, endPinned, sweepCount);
                        ExpectSameBits(plain, staggered,
                                       testing::PrintToString(count) + " points, " + std::to_string(sweepCount) +
                                           " sweeps, end " + (endPinned ? "pinned" : "free") +
                                           (squeezed ? ", squeezed" : "") + ", rest " + std::to_string(rest));
                    }
                }
            }
        }
    }
}

// A hose whose points went to infinity (a blown-up step) stays as broken as the plain sweeps
// leave it; nothing here turns it into different garbage.
TEST(LengthRelaxation, ABrokenHoseComesOutAsThePlainSweepsLeaveIt) {
    std::vector<glm::vec3> plain = Crumpled(11, 5, false);
    plain[4].y = INFINITY;
    plain[7].x = NAN;
    std::vector<glm::vec3> staggered = plain, together = plain, beside = Crumpled(11, 6, false);
    PlainSweeps(plain, 0.2f, true, 8);
    rope::RelaxLengths(staggered.data(), staggered.size(), 0.2f, true, 8);
    ExpectSameBits(plain, staggered, "broken");
    const rope::PointRun runs[] = {{beside.data(), beside.size(), 0.2f, true}, {together.data(), together.size(), 0.2f, true}};
    rope::RelaxTogether(runs, 2, 8);
    ExpectSameBits(plain, together, "broken, beside a sound one");
}

// Hoses relaxed side by side come out as each relaxed alone: packs of one point count filled
// and emptied in any order, a partly filled pack, every end pinned or free, and hoses too
// short or too long to go side by side.
TEST(LengthRelaxation, HosesRelaxedTogetherComeOutAsEachAlone) {
    struct Hose {
        std::size_t count;
        bool endPinned;
        float rest;
    };
    const std::vector<std::vector<Hose>> frames = {
        {{11, true, 0.17f}},
        {{11, true, 0.17f}, {11, false, 0.17f}, {11, true, 0.3f}, {11, true, 0.17f}},
        {{11, true, 0.17f}, {11, false, 0.2f}, {11, true, 0.17f}, {11, true, 0.17f}, {11, false, 0.1f},
         {11, true, 0.17f}, {11, true, 0.17f}, {11, true, 0.17f}, {11, true, 0.5f}},
        {{2, true, 1.0f}, {5, false, 0.5f}, {11, true, 0.17f}, {5, true, 0.5f}, {65, true, 0.05f}, {2, false, 1.0f},
         {66, true, 0.05f}, {1, true, 1.0f}, {5, false, 0.25f}, {5, true, 0.5f}, {5, true, 0.5f}, {11, false, 0.17f}},
        {{2, true, 1}, {3, true, 1}, {4, true, 1}, {5, true, 1}, {6, true, 1}, {7, true, 1}, {8, true, 1}, {9, true, 1},
         {10, true, 1}, {11, true, 1}, {3, false, 1}, {9, false, 1}},
    };
    for (std::size_t f = 0; f < frames.size(); ++f) {
        for (int sweeps : {1, 8}) {
            std::vector<std::vector<glm::vec3>> alone, together;
            std::vector<rope::PointRun> runs;
            for (std::size_t h = 0; h < frames[f].size(); ++h) {
                alone.push_back(Crumpled(frames[f][h].count, static_cast<std::uint32_t>(f * 100 + h), h % 3 == 1));
            }
            together = alone;
            for (std::size_t h = 0; h < frames[f].size(); ++h) {
                const Hose& hose = frames[f][h];
                rope::RelaxLengths(alone[h].data(), alone[h].size(), hose.rest, hose.endPinned, sweeps);
                runs.push_back({together[h].data(), together[h].size(), hose.rest, hose.endPinned});
            }
            rope::RelaxTogether(runs.data(), runs.size(), sweeps);
            for (std::size_t h = 0; h < frames[f].size(); ++h) {
                ExpectSameBits(alone[h], together[h],
                               "set " + std::to_string(f) + ", hose " + std::to_string(h) + ", sweeps " +
                                   std::to_string(sweeps));
            }
        }
    }
}

TEST(LengthRelaxation, LeavesTooShortAHoseAlone) {
    std::vector<glm::vec3> one{{1, 2, 3}};
    rope::RelaxLengths(one.data(), one.size(), 1.0f, true, 8);
    EXPECT_EQ(one[0], glm::vec3(1, 2, 3));
    std::vector<glm::vec3> pinnedBoth{{0, 0, 0}, {5, 0, 0}};
    rope::RelaxLengths(pinnedBoth.data(), pinnedBoth.size(), 1.0f, true, 8);
    EXPECT_EQ(pinnedBoth[1], glm::vec3(5, 0, 0));
}

}  // namespace
