#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/render/IndexedMesh.h"
#include "engine/render/PrimitiveMesh.h"

using engine::IndexedMesh;
using engine::MeshVertex;
using engine::PrimitiveMesh;
using engine::PrimitiveType;

namespace {

std::vector<MeshVertex> Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    return {{a, n}, {b, n}, {c, n}};
}

std::vector<MeshVertex> Join(std::initializer_list<std::vector<MeshVertex>> parts) {
    std::vector<MeshVertex> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// An octahedron has eight faces on six corners, so two faces need a corner copied.
std::vector<MeshVertex> Octahedron() {
    std::vector<MeshVertex> out;
    for (float x : {-1.0f, 1.0f}) {
        for (float y : {-1.0f, 1.0f}) {
            for (float z : {-1.0f, 1.0f}) {
                glm::vec3 a(x, 0, 0), b(0, y, 0), c(0, 0, z);
                if (x * y * z < 0) std::swap(b, c);
                const auto t = Triangle(a, b, c);
                out.insert(out.end(), t.begin(), t.end());
            }
        }
    }
    return out;
}

// Drawn from the indices, every triangle is the one it was, in the same place in the list,
// wound the same way, with its own face's normal on the corner flat shading reads (the last).
void ExpectSameFlatTriangles(const std::vector<MeshVertex>& triangles, const IndexedMesh& mesh) {
    const auto& v = mesh.Vertices();
    const auto& index = mesh.Indices();
    ASSERT_EQ(index.size(), triangles.size());
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        for (std::size_t k = 0; k < 3; ++k) ASSERT_LT(index[t + k], v.size());
        const glm::vec3 drawn[3] = {v[index[t]].position, v[index[t + 1]].position, v[index[t + 2]].position};
        int turn = -1;
        for (int r = 0; r < 3; ++r) {
            if (drawn[0] == triangles[t + r].position && drawn[1] == triangles[t + (r + 1) % 3].position &&
                drawn[2] == triangles[t + (r + 2) % 3].position) {
                turn = r;
            }
        }
        ASSERT_NE(turn, -1) << "triangle " << t / 3 << " moved or turned over";
        EXPECT_GT(glm::dot(v[index[t + 2]].normal, triangles[t].normal), 0.99999f) << "triangle " << t / 3;
    }
}

}  // namespace

class IndexedPrimitive : public ::testing::TestWithParam<std::tuple<PrimitiveType, int>> {};

TEST_P(IndexedPrimitive, DrawsTheSameFlatTrianglesFromSharedCorners) {
    const auto [type, detail] = GetParam();
    const std::vector<MeshVertex> triangles = PrimitiveMesh::Build(type, detail);
    const IndexedMesh mesh = IndexedMesh::FromTriangles(triangles);
    ExpectSameFlatTriangles(triangles, mesh);
    EXPECT_LE(mesh.Vertices().size() * 3, triangles.size() * 2) << "shares corners";
}

INSTANTIATE_TEST_SUITE_P(Shapes, IndexedPrimitive,
                         ::testing::Combine(::testing::Values(PrimitiveType::BOX, PrimitiveType::SPHERE,
                                                              PrimitiveType::CAPSULE, PrimitiveType::CYLINDER,
                                                              PrimitiveType::PLANE),
                                            ::testing::Range(0, PrimitiveMesh::DETAIL_LEVELS)),
                         [](const auto& info) {
                             return std::string(engine::PRIMITIVE_TYPE_NAMES.Name(std::get<0>(info.param))) +
                                    "Detail" + std::to_string(std::get<1>(info.param));
                         });

// The fewest vertices that can carry every face's normal: one per corner, or one per face
// where faces outnumber corners.
TEST(IndexedMesh, NeedsNoMoreVerticesThanCornersOrFaces) {
    struct Case {
        const char* name;
        std::vector<MeshVertex> triangles;
        std::size_t vertices;
    };
    const glm::vec3 a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 0);
    const Case cases[] = {
        {"a quad is one face on four corners", Join({Triangle(a, b, c), Triangle(a, c, d)}), 4},
        {"a box: six faces, eight corners", PrimitiveMesh::Build(PrimitiveType::BOX), 8},
        {"an octahedron: eight faces, six corners", Octahedron(), 8},
        // 8 x 4: 8 quads in each of two bands, 8 pole triangles at each end, 26 corners.
        {"the 8-segment sphere", PrimitiveMesh::Build(PrimitiveType::SPHERE, 2), 32},
        // Eight sides and two caps on 18 corners.
        {"the 8-segment cylinder", PrimitiveMesh::Build(PrimitiveType::CYLINDER, 2), 18},
        // Two triangles in one plane with no corner in common cannot share a face's corner.
        {"apart in one plane", Join({Triangle(a, b, d), Triangle({3, 0, 0}, {4, 0, 0}, {4, 1, 0})}), 6},
    };
    for (const Case& k : cases) {
        const IndexedMesh mesh = IndexedMesh::FromTriangles(k.triangles);
        EXPECT_EQ(mesh.Vertices().size(), k.vertices) << k.name;
        ExpectSameFlatTriangles(k.triangles, mesh);
    }
}
