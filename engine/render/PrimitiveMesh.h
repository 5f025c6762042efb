#pragma once
// CPU-side geometry of the built-in shapes, flat-shaded: every triangle carries its own face
// normal, so facets read clearly under one directional light. Built once per shape and level
// of detail when the renderer starts and handed to the GPU; nothing here is touched per frame.
// Round shapes come in coarser levels for when they are small on screen: a shape a few pixels
// across looks the same with a third of the facets, and costs a ninth of the vertices; one a
// pixel or two across, with four faces around.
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
    // `detail` 0 is the finest; the box and the plane are the same at every level.
    static std::vector<MeshVertex> Build(PrimitiveType type, int detail = 0);

    // Facets around the round shapes, finest first: at the finest enough to read as round, few
    // enough to look crafted. Segments are a multiple of four, so every level spans the full
    // unit size along x and z; rings are even, so a capsule's tube joins at a ring.
    static constexpr int DETAIL_LEVELS = 4;
    static constexpr int ROUND_SEGMENTS[DETAIL_LEVELS] = {24, 12, 8, 4};
    static constexpr int SPHERE_RINGS[DETAIL_LEVELS] = {12, 6, 4, 2};

    // How far (in pixels) a coarser outline may fall inside the true circle before it shows.
    static constexpr float OUTLINE_TOLERANCE_PIXELS = 0.5f;
    // The coarsest level whose outline, for a round shape whose radius covers `radiusPixels` on
    // screen, stays within the tolerance of the finest; the finest for anything larger.
    // `reachPixels` is the shape's largest half size on screen (its radius, or half its length
    // when longer): the coarsest level, four faces around, is kept for shapes small every way,
    // since along a long thin shape its two lit faces would read as a stripe.
    static int DetailFor(float radiusPixels, float reachPixels);
    static int DetailFor(float radiusPixels) { return DetailFor(radiusPixels, radiusPixels); }
};

}  // namespace engine
