#pragma once
// CPU-side geometry of the built-in shapes, flat-shaded: every triangle carries its own face
// normal, so facets read clearly under one directional light. Built once per shape when the
// renderer starts and handed to the GPU; nothing here is touched per frame.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/PrimitiveType.h"

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

class PrimitiveMesh {
public:
    // Triangles as vertex triples, counter-clockwise seen from outside (right-handed
    // arithmetic on the raw coordinates; the renderer accounts for the left-handed world).
    static std::vector<MeshVertex> Build(PrimitiveType type);

    // Facets around the round shapes: enough to read as round, few enough to look crafted.
    static constexpr int ROUND_SEGMENTS = 24;
    static constexpr int SPHERE_RINGS = 12;
};

}  // namespace engine
