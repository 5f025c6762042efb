/*
 * Rasterises a string through its Font and uploads it as white texels with the coverage as alpha,
 * remembering the last string, font and mipmap choice so that an identical call returns at once.
 */
#include "engine/render/TextTexture.h"

#include "engine/render/Font.h"

namespace engine {

TextTexture::~TextTexture() {
    if (_texture) glDeleteTextures(1, &_texture);
}

bool TextTexture::SetText(Font& font, std::string_view text, bool mipmaps) {
    if (_texture && text == _text && &font == _font && mipmaps == _mipmaps) return true;
    _text.assign(text);
    _font = &font;
    _mipmaps = mipmaps;
    // Empty text is a success of size zero: no rasterising, and the texture name stays for the
    // next text to reuse.
    if (_text.empty()) {
        _width = _height = 0;
        return true;
    }
    ++_renderCount;
    int width = 0;
    font.Rasterise(_text, _coverage, width);
    const int height = font.LineHeight();
    if (width <= 0 || height <= 0) return false;
    _rgba.resize(_coverage.size() * 4);
    for (std::size_t i = 0; i < _coverage.size(); ++i) {
        _rgba[i * 4 + 0] = 255;
        _rgba[i * 4 + 1] = 255;
        _rgba[i * 4 + 2] = 255;
        _rgba[i * 4 + 3] = _coverage[i];
    }
    if (!_texture) glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // Without mipmaps the filter must not ask for them: the missing levels would leave the texture
    // incomplete, sampling as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, _rgba.data());
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    _width = width;
    _height = height;
    return true;
}

}  // namespace engine
