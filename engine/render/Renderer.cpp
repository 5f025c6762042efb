#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstring>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/GroundCut.h"
#include "engine/render/IndexedMesh.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderShaders.h"
#include "engine/render/WorldCanvasRenderer.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {
constexpr const char* NO_CAMERA_MESSAGE =
    "No active Camera in the loaded scenes; nothing is drawn until one is added or enabled.";

// No light: faces still read as solid shapes under ambient only.
constexpr glm::vec3 UNLIT_AMBIENT{0.6f};

enum AttributeLocation : GLuint {
    POSITION = 0,
    NORMAL = 1,
    COPY = 2,
};
// The binding point of the instances' uniform block, in every program that reads one.
constexpr GLuint INSTANCE_BLOCK = 0;
constexpr const char* INSTANCE_BLOCK_NAME = "Instances";

float FogScale(const Camera& camera) {
    return camera.HasFog() ? 1.0f / (camera.FogEnd() - camera.FogStart()) : 0.0f;
}

// Asks for every cache line of an object ahead of its use.
void Prefetch(const void* object, std::size_t bytes) {
    constexpr std::size_t LINE = 64;
    const auto* bytesAt = static_cast<const char*>(object);
    for (std::size_t offset = 0; offset < bytes; offset += LINE) __builtin_prefetch(bytesAt + offset);
}

void* Offset(std::size_t bytes) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(bytes)); }

bool IsRound(PrimitiveType type) { return type != PrimitiveType::BOX && type != PrimitiveType::PLANE; }

// Half sizes of the unit shapes around their origin (see PrimitiveType.h).
glm::vec3 LocalHalfSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::CAPSULE:
        case PrimitiveType::CYLINDER: return {0.5f, 1.0f, 0.5f};
        case PrimitiveType::PLANE: return {5.0f, 0.0f, 5.0f};
        default: return glm::vec3(0.5f);
    }
}

// A shape the fog cannot change by more than this fraction from one end to the other takes
// one fog value per face: a hundredth of the way to the fog colour is under two steps of a
// colour channel, and faces lit apart already differ by more.
constexpr float FLAT_FOG_CHANGE = 0.01f;
// How far, in world units, the pieces of a ground plane cut around its fog-free part overlap.
constexpr float PLANE_CUT_OVERLAP = 0.1f;

// Opaque shapes are drawn nearest first, so the depth test turns away the pixels they hide
// before any shading is spent on them: round shapes (the runner, the followers, coins, small
// parts standing in front) before boxes (obstacles and the track under them), the ground
// last; shapes fogged per face first, then those fogged per pixel (the far track, the ground).
constexpr std::size_t SHAPE_KINDS = Renderer::SHAPE_KINDS;
constexpr std::array<std::size_t, 2 * SHAPE_KINDS> DRAW_ORDER = [] {
    std::array<std::size_t, 2 * SHAPE_KINDS> order{};
    std::size_t next = 0;
    for (std::size_t half : {std::size_t{0}, SHAPE_KINDS}) {
        for (PrimitiveType type : {PrimitiveType::SPHERE, PrimitiveType::CAPSULE, PrimitiveType::CYLINDER,
                                   PrimitiveType::BOX, PrimitiveType::PLANE}) {
            for (int detail = 0; detail < PrimitiveMesh::DETAIL_LEVELS; ++detail) {
                order[next++] = half + static_cast<std::size_t>(type) * PrimitiveMesh::DETAIL_LEVELS +
                                static_cast<std::size_t>(detail);
            }
        }
    }
    return order;
}();

// What the frame's buffers hold from start: a long level's shapes and its effects.
constexpr std::size_t RING_INSTANCES = 2048;
constexpr std::size_t RING_PARTICLES = 4096;
// The square of the particle vertex shader: its corners, and the two triangles of its strip.
constexpr int PARTICLE_CORNERS = 4;
constexpr int PARTICLE_INDICES = 3 * (PARTICLE_CORNERS - 2);
// A shape's copies hold about this many vertices together (and never more than 16-bit
// indices reach): enough for a draw to take a block of small shapes, little memory for the
// finest round ones.
constexpr std::size_t COPY_VERTICES = 8192;
constexpr std::size_t VEC4S_PER_SHAPE = 4;
constexpr std::size_t VEC4S_PER_PARTICLE = 2;

