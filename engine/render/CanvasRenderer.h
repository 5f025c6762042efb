#pragma once
// Draws the shown screen-space canvases over the finished 3D frame, lowest sorting order
// first, each in hierarchy order (later siblings on top): images as flat rectangles or tinted sprites, texts as
// glyph quads rasterised by stb_truetype, all from the UI atlas, so a whole screen is usually one draw. Owned by the window backend next to the overlay it draws through;
// needs the GL context for its whole life. World-space canvases are left to the world pass.
//
// A steady frame allocates nothing: a text is laid out again only when its string, its pixel
// size (font size x canvas scale) or the screen changes (see UITextures).
#include <glm/glm.hpp>

namespace engine {

class OverlayRenderer;
class Runtime;
class Text;
class UITextures;

struct CanvasRenderStats {
    int canvases = 0;
    int rects = 0;
    int texts = 0;
    int rasterised = 0;  // texts laid out again this frame
    int drawCalls = 0;
};

class CanvasRenderer {
public:
    explicit CanvasRenderer(UITextures& textures) : _textures(textures) {}
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // Into the bound framebuffer, `width` x `height` pixels, over what is there.
    void Render(Runtime& runtime, OverlayRenderer& overlay, int width, int height);
    const CanvasRenderStats& LastFrame() const { return _stats; }

private:
    void DrawText(OverlayRenderer& overlay, const Text& text, const glm::vec4& screenRect, const glm::vec2& scale,
                  float canvasScale);

    UITextures& _textures;
    CanvasRenderStats _stats;
};

}  // namespace engine
