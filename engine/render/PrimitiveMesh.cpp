#include "engine/render/PrimitiveMesh.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Every built-in shape but the plane is convex around its origin, so a triangle's outward
// side is the one facing away from the origin; the plane passes a point below itself.
class TriangleSink {
public:
    TriangleSink(std::vector<MeshVertex>& out, glm::vec3 inside) : _out(out), _inside(inside) {}

    void Add(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        glm::vec3 n = glm::cross(b - a, c - a);
        const float length = glm::length(n);
        if (length < 1e-8f) return;  // pole slivers of the round shapes
        n /= length;
        if (glm::dot(n, (a + b + c) / 3.0f - _inside) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        _out.push_back({a, n});
        _out.push_back({b, n});
        _out.push_back({c, n});
    }
    void AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        Add(a, b, c);
        Add(a, c, d);
    }

private:
    std::vector<MeshVertex>& _out;
    glm::vec3 _inside;
};

void BuildBox(TriangleSink& sink) {
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float side : {-h, h}) {
            glm::vec3 corner[4];
            const float us[4] = {-h, h, h, -h}, vs[4] = {-h, -h, h, h};
            for (int i = 0; i < 4; ++i) {
                corner[i][axis] = side;
                corner[i][u] = us[i];
                corner[i][v] = vs[i];
            }
            sink.AddQuad(corner[0], corner[1], corner[2], corner[3]);
        }
    }
}

glm::vec3 Ring(float angle, float radius, float y) {
    return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}

// Latitude bands from the bottom pole to the top; `stretch` pulls the two halves apart
// (a capsule is a sphere split at the equator with a cylinder between).
void BuildRoundedBands(TriangleSink& sink, float radius, float stretch, int rings) {
    const int segments = PrimitiveMesh::ROUND_SEGMENTS;
    auto point = [&](int ring, int segment) {
        const float latitude = -glm::half_pi<float>() + glm::pi<float>() * ring / rings;
        const float y = std::sin(latitude) * radius + (latitude > 0.0f ? stretch : latitude < 0.0f ? -stretch : 0.0f);
        return Ring(glm::two_pi<float>() * segment / segments, std::cos(latitude) * radius, y);
    };
    for (int ring = 0; ring < rings; ++ring) {
        for (int s = 0; s < segments; ++s) {
            sink.AddQuad(point(ring, s), point(ring, s + 1), point(ring + 1, s + 1), point(ring + 1, s));
        }
    }
}

void BuildCapsule(TriangleSink& sink) {
    const int segments = PrimitiveMesh::ROUND_SEGMENTS;
    const float radius = 0.5f, half = 0.5f;  // 2 tall: two half-spheres and a 1-long tube
    // An even ring count puts a ring on the equator, where the tube joins.
    BuildRoundedBands(sink, radius, half, PrimitiveMesh::SPHERE_RINGS);
    for (int s = 0; s < segments; ++s) {
        const float a0 = glm::two_pi<float>() * s / segments, a1 = glm::two_pi<float>() * (s + 1) / segments;
        sink.AddQuad(Ring(a0, radius, -half), Ring(a1, radius, -half), Ring(a1, radius, half), Ring(a0, radius, half));
    }
}

void BuildCylinder(TriangleSink& sink) {
    const int segments = PrimitiveMesh::ROUND_SEGMENTS;
    const float radius = 0.5f, half = 1.0f;
    for (int s = 0; s < segments; ++s) {
        const float a0 = glm::two_pi<float>() * s / segments, a1 = glm::two_pi<float>() * (s + 1) / segments;
        sink.AddQuad(Ring(a0, radius, -half), Ring(a1, radius, -half), Ring(a1, radius, half), Ring(a0, radius, half));
        sink.Add(glm::vec3(0, half, 0), Ring(a0, radius, half), Ring(a1, radius, half));
        sink.Add(glm::vec3(0, -half, 0), Ring(a0, radius, -half), Ring(a1, radius, -half));
    }
}

}  // namespace

std::vector<MeshVertex> PrimitiveMesh::Build(PrimitiveType type) {
    std::vector<MeshVertex> out;
    TriangleSink convex(out, glm::vec3(0.0f));
    switch (type) {
        case PrimitiveType::BOX: BuildBox(convex); break;
        case PrimitiveType::SPHERE: BuildRoundedBands(convex, 0.5f, 0.0f, SPHERE_RINGS); break;
        case PrimitiveType::CAPSULE: BuildCapsule(convex); break;
        case PrimitiveType::CYLINDER: BuildCylinder(convex); break;
        case PrimitiveType::PLANE: {
            TriangleSink plane(out, glm::vec3(0.0f, -1.0f, 0.0f));
            const float h = 5.0f;
            plane.AddQuad({-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h});
            break;
        }
    }
    return out;
}

}  // namespace engine