std::size_t CopiesOf(std::size_t vertexCount) {
    const std::size_t fit = std::min(COPY_VERTICES, std::size_t{65536}) / vertexCount;
    return std::clamp<std::size_t>(fit, 1, Renderer::SHAPES_PER_DRAW);
}

// The mesh's vertices `copies` times, each followed by its copy's number.
struct CopyVertex {
    MeshVertex vertex;
    float copy;
};
}  // namespace

Renderer::~Renderer() {
    for (Mesh& mesh : _meshes) {
        if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
        if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
        if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
    }
    if (_skyVao) glDeleteVertexArrays(1, &_skyVao);
    if (_particleVao) glDeleteVertexArrays(1, &_particleVao);
    if (_particleIndexBuffer) glDeleteBuffers(1, &_particleIndexBuffer);
}

bool Renderer::Initialize(std::string& error) {
    if (!_meshProgram.Build("mesh", {shaders::MESH_VERTEX_SHARED, shaders::MESH_VERTEX_MAIN}, shaders::MESH_FRAGMENT,
                            error)) {
        return false;
    }
    if (!_foggedMeshProgram.Build("fogged mesh", {shaders::MESH_VERTEX_SHARED, shaders::MESH_FOGGED_VERTEX_MAIN},
                                  shaders::MESH_FOGGED_FRAGMENT, error)) {
        return false;
    }
    if (!_skyProgram.Build("sky", shaders::SKY_VERTEX, shaders::SKY_FRAGMENT, error)) return false;
    _meshUniforms = MeshUniformsOf(_meshProgram);
    _foggedMeshUniforms = MeshUniformsOf(_foggedMeshProgram);
    _skyUniforms = {_skyProgram.Uniform("uInverseViewRotationProjection"), _skyProgram.Uniform("uSkyTop"),
                    _skyProgram.Uniform("uSkyHorizon"), _skyProgram.Uniform("uGrid")};

    for (std::size_t i = 0; i < _meshes.size(); ++i) {
        const auto type = static_cast<PrimitiveType>(i / PrimitiveMesh::DETAIL_LEVELS);
        const int detail = static_cast<int>(i % PrimitiveMesh::DETAIL_LEVELS);
        if (detail > 0 && !IsRound(type)) continue;  // the same at every level: only the first is drawn
        Mesh& gpu = _meshes[i];
        const IndexedMesh mesh = IndexedMesh::FromTriangles(PrimitiveMesh::Build(type, detail));
        const std::vector<MeshVertex>& vertices = mesh.Vertices();
        const std::vector<std::uint16_t>& indices = mesh.Indices();
        gpu.vertexCount = static_cast<GLsizei>(vertices.size());
        gpu.indexCount = static_cast<GLsizei>(indices.size());
        gpu.copies = CopiesOf(vertices.size());
        std::vector<CopyVertex> copiedVertices;
        std::vector<std::uint16_t> copiedIndices;
        copiedVertices.reserve(gpu.copies * vertices.size());
        copiedIndices.reserve(gpu.copies * indices.size());
        for (std::size_t copy = 0; copy < gpu.copies; ++copy) {
            for (const MeshVertex& v : vertices) copiedVertices.push_back({v, static_cast<float>(copy)});
            const auto base = static_cast<std::uint16_t>(copy * vertices.size());
            for (std::uint16_t index : indices) copiedIndices.push_back(static_cast<std::uint16_t>(base + index));
        }
        glGenVertexArrays(1, &gpu.vao);
        glBindVertexArray(gpu.vao);
        glGenBuffers(1, &gpu.indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(copiedIndices.size() * sizeof(std::uint16_t)),
                     copiedIndices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &gpu.vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(copiedVertices.size() * sizeof(CopyVertex)),
                     copiedVertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(POSITION);
        glVertexAttribPointer(POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(CopyVertex),
                              Offset(offsetof(CopyVertex, vertex) + offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(NORMAL);
        glVertexAttribPointer(NORMAL, 3, GL_FLOAT, GL_FALSE, sizeof(CopyVertex),
                              Offset(offsetof(CopyVertex, vertex) + offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(COPY);
        glVertexAttribPointer(COPY, 1, GL_FLOAT, GL_FALSE, sizeof(CopyVertex), Offset(offsetof(CopyVertex, copy)));
    }
    for (Shape& shape : _shapes) {
        shape.instances.reserve(64);
        shape.crossesView.reserve(64);
    }
    glBindVertexArray(0);
    glGenVertexArrays(1, &_skyVao);

    if (!_particleProgram.Build("particle", shaders::PARTICLE_VERTEX, shaders::PARTICLE_FRAGMENT, error)) return false;
    _particleUniforms = {_particleProgram.Uniform("uViewProjection"), _particleProgram.Uniform("uCameraRight"),
                         _particleProgram.Uniform("uCameraUp"),       _particleProgram.Uniform("uCameraPosition"),
                         _particleProgram.Uniform("uFog"),            _particleProgram.Uniform("uFogColor"),
                         _particleProgram.Uniform("uScreen")};
    for (const ShaderProgram* program : {&_meshProgram, &_foggedMeshProgram, &_particleProgram}) {
        glUniformBlockBinding(program->Id(), glGetUniformBlockIndex(program->Id(), INSTANCE_BLOCK_NAME), INSTANCE_BLOCK);
    }
    // Particles have no vertex data: the shader makes each corner from the index, which counts
    // PARTICLE_CORNERS per particle. The triangles are those of the square's strip.
    std::vector<std::uint16_t> particleIndices;
    particleIndices.reserve(PARTICLES_PER_DRAW * PARTICLE_INDICES);
    for (std::size_t particle = 0; particle < PARTICLES_PER_DRAW; ++particle) {
        const auto base = static_cast<std::uint16_t>(particle * PARTICLE_CORNERS);
        for (int i = 0; i + 2 < PARTICLE_CORNERS; ++i) {
            const int a = i % 2 == 0 ? i : i + 1, b = i % 2 == 0 ? i + 1 : i;
            for (int corner : {a, b, i + 2}) particleIndices.push_back(static_cast<std::uint16_t>(base + corner));
        }
    }
    glGenVertexArrays(1, &_particleVao);
    glBindVertexArray(_particleVao);
    glGenBuffers(1, &_particleIndexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _particleIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleIndices.size() * sizeof(std::uint16_t)),
                 particleIndices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);

    GLint alignment = 0;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
    _blockAlignment = std::max<std::size_t>(1, (static_cast<std::size_t>(alignment) + sizeof(glm::vec4) - 1) /
                                                   sizeof(glm::vec4));
    const std::size_t stagedVec4s = RING_INSTANCES * VEC4S_PER_SHAPE + RING_PARTICLES * VEC4S_PER_PARTICLE +
                                    (2 * SHAPE_KINDS + RING_PARTICLES / PARTICLES_PER_DRAW) * _blockAlignment +
                                    BLOCK_VEC4S;
    _staged.reserve(stagedVec4s);
    _blocks.Initialize(stagedVec4s * sizeof(glm::vec4));
    _shapeBatches.reserve(4 * SHAPE_KINDS);
    _particleBatches.reserve(RING_PARTICLES / PARTICLES_PER_DRAW);
    _particles.reserve(1024);
    _keys.reserve(RING_INSTANCES);
    return true;
}

void Renderer::SetWorldCanvases(WorldCanvasRenderer* world) {
    _worldCanvases = world;
    if (_worldCanvases) _worldCanvases->SetDrawStats(&_draws);
}

void Renderer::GatherScene(const Runtime& runtime, const Scene& scene) {
    // A long level's meshes lie all over memory, and reading each one's renderer, object and
    // transform is mostly waiting for memory: they are asked for a few meshes ahead (the
    // renderer first, its object once the renderer has come in), so the waits overlap.
    const std::vector<Component*>& meshes = runtime.Live(ComponentKind::RENDERER);
    constexpr std::size_t AHEAD = 8;
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        if (i + AHEAD < meshes.size() && meshes[i + AHEAD]) Prefetch(meshes[i + AHEAD], sizeof(MeshRenderer));
        if (i + AHEAD / 2 < meshes.size() && meshes[i + AHEAD / 2]) {
            Prefetch(&meshes[i + AHEAD / 2]->GetGameObject(), sizeof(GameObject));
        }
        Component* c = meshes[i];
        if (!c || c->GetGameObject().GetScene() != &scene) continue;
        AddMesh(*static_cast<const MeshRenderer*>(c));
    }
    for (Component* c : runtime.Live(ComponentKind::PARTICLE_SYSTEM)) {
        if (!c || c->GetGameObject().GetScene() != &scene) continue;
        AddParticles(*static_cast<const ParticleSystem*>(c));
    }
}

void Renderer::AddMesh(const MeshRenderer& mesh) {
    const PrimitiveType type = mesh.Primitive();
    const glm::mat4* toWorld = &mesh.GetTransform().LocalToWorldMatrix();
    // A mirrored model turns every face's winding round, and back faces are culled: drawn as it
    // is, the shape would show its inside, or nothing at all. Every primitive is its own mirror
    // across local z = 0 (a round outline's corners stand at angles k and -k), so turning local z
    // round too draws the same surface with its faces the right way out, and the same normals.
    glm::mat4 unmirrored;
    if (glm::dot(glm::cross(glm::vec3((*toWorld)[0]), glm::vec3((*toWorld)[1])), glm::vec3((*toWorld)[2])) < 0.0f) {
        unmirrored = *toWorld;
        unmirrored[2] = -unmirrored[2];
        toWorld = &unmirrored;
    }
    const glm::mat4& model = *toWorld;
    glm::vec3 center, halfSize;
    Frustum::WorldBox(model, glm::vec3(0.0f), LocalHalfSize(type), center, halfSize);
    if (!_frustum.IntersectsBox(center, halfSize)) {
        ++_stats.culled;
        return;
    }
    const float distance = glm::length(center - _cameraPosition);
    int detail = 0;
    if (IsRound(type)) {
        // The round outline is the one around y; a sphere's is the same every way.
        float radius = 0.5f * std::max(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[2])));
        if (type == PrimitiveType::SPHERE) radius = std::max(radius, 0.5f * glm::length(glm::vec3(model[1])));
        // Capsules and cylinders are two units long.
        const float halfLength = std::max(radius, glm::length(glm::vec3(model[1])));
        if (distance > radius) {
            const float scale = _pixelsPerUnit / distance;
            detail = PrimitiveMesh::DetailFor(radius * scale, halfLength * scale);
        }
    }
    // Wholly nearer than the fog's start, the fog is nothing on every pixel, and wholly past its
    // end it is the fog colour alone; small, it is the same on every pixel of a face. Otherwise
    // each pixel works out its own, except on a ground plane's pieces that lie wholly in one of
    // the first two (most of what the camera looks down on).
    const float reach = glm::length(halfSize);
    const bool fogPerPixel =
        _fogScale > 0.0f && distance + reach > _fogStart && distance - reach < _fogEnd &&
        2.0f * reach * _fogScale > FLAT_FOG_CHANGE;
    if (fogPerPixel && type == PrimitiveType::PLANE) {
        AddCutPlane(model, mesh.Color());
        return;
    }
    AddInstance(ShapeFor(type, detail, fogPerPixel), model, mesh.Color(), center, halfSize);
}

void Renderer::AddInstance(Shape& shape, const glm::mat4& model, const glm::vec4& color, const glm::vec3& center,
                           const glm::vec3& halfSize) {
    const glm::mat4 rows = glm::transpose(model);
    shape.instances.push_back({{rows[0], rows[1], rows[2]}, color});
    shape.crossesView.push_back(_frustum.ContainsBox(center, halfSize) ? 0 : 1);
}

void Renderer::AddCutPlane(const glm::mat4& model, const glm::vec4& color) {
    const float half = LocalHalfSize(PrimitiveType::PLANE).x;
    const GroundCut cut(model, half, _cameraPosition, _fogStart, _fogEnd, PLANE_CUT_OVERLAP);
    for (const GroundCut::Piece& piece : cut) {
        const glm::vec2 centre = 0.5f * (piece.min + piece.max);
        const glm::vec2 scale = 0.5f * (piece.max - piece.min) / half;
        glm::mat4 local(1.0f);
        local[0][0] = scale.x;
        local[2][2] = scale.y;
        local[3] = glm::vec4(centre.x, 0.0f, centre.y, 1.0f);
        const glm::mat4 pieceModel = model * local;
        glm::vec3 worldCentre, worldHalf;
        Frustum::WorldBox(pieceModel, glm::vec3(0.0f), LocalHalfSize(PrimitiveType::PLANE), worldCentre, worldHalf);
        if (!_frustum.IntersectsBox(worldCentre, worldHalf)) continue;
        AddInstance(ShapeFor(PrimitiveType::PLANE, 0, piece.fogPerPixel), pieceModel, color, worldCentre, worldHalf);
    }
}

void Renderer::AddParticles(const ParticleSystem& system) {
    const Particle* particles = system.Particles();
    for (std::size_t i = 0, n = system.ParticleCount(); i < n; ++i) {
        const Particle& p = particles[i];
        const float size = system.DrawnSize(p);
        // Nothing shows outside the sprite's disc, whichever way the billboard turns.
        if (!_frustum.IntersectsSphere(p.position, size * 0.5f)) continue;
        _particles.push_back({glm::vec4(p.position, size), system.DrawnColor(p)});
    }
}

void Renderer::Gather(Runtime& runtime) {
    for (Shape& shape : _shapes) {
        shape.instances.clear();
        shape.crossesView.clear();
    }
    _particles.clear();
    _camera = Camera::Main();
    _light = nullptr;
    for (Component* light : runtime.Live(ComponentKind::LIGHT)) {
        if (light) {
            _light = static_cast<Light*>(light);
            break;
        }
    }
    // Scene by scene, each in creation order: the order the scenes' objects were always drawn
    // in, kept among shapes at the same distance (it decides which of two coplanar faces in
    // the same place is on top; particles are sorted by depth).
    SceneManager& scenes = runtime.Scenes();
    for (const auto& scene : scenes.Loaded()) GatherScene(runtime, *scene);
    GatherScene(runtime, scenes.KeptScene());
}

void Renderer::Render(Runtime& runtime, int width, int height) {
    _stats = {};
    _draws = {};
    _slot = (_slot + 1) % InstanceRing::SLOTS;
    if (_worldCanvases) _worldCanvases->ResetStats();
    if (width <= 0 || height <= 0) return;
    _camera = Camera::Main();
    glm::mat4 view(1.0f), projection(1.0f);
    if (_camera) {
        view = _camera->ViewMatrix();
        projection = _camera->ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height));
        _frustum = Frustum(projection * view);
        _cameraPosition = _camera->GetTransform().Position();
        // projection[1][1] is 1 / tan(half the vertical field of view).
        _pixelsPerUnit = 0.5f * static_cast<float>(height) * projection[1][1];
        _halfViewport = 0.5f * glm::vec2(static_cast<float>(width), static_cast<float>(height));
        _fogStart = _camera->FogStart();
        _fogEnd = _camera->FogEnd();
        _fogScale = FogScale(*_camera);
        Gather(runtime);
    }

    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (!_camera) {
        if (!_reportedNoCamera) Log::Error(NO_CAMERA_MESSAGE);
        _reportedNoCamera = true;
        glClearColor(NO_CAMERA_COLOR.r, NO_CAMERA_COLOR.g, NO_CAMERA_COLOR.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    _reportedNoCamera = false;
    _stats.hadCamera = true;

    // Clearing colour too lets tiled GPUs skip loading the old frame.
    const glm::vec3 horizon = _camera->SkyHorizonColor();
    glClearColor(horizon.r, horizon.g, horizon.b, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    StageInstances(view);
    DrawShapes(projection * view);
    DrawSky(view, projection);
    if (_worldCanvases) _worldCanvases->Render(runtime, *_camera, projection * view);
    DrawParticles(view, projection * view);
    if (_worldCanvases) _worldCanvases->RenderOnTop(*_camera, projection * view);
    glBindVertexArray(0);
}

void Renderer::DrawParticles(const glm::mat4& view, const glm::mat4& viewProjection) {
    if (_particles.empty()) return;
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    _particleProgram.Use();
    glUniformMatrix4fv(_particleUniforms.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    // The view's rows are the camera's axes in the world.
    const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
    glUniform3fv(_particleUniforms.cameraRight, 1, &right[0]);
    glUniform3fv(_particleUniforms.cameraUp, 1, &up[0]);
    const glm::vec3 cameraPosition = _camera->GetTransform().Position();
    glUniform3fv(_particleUniforms.cameraPosition, 1, &cameraPosition[0]);
    const glm::vec3 fogColor = _camera->FogColor();
    glUniform3fv(_particleUniforms.fogColor, 1, &fogColor[0]);
    glUniform2f(_particleUniforms.fog, _fogStart, _fogScale);
    glUniform3f(_particleUniforms.screen, _halfViewport.x, _halfViewport.y, _pixelsPerUnit);

    glBindVertexArray(_particleVao);
    for (const Batch& batch : _particleBatches) {
        BindBlock(batch);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.count) * PARTICLE_INDICES, GL_UNSIGNED_SHORT, nullptr);
        _draws.Count(PARTICLE_CORNERS, static_cast<std::int64_t>(batch.count));
        ++_stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    const std::size_t count = _particles.size();
    _stats.particles = static_cast<int>(count);
    _stats.vertices += PARTICLE_CORNERS * static_cast<int>(count);
}

std::size_t Renderer::Stage(std::size_t vec4s) {
    const std::size_t first = (_staged.size() + _blockAlignment - 1) / _blockAlignment * _blockAlignment;
    _staged.resize(first + vec4s);
    return first;
}

void Renderer::StageInstances(const glm::mat4& view) {
    _staged.clear();
    _shapeBatches.clear();
    _particleBatches.clear();
    for (std::size_t index : DRAW_ORDER) {
        const Shape& shape = _shapes[index];
        if (shape.instances.empty()) continue;
        SortFrontToBack(shape.instances, _cameraPosition);
        // A draw with a single vertex out of the view volume goes down llvmpipe's slow path
        // (clipping, every triangle on its own) as a whole: the instances that reach out of
        // the view are drawn apart from those wholly inside. They are few (near the camera,
        // at the screen's edges, around the far clip) and mostly at the two ends of the
        // nearest-first order, which the draws keep.
        const std::size_t perDraw = _meshes[index % SHAPE_KINDS].copies;
        auto crosses = [&](std::size_t sorted) { return shape.crossesView[_keys[sorted].order]; };
        for (std::size_t done = 0; done < _keys.size();) {
            std::size_t count = 1;
            while (count < perDraw && done + count < _keys.size() && crosses(done + count) == crosses(done)) ++count;
            const std::size_t first = Stage(count * VEC4S_PER_SHAPE);
            for (std::size_t i = 0; i < count; ++i) {
                std::memcpy(&_staged[first + i * VEC4S_PER_SHAPE], &shape.instances[_keys[done + i].order],
                            sizeof(Instance));
            }
            _shapeBatches.push_back({index, first, count});
            done += count;
        }
    }
    if (!_particles.empty()) {
        SortBackToFront(view);
        for (std::size_t done = 0; done < _particles.size(); done += PARTICLES_PER_DRAW) {
            const std::size_t count = std::min(PARTICLES_PER_DRAW, _particles.size() - done);
            const std::size_t first = Stage(count * VEC4S_PER_PARTICLE);
            std::memcpy(&_staged[first], &_particles[done], count * sizeof(ParticleInstance));
            _particleBatches.push_back({0, first, count});
        }
    }
    if (_staged.empty()) return;
    // Every block bound is read whole, its last too (WebGL 2 refuses a draw whose block runs
    // past the buffer's end).
    const std::size_t last = std::max(_shapeBatches.empty() ? 0 : _shapeBatches.back().first,
                                      _particleBatches.empty() ? 0 : _particleBatches.back().first);
    _staged.resize(std::max(_staged.size(), last + BLOCK_VEC4S));
    _blocks.Write(_slot, _staged.data(), _staged.size() * sizeof(glm::vec4));
}

void Renderer::BindBlock(const Batch& batch) const {
    glBindBufferRange(GL_UNIFORM_BUFFER, INSTANCE_BLOCK, _blocks.Buffer(_slot),
                      static_cast<GLintptr>(batch.first * sizeof(glm::vec4)),
                      static_cast<GLsizeiptr>(BLOCK_VEC4S * sizeof(glm::vec4)));
}

void Renderer::SortBackToFront(const glm::mat4& view) {
    // Every sprite faces the camera, so the depth along the view axis orders them exactly;
    // camera space looks down -z, so the farthest has the lowest z.
    const glm::vec3 axis(view[0][2], view[1][2], view[2][2]);
    std::sort(_particles.begin(), _particles.end(), [&axis](const ParticleInstance& a, const ParticleInstance& b) {
        return glm::dot(axis, glm::vec3(a.centerSize)) < glm::dot(axis, glm::vec3(b.centerSize));
    });
}

void Renderer::SortFrontToBack(const std::vector<Instance>& instances, const glm::vec3& cameraPosition) {
    _keys.clear();
    for (std::size_t i = 0; i < instances.size(); ++i) {
        // A unit shape is centred on its origin, so the model's translation is the box's centre.
        const glm::vec4* rows = instances[i].modelRows;
        const glm::vec3 d = glm::vec3(rows[0].w, rows[1].w, rows[2].w) - cameraPosition;
        _keys.push_back({glm::dot(d, d), static_cast<std::uint32_t>(i)});
    }
    // Ties keep the gathering order, which decides which of two coplanar faces in the same
    // place is on top (std::stable_sort would allocate).
    std::sort(_keys.begin(), _keys.end(), [](const DrawKey& a, const DrawKey& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
}

Renderer::MeshUniforms Renderer::MeshUniformsOf(const ShaderProgram& program) {
    return {program.Uniform("uViewProjection"), program.Uniform("uLightDirection"), program.Uniform("uLightColor"),
            program.Uniform("uAmbient"),        program.Uniform("uCameraPosition"), program.Uniform("uFogColor"),
            program.Uniform("uFog")};
}

void Renderer::UseMeshProgram(const ShaderProgram& program, const MeshUniforms& uniforms,
                              const glm::mat4& viewProjection) {
    program.Use();
    glUniformMatrix4fv(uniforms.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glm::vec3 lightDirection(0.0f, -1.0f, 0.0f), lightColor(0.0f), ambient = UNLIT_AMBIENT;
    if (_light) {
        lightDirection = _light->Direction();
        lightColor = _light->Color() * _light->Intensity();
        ambient = _light->AmbientColor();
    }
    glUniform3fv(uniforms.lightDirection, 1, &lightDirection[0]);
    glUniform3fv(uniforms.lightColor, 1, &lightColor[0]);
    glUniform3fv(uniforms.ambient, 1, &ambient[0]);
    const glm::vec3 cameraPosition = _camera->GetTransform().Position();
    glUniform3fv(uniforms.cameraPosition, 1, &cameraPosition[0]);
    const glm::vec3 fogColor = _camera->FogColor();
    glUniform3fv(uniforms.fogColor, 1, &fogColor[0]);
    glUniform2f(uniforms.fog, _fogStart, _fogScale);
}

void Renderer::DrawShapes(const glm::mat4& viewProjection) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The left-handed world seen through a mirrored view turns outward faces clockwise.
    glFrontFace(GL_CW);

    UseMeshProgram(_meshProgram, _meshUniforms, viewProjection);
    bool foggedProgram = false;
    for (const Batch& batch : _shapeBatches) {
        if (batch.shape >= SHAPE_KINDS && !foggedProgram) {
            UseMeshProgram(_foggedMeshProgram, _foggedMeshUniforms, viewProjection);
            foggedProgram = true;
        }
        const Mesh& mesh = _meshes[batch.shape % SHAPE_KINDS];
        glBindVertexArray(mesh.vao);
        BindBlock(batch);
        glDrawElements(GL_TRIANGLES, mesh.indexCount * static_cast<GLsizei>(batch.count), GL_UNSIGNED_SHORT, nullptr);
        _stats.meshes += static_cast<int>(batch.count);
        _draws.Count(mesh.vertexCount, static_cast<std::int64_t>(batch.count));
        _stats.vertices += mesh.vertexCount * static_cast<int>(batch.count);
        ++_stats.drawCalls;
    }
}

void Renderer::DrawSky(const glm::mat4& view, const glm::mat4& projection) {
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    const glm::mat4 rotationOnly = glm::mat4(glm::mat3(view));
    const glm::mat4 inverse = glm::inverse(projection * rotationOnly);
    _skyProgram.Use();
    glUniformMatrix4fv(_skyUniforms.inverseViewRotationProjection, 1, GL_FALSE, &inverse[0][0]);
    glUniform3fv(_skyUniforms.skyTop, 1, &_camera->SkyTopColor()[0]);
    glUniform3fv(_skyUniforms.skyHorizon, 1, &_camera->SkyHorizonColor()[0]);
    glUniform2i(_skyUniforms.grid, SKY_COLUMNS, SKY_ROWS);
    glBindVertexArray(_skyVao);
    glDrawArrays(GL_TRIANGLES, 0, SKY_COLUMNS * SKY_ROWS * 6);
    glDepthMask(GL_TRUE);
    _draws.Count(SKY_COLUMNS * SKY_ROWS * 6);
    _stats.vertices += SKY_COLUMNS * SKY_ROWS * 6;
    ++_stats.drawCalls;
}

}  // namespace engine
