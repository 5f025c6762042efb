#include "engine/render/IndexedMesh.h"

#include <array>
#include <cstddef>
#include <map>
#include <tuple>

#include <glm/glm.hpp>

namespace engine {
namespace {

constexpr int NONE = -1;

// Faces are told apart by normal and plane; the two halves of a quad get normals a rounding
// apart, which no light can show.
constexpr float SAME_NORMAL = 0.99999f;
constexpr float SAME_PLANE = 1e-5f;

struct Face {
    glm::vec3 normal;
    float offset;                 // of its plane along the normal
    std::vector<int> triangles;
    std::vector<int> candidates;  // positions every triangle of the face has as a corner
};

// Kuhn's augmenting paths: gives `face` a position of its own if one can be freed for it.
bool Assign(int face, const std::vector<Face>& faces, std::vector<int>& faceAt, std::vector<char>& seen) {
    for (int position : faces[static_cast<std::size_t>(face)].candidates) {
        if (seen[static_cast<std::size_t>(position)]) continue;
        seen[static_cast<std::size_t>(position)] = 1;
        int& holder = faceAt[static_cast<std::size_t>(position)];
        if (holder == NONE || Assign(holder, faces, faceAt, seen)) {
            holder = face;
            return true;
        }
    }
    return false;
}

}  // namespace

IndexedMesh IndexedMesh::FromTriangles(const std::vector<MeshVertex>& triangles) {
    const int triangleCount = static_cast<int>(triangles.size() / 3);

    // Corners at the very same coordinates are one position: the shapes build shared corners
    // with the same arithmetic, so nothing moves by even a rounding.
    std::map<std::tuple<float, float, float>, int> positionIds;
    std::vector<glm::vec3> positions;
    std::vector<std::array<int, 3>> corners(static_cast<std::size_t>(triangleCount));
    for (int t = 0; t < triangleCount; ++t) {
        for (int k = 0; k < 3; ++k) {
            const glm::vec3& p = triangles[static_cast<std::size_t>(3 * t + k)].position;
            const auto [it, added] = positionIds.try_emplace({p.x, p.y, p.z}, static_cast<int>(positions.size()));
            if (added) positions.push_back(p);
            corners[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)] = it->second;
        }
    }

    std::vector<Face> faces;
    for (int t = 0; t < triangleCount; ++t) {
        const MeshVertex& first = triangles[static_cast<std::size_t>(3 * t)];
        const float offset = glm::dot(first.normal, first.position);
        Face* face = nullptr;
        for (Face& f : faces) {
            if (glm::dot(f.normal, first.normal) >= SAME_NORMAL && std::abs(f.offset - offset) <= SAME_PLANE) {
                face = &f;
                break;
            }
        }
        if (!face) face = &faces.emplace_back(Face{first.normal, offset, {}, {}});
        face->triangles.push_back(t);
    }
    // A face whose triangles share no corner (not one of the built-in shapes) falls apart
    // into its triangles, each then free to pick any of its own corners.
    std::vector<Face> split;
    for (Face& face : faces) {
        const auto& firstCorners = corners[static_cast<std::size_t>(face.triangles.front())];
        for (int candidate : firstCorners) {
            bool everywhere = true;
            for (int t : face.triangles) {
                const auto& c = corners[static_cast<std::size_t>(t)];
                everywhere = everywhere && (c[0] == candidate || c[1] == candidate || c[2] == candidate);
            }
            if (everywhere) face.candidates.push_back(candidate);
        }
        if (!face.candidates.empty()) {
            split.push_back(std::move(face));
            continue;
        }
        for (int t : face.triangles) {
            const auto& c = corners[static_cast<std::size_t>(t)];
            split.push_back(Face{face.normal, face.offset, {t}, {c[0], c[1], c[2]}});
        }
    }
    faces = std::move(split);

    std::vector<int> faceAt(positions.size(), NONE);
    std::vector<char> seen(positions.size());
    std::vector<int> unplaced;
    for (int f = 0; f < static_cast<int>(faces.size()); ++f) {
        std::fill(seen.begin(), seen.end(), 0);
        if (!Assign(f, faces, faceAt, seen)) unplaced.push_back(f);
    }

    // One vertex per position (with its face's normal, or any: it is never a face's last
    // corner), then a copy of a corner for each face left without a position of its own.
    IndexedMesh mesh;
    std::vector<int> provokingOf(faces.size(), NONE);
    std::vector<int> cornerOf(faces.size(), NONE);
    for (std::size_t p = 0; p < positions.size(); ++p) {
        const int face = faceAt[p];
        mesh._vertices.push_back({positions[p], face == NONE ? glm::vec3(0.0f, 1.0f, 0.0f) : faces[static_cast<std::size_t>(face)].normal});
        if (face != NONE) {
            provokingOf[static_cast<std::size_t>(face)] = static_cast<int>(p);
            cornerOf[static_cast<std::size_t>(face)] = static_cast<int>(p);
        }
    }
    for (int f : unplaced) {
        const Face& face = faces[static_cast<std::size_t>(f)];
        provokingOf[static_cast<std::size_t>(f)] = static_cast<int>(mesh._vertices.size());
        cornerOf[static_cast<std::size_t>(f)] = face.candidates.front();
        mesh._vertices.push_back({positions[static_cast<std::size_t>(face.candidates.front())], face.normal});
    }

    std::vector<int> faceOf(static_cast<std::size_t>(triangleCount));
    for (std::size_t f = 0; f < faces.size(); ++f) {
        for (int t : faces[f].triangles) faceOf[static_cast<std::size_t>(t)] = static_cast<int>(f);
    }
    mesh._indices.reserve(static_cast<std::size_t>(triangleCount) * 3);
    for (int t = 0; t < triangleCount; ++t) {
        const auto& c = corners[static_cast<std::size_t>(t)];
        const auto face = static_cast<std::size_t>(faceOf[static_cast<std::size_t>(t)]);
        // Turning a triangle keeps its winding.
        const int last = c[0] == cornerOf[face] ? 0 : c[1] == cornerOf[face] ? 1 : 2;
        mesh._indices.push_back(static_cast<std::uint16_t>(c[static_cast<std::size_t>((last + 1) % 3)]));
        mesh._indices.push_back(static_cast<std::uint16_t>(c[static_cast<std::size_t>((last + 2) % 3)]));
        mesh._indices.push_back(static_cast<std::uint16_t>(provokingOf[face]));
    }
    return mesh;
}

}  // namespace engine
