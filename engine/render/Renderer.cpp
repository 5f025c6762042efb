#include "engine/render/Renderer.h"

#include <algorithm>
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
    MODEL_ROWS = 2,  // the model matrix's top three rows: 2..4
    COLOR = 5,
};

float FogScale(const Camera& camera) {
    return camera.HasFog() ? 1.0f / (camera.FogEnd() - camera.FogStart()) : 0.0f;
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

// What each ring buffer holds from start: a long level's shapes of one kind, its effects.
constexpr std::size_t RING_INSTANCES = 1024;
constexpr std::size_t RING_FOGGED_INSTANCES = 256;
constexpr std::size_t RING_PARTICLES = 4096;
// The octagon strip of the particle vertex shader.
constexpr int PARTICLE_CORNERS = 8;
}  // namespace

Renderer::~Renderer() {
    for (Shape& shape : _shapes) {
        for (GLuint vao : shape.vaos) {
            if (vao) glDeleteVertexArrays(1, &vao);
        }
        if (shape.vertexBuffer) glDeleteBuffers(1, &shape.vertexBuffer);
        if (shape.indexBuffer) glDeleteBuffers(1, &shape.indexBuffer);
    }
    if (_skyVao) glDeleteVertexArrays(1, &_skyVao);
    for (GLuint vao : _particleVaos) {
        if (vao) glDeleteVertexArrays(1, &vao);
    }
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

    for (std::size_t i = 0; i < _shapes.size(); ++i) {
        const bool fogPerPixel = i >= SHAPE_KINDS;
        const auto type = static_cast<PrimitiveType>(i % SHAPE_KINDS / PrimitiveMesh::DETAIL_LEVELS);
        const int detail = static_cast<int>(i % PrimitiveMesh::DETAIL_LEVELS);
        if (detail > 0 && !IsRound(type)) continue;  // the same at every level: only the first is drawn
        Shape& shape = _shapes[i];
        const IndexedMesh mesh = IndexedMesh::FromTriangles(PrimitiveMesh::Build(type, detail));
        const std::vector<MeshVertex>& vertices = mesh.Vertices();
        shape.vertexCount = static_cast<GLsizei>(vertices.size());
        shape.indexCount = static_cast<GLsizei>(mesh.Indices().size());
        glBindVertexArray(0);  // the index buffer binding belongs to the bound vertex array
        glGenBuffers(1, &shape.indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shape.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint16_t)),
                     mesh.Indices().data(), GL_STATIC_DRAW);
        shape.instances.reserve(64);
        glGenBuffers(1, &shape.vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, shape.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                     GL_STATIC_DRAW);
        shape.ring.Initialize((fogPerPixel ? RING_FOGGED_INSTANCES : RING_INSTANCES) * sizeof(Instance));
        for (std::size_t slot = 0; slot < InstanceRing::SLOTS; ++slot) {
            glGenVertexArrays(1, &shape.vaos[slot]);
            glBindVertexArray(shape.vaos[slot]);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shape.indexBuffer);
            glBindBuffer(GL_ARRAY_BUFFER, shape.vertexBuffer);
            glEnableVertexAttribArray(POSITION);
            glVertexAttribPointer(POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  Offset(offsetof(MeshVertex, position)));
            glEnableVertexAttribArray(NORMAL);
            glVertexAttribPointer(NORMAL, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));

            glBindBuffer(GL_ARRAY_BUFFER, shape.ring.Buffer(slot));
            auto perInstance = [](GLuint location, GLint components, std::size_t offset) {
                glEnableVertexAttribArray(location);
                glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(offset));
                glVertexAttribDivisor(location, 1);
            };
            for (GLuint row = 0; row < 3; ++row) {
                perInstance(MODEL_ROWS + row, 4, offsetof(Instance, modelRows) + row * sizeof(glm::vec4));
            }
            perInstance(COLOR, 4, offsetof(Instance, color));
        }
    }
    glBindVertexArray(0);
    glGenVertexArrays(1, &_skyVao);

    if (!_particleProgram.Build("particle", shaders::PARTICLE_VERTEX, shaders::PARTICLE_FRAGMENT, error)) return false;
    _particleUniforms = {_particleProgram.Uniform("uViewProjection"), _particleProgram.Uniform("uCameraRight"),
                         _particleProgram.Uniform("uCameraUp"),       _particleProgram.Uniform("uCameraPosition"),
                         _particleProgram.Uniform("uFog"),            _particleProgram.Uniform("uFogColor")};
    _particles.reserve(1024);
    _keys.reserve(RING_INSTANCES);
    _sorted.reserve(RING_INSTANCES);
    _particleRing.Initialize(RING_PARTICLES * sizeof(ParticleInstance));
    for (std::size_t slot = 0; slot < InstanceRing::SLOTS; ++slot) {
        glGenVertexArrays(1, &_particleVaos[slot]);
        glBindVertexArray(_particleVaos[slot]);
        glBindBuffer(GL_ARRAY_BUFFER, _particleRing.Buffer(slot));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              Offset(offsetof(ParticleInstance, centerSize)));
        glVertexAttribDivisor(0, 1);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset(offsetof(ParticleInstance, color)));
        glVertexAttribDivisor(1, 1);
    }
    glBindVertexArray(0);
    return true;
}

