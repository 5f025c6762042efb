#pragma once
// What the UI draws with, shared by the screen-space and the world-space canvas renderers: one
// atlas texture holding the glyphs of every text and the pixels of every sprite, so a whole
// canvas is a few batched draws over one texture. Fonts are opened once per pixel size; a text
// is laid out into glyph quads, again only when its string, its pixel size or the atlas changes.
// Owned by the window backend and needs its GL context for its whole life, which is why the
// textures live here and not on the Text components (those outlive the window in tests and at
// shutdown). A text's layout goes when its component is freed, a sprite's place when the sprite is.
//
// A sprite too big to share the atlas (over MAX_ATLAS_SPRITE on a side) gets a texture of its
// own. When the atlas fills up it is cleared at the start of the next frame and refilled with
// what is still shown. Allocation-free once warm.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/GL.h"
#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/render/Font.h"

namespace engine {

class GlyphCache;
class Sprite;
class Text;
class TextureAtlas;

// One line of text as quads over the atlas, in raster pixels from the line's top-left (y down).
struct TextLayout {
    struct Glyph {
        glm::vec4 rect;  // x, y, width, height
        glm::vec4 uv;    // u0, v0 at the top-left, u1, v1 at the bottom-right
    };
    int width = 0;
    int height = 0;
    std::vector<Glyph> glyphs;
};

// A texture and the part of it that holds a picture.
struct TextureRegion {
    GLuint texture = 0;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
};

class UITextures {
public:
    UITextures();
    ~UITextures();  // deletes every texture: the GL context must still be current
    UITextures(const UITextures&) = delete;
    UITextures& operator=(const UITextures&) = delete;

    // The text's line laid out at `pixelSize`, or nullptr when there is nothing to draw (an
    // empty string, no font). `rasterised` is set when it was laid out on this call.
    const TextLayout* ForText(const Text& text, int pixelSize, bool& rasterised);
    // The sprite's place, packed on first use; texture 0 for a sprite without pixels.
    TextureRegion ForSprite(const Sprite& sprite);
    // The white block flat quads are drawn with, in the atlas.
    TextureRegion White();
    GLuint AtlasTexture();
    // Where a text's laid-out line sits inside its element's rect (x, y, width, height in the
    // placement's units, y up): `scale` is the placement's scale and `rasterScale` the raster
    // pixels per layout unit it was laid out at, so a pulse stretches the line.
    static glm::vec4 TextRect(const Text& text, const TextLayout& layout, const glm::vec4& rect,
                              const glm::vec2& scale, float rasterScale);
    // One glyph's quad inside the line's `lineRect` (from TextRect), y up, at `unitsPerPixel`.
    static glm::vec4 GlyphRect(const glm::vec4& lineRect, const TextLayout::Glyph& glyph,
                               const glm::vec2& unitsPerPixel);
    // Lets go of what freed components used, and clears a full atlas; once per frame.
    void DropFreed();

    const TextureAtlas& Atlas() const { return *_atlas; }
    const GlyphCache& Glyphs() const { return *_glyphs; }
    // How many times the atlas was cleared for room since start.
    int AtlasClears() const { return _clears; }

    static constexpr int MAX_ATLAS_SPRITE = 512;

private:
    struct FontEntry {
        int pixelSize;
        std::unique_ptr<Font> font;
    };
    struct TextEntry {
        Handle<Text> owner;
        std::string text;
        const Font* font = nullptr;
        std::uint32_t generation = 0;
        TextLayout layout;
    };
    struct SpriteEntry {
        Handle<Sprite> owner;
        std::uint32_t generation;
        TextureRegion region;
        bool own;  // a texture of its own, deleted with the entry
    };

    Font* FontFor(int pixelSize);
    void Layout(TextEntry& entry, const Font& font);
    TextureRegion Upload(const Sprite& sprite, bool& own);

    std::unique_ptr<TextureAtlas> _atlas;
    std::unique_ptr<GlyphCache> _glyphs;
    std::vector<FontEntry> _fonts;
    std::vector<std::unique_ptr<TextEntry>> _texts;
    std::vector<SpriteEntry> _sprites;
    std::vector<Font::GlyphPlace> _places;  // the line being laid out, reused
    bool _fontFailed = false;
    bool _full = false;  // something did not fit this frame
    int _clears = 0;
};

}  // namespace engine
