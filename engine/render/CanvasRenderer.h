#pragma once
// Draws the shown canvases over the finished 3D frame, lowest sorting order first, each in
// hierarchy order (later siblings on top): images as flat rectangles, texts as textures made
// by SDL2_ttf. Owned by the window backend next to the overlay it draws through; needs the GL
// context for its whole life, which is why the text textures live here and not on the Text
// components (those outlive the window in tests and at shutdown).
//
// A steady frame allocates nothing: fonts are opened once per pixel size, and a text is
// rasterised again only when its string, its pixel size (font size x canvas scale) or the
// screen changes. A text's texture goes when its component is freed.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"

namespace engine {

class Font;
class OverlayRenderer;
class Runtime;
class Text;
class TextTexture;

struct CanvasRenderStats {
    int canvases = 0;
    int rects = 0;
    int texts = 0;
    int rasterised = 0;  // texts rendered into their texture this frame
};

class CanvasRenderer {
public:
    CanvasRenderer();
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // Into the bound framebuffer, `width` x `height` pixels, over what is there.
    void Render(Runtime& runtime, OverlayRenderer& overlay, int width, int height);
    const CanvasRenderStats& LastFrame() const { return _stats; }

private:
    struct FontEntry {
        int pixelSize;
        std::unique_ptr<Font> font;
    };
    struct TextEntry {
        Handle<Text> owner;
        std::unique_ptr<TextTexture> texture;
    };

    Font* FontFor(int pixelSize);
    TextTexture& TextureFor(const Text& text);
    void DrawText(OverlayRenderer& overlay, const Text& text, const glm::vec4& screenRect, const glm::vec2& scale,
                  float canvasScale);
    void DropFreedTexts();

    std::vector<FontEntry> _fonts;
    std::vector<TextEntry> _texts;
    bool _fontFailed = false;
    CanvasRenderStats _stats;
};

}  // namespace engine
