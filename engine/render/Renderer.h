#pragma once
// Draws the loaded scenes: every active MeshRenderer, flat-shaded, lit by the first active
// Light, seen through the main Camera (Camera::Main), all from the Runtime's live lists, over a sky gradient and into distance fog.
// Owned by the window backend, created once its GL context is current and destroyed before
// the context goes. Shapes live once in GPU buffers; per-frame storage is reused, so a
// steady frame allocates nothing.
//
// Frame order inside Render: gather, opaque meshes (a few instances per draw, per shape and
// level of detail, nearest first so hidden pixels are rejected before they are shaded), sky in the pixels the meshes left empty, world-space canvases
// (WorldCanvasRenderer, when one is set), then billboard particles of every enabled
// ParticleSystem: all effects together in one draw (per PARTICLES_PER_DRAW), sorted back to front so a near
// flame covers a far one whatever the order of their objects, alpha-blended, depth-tested
// against the meshes, no depth writes. Each effect draws every particle it has alive; its own
// fixed buffer (maxParticles) is what bounds its overdraw, so an effect looks the same however
// many others play. The screen-space UI is
// drawn after all of them, through the overlay.
//
// Gathering skips what the camera cannot see: a mesh whose world box (from its cached
// transform) lies wholly outside the view volume or past the far clip, and particles likewise.
// A round shape small on screen is drawn with a coarser mesh of the same outline
// (PrimitiveMesh::DetailFor). Shapes are drawn indexed, sharing corners between faces and
// keeping each face's normal on its last corner (IndexedMesh), so they look as flat as before.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/GL.h"
#include <glm/glm.hpp>

#include "engine/render/DrawStats.h"
#include "engine/render/Frustum.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/PrimitiveType.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/InstanceRing.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class Runtime;
class Scene;
class WorldCanvasRenderer;

struct RenderStats {
    int meshes = 0;     // drawn
    int culled = 0;     // meshes left out, unseen
    int drawCalls = 0;
    int vertices = 0;   // handed to the GPU: mesh (distinct, per instance), sky and particle corners
    int particles = 0;  // drawn
    bool hadCamera = false;
};

class Renderer {
public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current GLES 3.0 context. False with one line in `error` when shaders fail.
    bool Initialize(std::string& error);
    // Draws into the bound framebuffer, `width` x `height` pixels.
    void Render(Runtime& runtime, int width, int height);
    const RenderStats& LastFrame() const { return _stats; }
    // Every draw of the frame, this pass's and the UI's after it; cleared when Render starts.
    const DrawStats& FrameDraws() const { return _draws; }
    DrawStats& FrameDraws() { return _draws; }
    // The world-space UI drawn inside the 3D pass; not owned, must outlive the Renderer's use.
    void SetWorldCanvases(WorldCanvasRenderer* world);

    // Shown instead of a sky when no camera is active, so an empty scene is not mistaken
    // for a broken window.
    static constexpr glm::vec3 NO_CAMERA_COLOR{0.12f, 0.12f, 0.14f};
    // The sky's gradient is worked out at the corners of this many cells across the screen.
    static constexpr int SKY_COLUMNS = 8;
    static constexpr int SKY_ROWS = 32;
    // Meshes kept for drawing: each primitive at each level of detail.
    static constexpr std::size_t SHAPE_KINDS = PRIMITIVE_TYPE_COUNT * PrimitiveMesh::DETAIL_LEVELS;

    // Instances one draw takes at most, for shapes and for particles: the uniform block they
    // are read from holds BLOCK_VEC4S vec4s (16 KB, the least every GLES 3.0 and WebGL 2 driver
    // allows; the shaders declare the same length), four per shape, two per particle.
    static constexpr std::size_t BLOCK_VEC4S = 1024;
    static constexpr std::size_t SHAPES_PER_DRAW = BLOCK_VEC4S / 4;
    static constexpr std::size_t PARTICLES_PER_DRAW = BLOCK_VEC4S / 2;

private:
    // What one shape instance hands the GPU: the model matrix's top three rows (its last is
    // always 0 0 0 1; the vertex shader works out the normals' matrix from them), colour.
    struct Instance {
        glm::vec4 modelRows[3];
        glm::vec4 color;
    };
    // A shape's mesh as several copies of it, each vertex tagged with its copy's number, their
    // triangles one after another: one plain draw takes as many instances as there are copies,
    // each reading its data from the uniform block by that number. Drivers that run their whole
    // vertex pipeline once per instance of an instanced draw (llvmpipe does) run it once per
    // draw instead. Both fog programs draw from the same mesh.
    struct Mesh {
        GLuint vao = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei vertexCount = 0;  // one copy's distinct vertices: what the vertex stage shades per instance
        GLsizei indexCount = 0;   // one copy's
        std::size_t copies = 0;
    };
    struct Shape {
        std::vector<Instance> instances;
        // Per instance: whether it reaches out of the view volume, so that its triangles may
        // need clipping (see StageInstances).
        std::vector<std::uint8_t> crossesView;
    };
    struct ParticleInstance {
        glm::vec4 centerSize;
        glm::vec4 color;
    };
    // One draw of up to a block of instances: where its data starts in the frame's staged
    // block data, in vec4s.
    struct Batch {
        std::size_t shape;  // into _shapes; unused for particles
        std::size_t first;
        std::size_t count;
    };

