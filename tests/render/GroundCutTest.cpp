#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/GroundCut.h"

using engine::GroundCut;

namespace {
constexpr float HALF = 5.0f;
constexpr float FOG_START = 40.0f;
constexpr float FOG_END = 160.0f;
constexpr float OVERLAP = 0.1f;

struct CutCase {
    const char* name;
    glm::vec3 position;
    glm::vec3 rotation;  // degrees
    glm::vec3 scale;
    glm::vec3 camera;
    bool cut;  // whether pieces without per-pixel fog are expected
};

class GroundCuts : public ::testing::TestWithParam<CutCase> {
protected:
    glm::mat4 Model() const {
        const CutCase& c = GetParam();
        return glm::translate(glm::mat4(1.0f), c.position) * glm::mat4_cast(glm::quat(glm::radians(c.rotation))) *
               glm::scale(glm::mat4(1.0f), c.scale);
    }
    glm::vec3 World(glm::vec2 local) const { return glm::vec3(Model() * glm::vec4(local.x, 0.0f, local.y, 1.0f)); }
    // The overlap in local units along x and z.
    glm::vec2 Overlap() const {
        const glm::mat4 m = Model();
        return OVERLAP / glm::vec2(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[2])));
    }
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }
}  // namespace

// Every piece drawn without per-pixel fog must be fog-free or fully fogged all over (where
// pieces overlap, each then draws what the other would), and the pieces together must cover
// the whole plane with each shared edge overlapped, so no crack can open along it.
TEST_P(GroundCuts, CoverThePlaneAndFogEachPieceExactly) {
    const CutCase& c = GetParam();
    const GroundCut cut(Model(), HALF, c.camera, FOG_START, FOG_END, OVERLAP);
    ASSERT_GE(cut.Count(), 1u);
    int perFace = 0;
    for (const GroundCut::Piece& piece : cut) {
        ASSERT_LT(piece.min.x, piece.max.x);
        ASSERT_LT(piece.min.y, piece.max.y);
        if (piece.fogPerPixel) continue;
        ++perFace;
        const glm::vec2 lo = piece.min, hi = piece.max;
        float farthest = 0.0f;
        for (glm::vec2 corner : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)}) {
            farthest = std::max(farthest, glm::distance(World(corner), c.camera));
        }
        if (farthest <= FOG_START + 1e-3f) continue;  // fog-free: distance is convex
        // Otherwise its nearest point must be past the fog's end (found by a fine search).
        float nearest = 1e30f;
        for (int i = 0; i <= 200; ++i) {
            for (int j = 0; j <= 200; ++j) {
                const glm::vec2 p = lo + (hi - lo) * glm::vec2(i / 200.0f, j / 200.0f);
                nearest = std::min(nearest, glm::distance(World(p), c.camera));
            }
        }
        EXPECT_GE(nearest, FOG_END - 1e-2f) << "piece " << piece.min.x << "," << piece.min.y << " .. " << piece.max.x
                                            << "," << piece.max.y << " is neither fog-free nor wholly fogged";
    }
    EXPECT_EQ(perFace > 0, c.cut);

    // Points on and beside every edge: each must lie inside some piece by half the overlap,
    // except along the plane's own border.
    std::set<float> xs{-HALF, HALF}, zs{-HALF, HALF};
    for (const GroundCut::Piece& piece : cut) {
        xs.insert({piece.min.x, piece.max.x, 0.5f * (piece.min.x + piece.max.x)});
        zs.insert({piece.min.y, piece.max.y, 0.5f * (piece.min.y + piece.max.y)});
    }
    const glm::vec2 slack = 0.5f * Overlap();
    for (float x : xs) {
        for (float z : zs) {
            const glm::vec2 p(x, z);
            const bool covered = std::any_of(cut.begin(), cut.end(), [&](const GroundCut::Piece& piece) {
                const glm::vec2 lo(piece.min.x > -HALF ? piece.min.x + slack.x : -HALF,
                                   piece.min.y > -HALF ? piece.min.y + slack.y : -HALF);
                const glm::vec2 hi(piece.max.x < HALF ? piece.max.x - slack.x : HALF,
                                   piece.max.y < HALF ? piece.max.y - slack.y : HALF);
                return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
            });
            EXPECT_TRUE(covered) << "uncovered at " << x << "," << z;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, GroundCuts,
    ::testing::Values(
        // The game's ground and camera: near and far pieces both.
        CutCase{"RunnersGround", {0, -0.2f, 60}, {0, 0, 0}, {60, 1, 200}, {0, 7, -9}, true},
        // Turned a quarter and stretched the other way, the camera beside it.
        CutCase{"TurnedAndStretched", {10, 0, 0}, {0, 90, 0}, {200, 1, 30}, {-20, 5, 3}, true},
        // Tilted like a slope, seen from below its middle.
        CutCase{"Sloped", {0, 0, 0}, {20, 0, 10}, {40, 1, 40}, {3, -6, 2}, true},
        // The camera high over it: all past the fog's end.
        CutCase{"FarAbove", {0, 0, 0}, {0, 0, 0}, {30, 1, 30}, {0, 500, 0}, true},
        // Small and wholly inside the band between the fog's start and end: nothing to cut.
        CutCase{"InTheFogBand", {0, 0, 100}, {0, 0, 0}, {1, 1, 1}, {0, 2, 0}, false}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return info.param.name; });

// A sheared plane (a turned child of a stretched parent) has no disc of its own axes.
TEST(GroundCut, LeavesAShearedPlaneWholeAndFoggedPerPixel) {
    glm::mat4 model(1.0f);
    model[0] = glm::vec4(10.0f, 0.0f, 0.0f, 0.0f);
    model[2] = glm::vec4(5.0f, 0.0f, 10.0f, 0.0f);  // z leans towards x
    const GroundCut cut(model, HALF, {0, 3, 0}, FOG_START, FOG_END, OVERLAP);
    ASSERT_EQ(cut.Count(), 1u);
    EXPECT_TRUE(cut.begin()->fogPerPixel);
    EXPECT_EQ(cut.begin()->min, glm::vec2(-HALF));
    EXPECT_EQ(cut.begin()->max, glm::vec2(HALF));
}
