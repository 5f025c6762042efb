#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/PrimitiveMesh.h"

using engine::MeshVertex;
using engine::PrimitiveMesh;
using engine::PrimitiveType;

namespace {
struct ShapeCase {
    PrimitiveType type;
    glm::vec3 min, max;
};

// Positions snapped to a grid, so the same corner built by two faces compares equal.
std::tuple<long, long, long> Key(const glm::vec3& p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}
}  // namespace

// Every level of detail goes through the same checks.
class PrimitiveMeshShapes : public ::testing::TestWithParam<std::tuple<ShapeCase, int>> {
protected:
    const ShapeCase& Shape() const { return std::get<0>(GetParam()); }
    std::vector<MeshVertex> Build() const { return PrimitiveMesh::Build(Shape().type, std::get<1>(GetParam())); }
};

// Faces that point inwards or wind against their normal get culled or lit from behind.
TEST_P(PrimitiveMeshShapes, FacesPointOutwardAndWindWithTheirNormal) {
    const ShapeCase& c = Shape();
    const std::vector<MeshVertex> mesh = Build();
    ASSERT_FALSE(mesh.empty());
    ASSERT_EQ(mesh.size() % 3, 0u);
    const glm::vec3 inside = c.type == PrimitiveType::PLANE ? glm::vec3(0, -1, 0) : glm::vec3(0.0f);
    for (std::size_t i = 0; i < mesh.size(); i += 3) {
        const MeshVertex &a = mesh[i], &b = mesh[i + 1], &c3 = mesh[i + 2];
        ASSERT_NEAR(glm::length(a.normal), 1.0f, 1e-4f) << "triangle " << i / 3;
        ASSERT_EQ(a.normal, b.normal) << "flat shading: one normal per face";
        ASSERT_EQ(a.normal, c3.normal);
        const glm::vec3 winding = glm::normalize(glm::cross(b.position - a.position, c3.position - a.position));
        ASSERT_GT(glm::dot(winding, a.normal), 0.999f) << "triangle " << i / 3 << " winds against its normal";
        const glm::vec3 centroid = (a.position + b.position + c3.position) / 3.0f;
        ASSERT_GT(glm::dot(a.normal, centroid - inside), 0.0f) << "triangle " << i / 3 << " faces inwards";
    }
}

TEST_P(PrimitiveMeshShapes, HasTheConventionalSize) {
    const ShapeCase& c = Shape();
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : Build()) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(lo[axis], c.min[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(hi[axis], c.max[axis], 1e-4f) << "axis " << axis;
    }
}

// Every edge of a solid is shared by exactly one other triangle, running the other
// way: no cracks for the sky to show through at the seams.
class PrimitiveMeshSolids : public PrimitiveMeshShapes {};

TEST_P(PrimitiveMeshSolids, AreWatertight) {
    std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
    const std::vector<MeshVertex> mesh = Build();
    for (std::size_t i = 0; i < mesh.size(); i += 3) {
        for (int e = 0; e < 3; ++e) {
            const auto from = Key(mesh[i + e].position), to = Key(mesh[i + (e + 1) % 3].position);
            if (from != to) ++edges[{from, to}];
        }
    }
    int unmatched = 0;
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        if (count != 1 || reverse == edges.end() || reverse->second != 1) ++unmatched;
    }
    EXPECT_EQ(unmatched, 0);
}

const ShapeCase BOX{PrimitiveType::BOX, glm::vec3(-0.5f), glm::vec3(0.5f)};
const ShapeCase SPHERE{PrimitiveType::SPHERE, glm::vec3(-0.5f), glm::vec3(0.5f)};
const ShapeCase CAPSULE{PrimitiveType::CAPSULE, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}};
const ShapeCase CYLINDER{PrimitiveType::CYLINDER, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}};
const ShapeCase PLANE{PrimitiveType::PLANE, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}};
std::string ShapeName(const ::testing::TestParamInfo<std::tuple<ShapeCase, int>>& info) {
    return std::string(engine::PRIMITIVE_TYPE_NAMES.Name(std::get<0>(info.param).type)) + "Detail" +
           std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMeshShapes,
                         ::testing::Combine(::testing::Values(BOX, SPHERE, CAPSULE, CYLINDER, PLANE),
                                            ::testing::Range(0, PrimitiveMesh::DETAIL_LEVELS)),
                         ShapeName);
// The plane is one-sided: its open edges are the point.
INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMeshSolids,
                         ::testing::Combine(::testing::Values(BOX, SPHERE, CAPSULE, CYLINDER),
                                            ::testing::Range(0, PrimitiveMesh::DETAIL_LEVELS)),
                         ShapeName);

// Coarser levels only where their outline stays within the tolerance of a true circle, and the
// coarsest such; the finest for anything large.
TEST(PrimitiveMesh, PicksTheCoarsestLevelWhoseOutlineStillReadsRound) {
    EXPECT_EQ(PrimitiveMesh::DetailFor(500.0f), 0);
    EXPECT_EQ(PrimitiveMesh::DetailFor(0.0f), PrimitiveMesh::DETAIL_LEVELS - 1);
    int previous = PrimitiveMesh::DETAIL_LEVELS - 1;
    for (float radius = 0.25f; radius < 200.0f; radius *= 1.1f) {
        const int detail = PrimitiveMesh::DetailFor(radius);
        EXPECT_LE(detail, previous) << "a larger shape never gets a coarser mesh (radius " << radius << ")";
        previous = detail;
        // How far the outline's edge midpoints sit inside the circle, in pixels.
        auto sag = [&](int level) {
            return radius * (1.0f - std::cos(3.14159265f / static_cast<float>(PrimitiveMesh::ROUND_SEGMENTS[level])));
        };
        if (detail > 0) {
            EXPECT_LE(sag(detail), PrimitiveMesh::OUTLINE_TOLERANCE_PIXELS) << "radius " << radius;
        }
        if (detail + 1 < PrimitiveMesh::DETAIL_LEVELS) {
            EXPECT_GT(sag(detail + 1), PrimitiveMesh::OUTLINE_TOLERANCE_PIXELS) << "radius " << radius;
        }
    }
}

// Four faces around light as two bands: a long thin shape a pixel wide (a far gate post) would
// show them as a stripe along its length, so the coarsest level is for shapes small every way.
TEST(PrimitiveMesh, KeepsTheFourFacedLevelForShapesSmallEveryWay) {
    const int coarsest = PrimitiveMesh::DETAIL_LEVELS - 1;
    struct Case {
        float radius, reach;
        int detail;
    };
    const Case cases[] = {{1.0f, 1.0f, coarsest}, {1.0f, 1.5f, coarsest}, {1.0f, 10.0f, coarsest - 1},
                          {1.0f, 400.0f, coarsest - 1}, {20.0f, 400.0f, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(PrimitiveMesh::DetailFor(c.radius, c.reach), c.detail) << c.radius << " px wide, " << c.reach << " px reach";
    }
}
