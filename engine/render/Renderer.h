#pragma once
// Draws the loaded scenes: every active MeshRenderer, flat-shaded, lit by the first active
// Light, seen through the main Camera (Camera::Main), all from the Runtime's live lists, over a sky gradient and into distance fog.
// Owned by the window backend, created once its GL context is current and destroyed before
// the context goes. Shapes live once in GPU buffers; per-frame storage is reused, so a
// steady frame allocates nothing.
//
// Frame order inside Render: gather, opaque meshes (instanced, one draw per shape and level
// of detail, nearest first so hidden pixels are rejected before they are shaded), sky in the pixels the meshes left empty, world-space canvases
// (WorldCanvasRenderer, when one is set), then billboard particles of every enabled
// ParticleSystem: all effects together in one instanced draw, sorted back to front so a near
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

private:
    // What one shape instance hands the GPU: the model matrix's top three rows (its last is
    // always 0 0 0 1; the vertex shader works out the normals' matrix from them), colour.
    struct Instance {
        glm::vec4 modelRows[3];
        glm::vec4 color;
    };
    struct Shape {
        std::array<GLuint, InstanceRing::SLOTS> vaos{};  // one per ring slot, set up once
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei vertexCount = 0;  // distinct: what the vertex stage shades per instance
        GLsizei indexCount = 0;
        InstanceRing ring;
        std::vector<Instance> instances;
    };

    struct ParticleInstance {
        glm::vec4 centerSize;
        glm::vec4 color;
    };

    void Gather(Runtime& runtime);
    void GatherScene(const Runtime& runtime, const Scene& scene);
    void AddMesh(const MeshRenderer& mesh);
    void AddInstance(Shape& shape, const glm::mat4& model, const glm::vec4& color);
    // A ground plane the fog reaches in part: its pieces with no fog or only fog are drawn
    // without per-pixel fog, the band between with (see GroundCut).
    void AddCutPlane(const glm::mat4& model, const glm::vec4& color);
    void AddParticles(const ParticleSystem& system);
    // The first half of _shapes takes its fog per face, the second per pixel.
    Shape& ShapeFor(PrimitiveType type, int detail, bool fogPerPixel) {
        return _shapes[(fogPerPixel ? SHAPE_KINDS : 0) + static_cast<std::size_t>(type) * PrimitiveMesh::DETAIL_LEVELS +
                       static_cast<std::size_t>(detail)];
    }
    void DrawShapes(const glm::mat4& viewProjection);
    void DrawSky(const glm::mat4& view, const glm::mat4& projection);
    void DrawParticles(const glm::mat4& view, const glm::mat4& viewProjection);
    void SortBackToFront(const glm::mat4& view);
    // Fills _sorted with the shape's instances nearest first; equal distances keep their order.
    void SortFrontToBack(const std::vector<Instance>& instances, const glm::vec3& cameraPosition);

    std::array<Shape, 2 * SHAPE_KINDS> _shapes;
    // This frame's view, set before gathering.
    Frustum _frustum{glm::mat4(1.0f)};
    glm::vec3 _cameraPosition{0.0f};
    float _pixelsPerUnit = 1.0f;  // on screen, for something one unit from the camera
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
    std::array<GLuint, InstanceRing::SLOTS> _particleVaos{};
    InstanceRing _particleRing;
    std::vector<ParticleInstance> _particles;
    struct DrawKey {
        float distance;  // squared
        std::uint32_t order;
    };
    std::vector<DrawKey> _keys;
    std::vector<Instance> _sorted;
    std::size_t _slot = 0;  // the ring slot this frame writes
    struct {
        GLint viewProjection, cameraRight, cameraUp, cameraPosition, fog, fogColor;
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
