#include "engine/render/TextTexture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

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
    if (_text.empty()) {
        _width = _height = 0;
        return true;
    }
    ++_renderCount;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font.Handle(), _text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return false;
    // RGBA32 is R, G, B, A in memory on every byte order, which is what GL_RGBA reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return false;
    if (!_texture) glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    _width = rgba->w;
    _height = rgba->h;
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace engine
