#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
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

struct Roundness {
    int segments;
    int rings;
};

// Wrapping the last segment onto the first keeps the seam watertight (cos 2pi is not
// exactly cos 0 in floats).
float SegmentAngle(int segment, int segments) {
    return glm::two_pi<float>() * static_cast<float>(segment % segments) / static_cast<float>(segments);
}

glm::vec3 Ring(float angle, float radius, float y) {
    return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}

// Latitude bands of a sphere from ring `first` to ring `last` (0 is the bottom pole), moved
// up by `yOffset`; a capsule is the two halves of a sphere pulled apart.
void BuildBands(TriangleSink& sink, Roundness round, float radius, int first, int last, float yOffset) {
    const int segments = round.segments, rings = round.rings;
    auto point = [&](int ring, int segment) {
        const float latitude = -glm::half_pi<float>() + glm::pi<float>() * ring / rings;
        // The poles are exact points, so their slivers come out degenerate and are dropped.
        const float ringRadius = ring == 0 || ring == rings ? 0.0f : std::cos(latitude) * radius;
        return Ring(SegmentAngle(segment, segments), ringRadius, std::sin(latitude) * radius + yOffset);
    };
    for (int ring = first; ring < last; ++ring) {
        for (int s = 0; s < segments; ++s) {
            sink.AddQuad(point(ring, s), point(ring, s + 1), point(ring + 1, s + 1), point(ring + 1, s));
        }
    }
}

void BuildCapsule(TriangleSink& sink, Roundness round) {
    const float radius = 0.5f, half = 0.5f;  // 2 tall: two half-spheres and a 1-long tube
    // An even ring count puts a ring on the equator, where the tube joins.
    BuildBands(sink, round, radius, 0, round.rings / 2, -half);
    BuildBands(sink, round, radius, round.rings / 2, round.rings, half);
    for (int s = 0; s < round.segments; ++s) {
        const float a0 = SegmentAngle(s, round.segments), a1 = SegmentAngle(s + 1, round.segments);
        sink.AddQuad(Ring(a0, radius, -half), Ring(a1, radius, -half), Ring(a1, radius, half), Ring(a0, radius, half));
    }
}

void BuildCylinder(TriangleSink& sink, Roundness round) {
    const float radius = 0.5f, half = 1.0f;
    for (int s = 0; s < round.segments; ++s) {
        const float a0 = SegmentAngle(s, round.segments), a1 = SegmentAngle(s + 1, round.segments);
        sink.AddQuad(Ring(a0, radius, -half), Ring(a1, radius, -half), Ring(a1, radius, half), Ring(a0, radius, half));
        sink.Add(glm::vec3(0, half, 0), Ring(a0, radius, half), Ring(a1, radius, half));
        sink.Add(glm::vec3(0, -half, 0), Ring(a0, radius, -half), Ring(a1, radius, -half));
    }
}

}  // namespace

constexpr bool EveryLevelIsWellFormed() {
    for (int detail = 0; detail < PrimitiveMesh::DETAIL_LEVELS; ++detail) {
        if (PrimitiveMesh::ROUND_SEGMENTS[detail] % 4 != 0 || PrimitiveMesh::SPHERE_RINGS[detail] % 2 != 0) return false;
    }
    return true;
}
static_assert(EveryLevelIsWellFormed());

int PrimitiveMesh::DetailFor(float radiusPixels, float reachPixels) {
    // A regular n-gon's edge midpoints sit r (1 - cos(pi / n)) inside its circle.
    auto within = [](float pixels, int detail) {
        const float sag = 1.0f - std::cos(glm::pi<float>() / static_cast<float>(ROUND_SEGMENTS[detail]));
        return pixels * sag <= OUTLINE_TOLERANCE_PIXELS;
    };
    for (int detail = DETAIL_LEVELS - 1; detail > 0; --detail) {
        if (detail == DETAIL_LEVELS - 1 && !within(std::max(radiusPixels, reachPixels), detail)) continue;
        if (within(radiusPixels, detail)) return detail;
    }
    return 0;
}

std::vector<MeshVertex> PrimitiveMesh::Build(PrimitiveType type, int detail) {
    if (detail < 0 || detail >= DETAIL_LEVELS) detail = 0;
    const Roundness round{ROUND_SEGMENTS[detail], SPHERE_RINGS[detail]};
    std::vector<MeshVertex> out;
    TriangleSink convex(out, glm::vec3(0.0f));
    switch (type) {
        case PrimitiveType::BOX: BuildBox(convex); break;
        case PrimitiveType::SPHERE: BuildBands(convex, round, 0.5f, 0, round.rings, 0.0f); break;
        case PrimitiveType::CAPSULE: BuildCapsule(convex, round); break;
        case PrimitiveType::CYLINDER: BuildCylinder(convex, round); break;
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