    void Gather(Runtime& runtime);
    void GatherScene(const Runtime& runtime, const Scene& scene);
    void AddMesh(const MeshRenderer& mesh);
    // `center` and `halfSize`: the shape's world box, to tell whether it reaches out of the view.
    void AddInstance(Shape& shape, const glm::mat4& model, const glm::vec4& color, const glm::vec3& center,
                     const glm::vec3& halfSize);
    // A ground plane the fog reaches in part: its pieces with no fog or only fog are drawn
    // without per-pixel fog, the band between with (see GroundCut).
    void AddCutPlane(const glm::mat4& model, const glm::vec4& color);
    void AddParticles(const ParticleSystem& system);
    // The first half of _shapes takes its fog per face, the second per pixel.
    Shape& ShapeFor(PrimitiveType type, int detail, bool fogPerPixel) {
        return _shapes[(fogPerPixel ? SHAPE_KINDS : 0) + static_cast<std::size_t>(type) * PrimitiveMesh::DETAIL_LEVELS +
                       static_cast<std::size_t>(detail)];
    }
    // Sorts what was gathered and copies it, block by block, into this frame's uniform buffer.
    void StageInstances(const glm::mat4& view);
    // Makes room for `vec4s` at the next offset a block may start at, and returns that offset.
    std::size_t Stage(std::size_t vec4s);
    void BindBlock(const Batch& batch) const;
    void DrawShapes(const glm::mat4& viewProjection);
    void DrawSky(const glm::mat4& view, const glm::mat4& projection);
    void DrawParticles(const glm::mat4& view, const glm::mat4& viewProjection);
    void SortBackToFront(const glm::mat4& view);
    // Fills _keys with the instances' order nearest first; equal distances keep their order.
    void SortFrontToBack(const std::vector<Instance>& instances, const glm::vec3& cameraPosition);

    std::array<Mesh, SHAPE_KINDS> _meshes;
    std::array<Shape, 2 * SHAPE_KINDS> _shapes;
    InstanceRing _blocks;               // the frame's instance data, a uniform buffer per slot
    std::vector<glm::vec4> _staged;     // what is written to it
    std::size_t _blockAlignment = 1;    // in vec4s: where a bound block may start
    std::vector<Batch> _shapeBatches;   // in drawing order
    std::vector<Batch> _particleBatches;
    GLuint _particleVao = 0;
    GLuint _particleIndexBuffer = 0;
    // This frame's view, set before gathering.
    Frustum _frustum{glm::mat4(1.0f)};
    glm::vec3 _cameraPosition{0.0f};
    float _pixelsPerUnit = 1.0f;  // on screen, for something one unit from the camera
    glm::vec2 _halfViewport{1.0f};  // half the frame's width and height, in pixels
    float _fogStart = 0.0f;
    float _fogEnd = 0.0f;
    float _fogScale = 0.0f;       // 1 / (end - start); 0 without fog
    struct MeshUniforms {
        GLint viewProjection, lightDirection, lightColor, ambient, cameraPosition, fogColor, fog;
    };
    static MeshUniforms MeshUniformsOf(const ShaderProgram& program);
    void UseMeshProgram(const ShaderProgram& program, const MeshUniforms& uniforms, const glm::mat4& viewProjection);
    ShaderProgram _meshProgram;
    ShaderProgram _foggedMeshProgram;
    MeshUniforms _meshUniforms{};
    MeshUniforms _foggedMeshUniforms{};
    ShaderProgram _skyProgram;
    GLuint _skyVao = 0;
    ShaderProgram _particleProgram;
    std::vector<ParticleInstance> _particles;
    struct DrawKey {
        float distance;  // squared
        std::uint32_t order;
    };
    std::vector<DrawKey> _keys;
    std::size_t _slot = 0;  // the ring slot this frame writes
    struct {
        GLint viewProjection, cameraRight, cameraUp, cameraPosition, fog, fogColor, screen;
    } _particleUniforms{};
    struct {
        GLint inverseViewRotationProjection, skyTop, skyHorizon, grid;
    } _skyUniforms{};

    WorldCanvasRenderer* _worldCanvases = nullptr;
    Camera* _camera = nullptr;
    Light* _light = nullptr;
    bool _reportedNoCamera = false;
    RenderStats _stats;
    DrawStats _draws;
};

}  // namespace engine