void Renderer::SetWorldCanvases(WorldCanvasRenderer* world) {
    _worldCanvases = world;
    if (_worldCanvases) _worldCanvases->SetDrawStats(&_draws);
}

void Renderer::GatherScene(const Runtime& runtime, const Scene& scene) {
    for (Component* c : runtime.Live(ComponentKind::RENDERER)) {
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
    const glm::mat4& model = mesh.GetTransform().LocalToWorldMatrix();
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
    AddInstance(ShapeFor(type, detail, fogPerPixel), model, mesh.Color());
}

void Renderer::AddInstance(Shape& shape, const glm::mat4& model, const glm::vec4& color) {
    const glm::mat4 rows = glm::transpose(model);
    shape.instances.push_back({{rows[0], rows[1], rows[2]}, color});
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
        AddInstance(ShapeFor(PrimitiveType::PLANE, 0, piece.fogPerPixel), pieceModel, color);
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
    for (Shape& shape : _shapes) shape.instances.clear();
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

    SortBackToFront(view);
    glBindVertexArray(_particleVaos[_slot]);
    const std::size_t count = _particles.size();
    _particleRing.Write(_slot, _particles.data(), count * sizeof(ParticleInstance));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, PARTICLE_CORNERS, static_cast<GLsizei>(count));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    _stats.particles = static_cast<int>(count);
    _draws.Count(PARTICLE_CORNERS, static_cast<std::int64_t>(count));
    _stats.vertices += PARTICLE_CORNERS * static_cast<int>(count);
    ++_stats.drawCalls;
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
    _sorted.clear();
    for (const DrawKey& key : _keys) _sorted.push_back(instances[key.order]);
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
    const glm::vec3 cameraPosition = _camera->GetTransform().Position();
    for (std::size_t index : DRAW_ORDER) {
        Shape& shape = _shapes[index];
        if (shape.instances.empty()) continue;
        if (index >= SHAPE_KINDS && !foggedProgram) {
            UseMeshProgram(_foggedMeshProgram, _foggedMeshUniforms, viewProjection);
            foggedProgram = true;
        }
        SortFrontToBack(shape.instances, cameraPosition);
        glBindVertexArray(shape.vaos[_slot]);
        const std::size_t count = _sorted.size();
        shape.ring.Write(_slot, _sorted.data(), count * sizeof(Instance));
        glDrawElementsInstanced(GL_TRIANGLES, shape.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
        _stats.meshes += static_cast<int>(count);
        _draws.Count(shape.vertexCount, static_cast<std::int64_t>(count));
        _stats.vertices += shape.vertexCount * static_cast<int>(count);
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
