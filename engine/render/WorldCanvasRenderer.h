#pragma once
// Draws the shown world-space canvases inside the 3D pass, after the opaque meshes and the sky
// and before the particles: each element becomes a quad in its canvas object's local XY plane,
// laid out exactly as on a screen canvas (UILayout), and carried into the world by the
// object's transform. Owned by the window backend, which hands it to the Renderer; needs the
// GL context for its whole life. Shares the text textures with the screen-space UI.
//
// How it is drawn: depth-tested against the scene (a box in front hides a label), blended,
// without culling individual quads; a canvas whose back faces the camera is not drawn at all
// (a gate seen from behind shows nothing rather than mirrored text), nor one out of the view. Canvases go far to near,
// each in hierarchy order (a later sibling on top), so overlapping labels blend correctly. Then
// the texels of the canvases that are at least half opaque write their depth, so particles
// drawn afterwards pass behind a banner and in front of it as they should: flat images (most of
// a banner's pixels) without reading a texel, the others by their texels. Canvases marked to
// draw on top are laid out in the same pass but drawn only by RenderOnTop, after the particles,
// with no depth test (far to near among themselves), so nothing in the world hides them.
//
// Batching: every quad of the frame streams into one vertex buffer, written once; glyphs,
// sprites and flat images all come from the UI atlas, so consecutive quads share its texture and
// the canvases are one colour draw and two depth draws (plus one for those on top). A text is laid
// out at its font size x TEXT_OVERSAMPLING pixels (capped), again only when its string or size
// changes; the atlas's mipmaps keep a far label from shimmering. A steady frame allocates
// nothing: the lists keep their storage and grow only when more canvases show than before.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/platform/GL.h"
#include <glm/glm.hpp>

#include "engine/render/DrawStats.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/StreamBuffer.h"

namespace engine {

class Camera;
class Canvas;
class Frustum;
class Runtime;
class Text;
class UITextures;
struct TextureRegion;

struct WorldCanvasStats {
    int canvases = 0;    // drawn (shown, facing the camera), on top or not
    int onTop = 0;       // of those, drawn over the finished frame
    int culled = 0;      // shown but seen from behind or out of view
    int quads = 0;
    int texts = 0;
    int rasterised = 0;  // texts laid out again this frame
    int drawCalls = 0;   // colour and depth draws together
};

class WorldCanvasRenderer {
public:
    explicit WorldCanvasRenderer(UITextures& textures);
    ~WorldCanvasRenderer();
    WorldCanvasRenderer(const WorldCanvasRenderer&) = delete;
    WorldCanvasRenderer& operator=(const WorldCanvasRenderer&) = delete;

    // Needs a current GLES 3.0 context. False with one line in `error` when the shader fails.
    bool Initialize(std::string& error);
    // Into the bound framebuffer, whose depth holds the opaque scene.
    void Render(Runtime& runtime, const Camera& camera, const glm::mat4& viewProjection);
    // The canvases marked to draw on top, as gathered by this frame's Render: last in the frame.
    void RenderOnTop(const Camera& camera, const glm::mat4& viewProjection);
    void ResetStats() { _stats = {}; }
    const WorldCanvasStats& LastFrame() const { return _stats; }
    // Where the frame's draws are counted (the Renderer's); not owned.
    void SetDrawStats(DrawStats* draws) { _draws = draws ? draws : &_ownDraws; }

    // Texture pixels per canvas unit for text, and the largest pixel size rasterised: a text
    // 50 canvas units high on a 0.01-scaled canvas is half a metre tall and rasterised 100 px
    // high, crisp from a few metres away.
    static constexpr float TEXT_OVERSAMPLING = 2.0f;
    static constexpr int MAX_TEXT_PIXELS = 256;
    // Vertices the stream holds from start: a few frames of a level's banners and labels.
    static constexpr std::size_t STREAM_VERTICES = 6 * 4096;

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Batch {
        GLuint texture;
        GLint first;
        GLsizei count;
    };
    struct Shown {
        const Canvas* canvas;
        float distance;  // squared, from the camera
        int order;       // place in the canvases' sorting order
        bool onTop;
    };

    void Gather(Runtime& runtime, const glm::vec3& cameraPosition, const Frustum& frustum);
    static bool InView(const Canvas& canvas, const glm::mat4& model, const Frustum& frustum);
    void AddCanvas(const Canvas& canvas);
    void AddText(const Text& text, const glm::mat4& model, const glm::vec4& rect, const glm::vec2& scale);
    // `rect` is x, y, width, height in the canvas plane (y up); `flat`: an image without a
    // sprite, drawn from the atlas's white block.
    void AddQuad(const glm::mat4& model, const glm::vec4& rect, const TextureRegion& region, const glm::vec4& color,
                 bool flat);
    void Upload();
    void UseProgram(const Camera& camera, const glm::mat4& viewProjection);
    // The batches in [first, last), blended in order.
    void Draw(std::size_t first, std::size_t last);
    // The depth of the depth-tested canvases' solid texels.
    void DrawDepth();

    UITextures& _textures;
    ShaderProgram _program;
    struct {
        GLint viewProjection, cameraPosition, fog, fogColor, texture, alphaCutoff;
    } _uniforms{};
    GLuint _vao = 0;
    StreamBuffer _stream;
    GLint _base = 0;  // where this frame's vertices start in the stream
    std::vector<Shown> _shown;
    std::vector<Vertex> _vertices;
    std::vector<Batch> _batches;
    std::size_t _onTopBatch = 0;  // the first batch of the on-top canvases
    bool _addingOnTop = false;    // while the on-top canvases' quads are added
    // What the depth pass draws, apart from the colour pass's quads: flat quads opaque enough,
    // with a program that reads no texture, and textured ones that may be, by texture.
    ShaderProgram _depthProgram;
    GLint _depthViewProjection = -1;
    glm::mat4 _viewProjection{1.0f};
    std::vector<Vertex> _solidDepth;
    std::vector<Vertex> _texturedDepth;
    std::vector<Batch> _depthBatches;
    GLint _solidDepthFirst = 0;  // where _solidDepth went up, among the frame's vertices
    WorldCanvasStats _stats;
    DrawStats _ownDraws;
    DrawStats* _draws = &_ownDraws;
};

}  // namespace engine
