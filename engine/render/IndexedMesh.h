#pragma once
// A flat-shaded triangle list turned into shared vertices and indices, looking exactly the same.
// Flat shading takes a face's light from the last vertex of each triangle (the provoking
// vertex of GLES 3 and WebGL 2), so only that one vertex needs the face's normal; the other
// corners may be shared with any neighbour. Each face (the triangles of one plane: a quad's
// pair, a cap's fan) is given a corner of its own to carry its normal, and every other corner
// is the one vertex kept at that position. A sphere of quads needs about one vertex per quad
// instead of six; a box eight instead of thirty-six. The triangles stay the same, in the same
// order and winding (each only turned so that its face's corner comes last).
#include <cstdint>
#include <vector>

#include "engine/render/PrimitiveMesh.h"

namespace engine {

class IndexedMesh {
public:
    // `triangles` as PrimitiveMesh::Build gives them: vertex triples, each with its face normal.
    static IndexedMesh FromTriangles(const std::vector<MeshVertex>& triangles);

    const std::vector<MeshVertex>& Vertices() const { return _vertices; }
    // Three per triangle; the third carries the triangle's face normal.
    const std::vector<std::uint16_t>& Indices() const { return _indices; }

private:
    std::vector<MeshVertex> _vertices;
    std::vector<std::uint16_t> _indices;
};

}  // namespace engine
