#pragma once
// One line of text rasterised by its Font into a GL texture (white, coverage in alpha). It re-renders only when handed a
// different text or font, so a label that does not change costs nothing per frame. Owned by the
// thing that shows the text; needs the GL context for its whole life.
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/GL.h"

namespace engine {

class Font;

class TextTexture {
public:
    TextTexture() = default;
    ~TextTexture();
    TextTexture(const TextTexture&) = delete;
    TextTexture& operator=(const TextTexture&) = delete;

    // False (the old text stays) when it cannot be rasterised. Mipmapped textures are for
    // text in the world, which shrinks with distance and would shimmer without them.
    bool SetText(Font& font, std::string_view text, bool mipmaps = false);
    GLuint Texture() const { return _texture; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // How many times the text was rasterised, for checks that a steady label is not.
    int RenderCount() const { return _renderCount; }

private:
    std::string _text;
    const Font* _font = nullptr;
    GLuint _texture = 0;
    int _width = 0;
    int _height = 0;
    int _renderCount = 0;
    bool _mipmaps = false;
    std::vector<unsigned char> _coverage;  // reused between texts
    std::vector<unsigned char> _rgba;
};

}  // namespace engine
