#pragma once
// The GL textures the UI draws with, shared by the screen-space and the world-space canvas
// renderers: fonts by pixel size, one rasterised line per Text and one texture per Sprite. Owned by the window backend
// and needs its GL context for its whole life, which is why the textures live here and not on
// the Text components (those outlive the window in tests and at shutdown). A text's texture
// goes when its component is freed, a sprite's when the sprite is.
//
// Allocation-free once warm: fonts are opened once per pixel size, and a text is rasterised
// again only when its string, its pixel size or its kind (screen or world) changes.
#include <memory>
#include <vector>

#include "engine/platform/GL.h"
#include <glm/glm.hpp>

#include "engine/core/Handle.h"

namespace engine {

class Font;
class Sprite;
class Text;
class TextTexture;

class UITextures {
public:
    UITextures();
    ~UITextures();  // deletes every texture: the GL context must still be current
    UITextures(const UITextures&) = delete;
    UITextures& operator=(const UITextures&) = delete;

    // The text's line rasterised at `pixelSize`, or nullptr when there is nothing to draw (an
    // empty string, no font). `rasterised` is set when it was rendered on this call.
    const TextTexture* ForText(const Text& text, int pixelSize, bool mipmaps, bool& rasterised);
    // The sprite's texture, uploaded with mipmaps on first use; 0 for a sprite without pixels.
    GLuint ForSprite(const Sprite& sprite);
    // Where a text's rasterised line sits inside its element's rect (x, y, width, height in
    // the placement's units): `scale` is the placement's scale and `rasterScale` the texture
    // pixels per layout unit it was rasterised at, so a pulse stretches the line.
    static glm::vec4 TextRect(const Text& text, const TextTexture& texture, const glm::vec4& rect,
                              const glm::vec2& scale, float rasterScale);
    // Lets go of the textures of freed components; once per frame.
    void DropFreed();

private:
    struct FontEntry {
        int pixelSize;
        std::unique_ptr<Font> font;
    };
    struct TextEntry {
        Handle<Text> owner;
        std::unique_ptr<TextTexture> texture;
    };

    struct SpriteEntry {
        Handle<Sprite> owner;
        GLuint texture;
    };

    Font* FontFor(int pixelSize);

    std::vector<FontEntry> _fonts;
    std::vector<TextEntry> _texts;
    std::vector<SpriteEntry> _sprites;
    bool _fontFailed = false;
};

}  // namespace engine
