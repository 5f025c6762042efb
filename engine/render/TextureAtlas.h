#pragma once
// One RGBA texture holding many small pictures (glyphs, sprites, a white block), so quads that
// show different ones still go in one draw. Pictures are packed by stb_rect_pack in cells of
// CELL texels, each with PADDING texels of border around it: a sprite's edge pixels repeat into
// its border and a glyph's border is clear ink, so filtering and the first MAX_LEVEL mipmap levels
// never reach a neighbour. Each cell brings its own mipmaps, so adding one costs its own size. Nothing is freed one at a time: when the atlas is full its owner
// clears it and adds what it still needs (Generation() tells cached coordinates they are stale).
// Owned by UITextures; needs the GL context for its whole life.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/GL.h"
#include <glm/glm.hpp>

namespace engine {

class TextureAtlas {
public:
    explicit TextureAtlas(int size = SIZE);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Copies a `width` x `height` picture in, rows from the top, and sets `uv` to where it
    // landed (u0, v0 at its top-left, u1, v1 at its bottom-right). False when it does not fit.
    bool AddRgba(int width, int height, const std::uint8_t* rgba, glm::vec4& uv);
    // The same for glyph coverage: white, with the coverage as alpha.
    bool AddCoverage(int width, int height, const std::uint8_t* coverage, glm::vec4& uv);
    // Forgets every picture but the white block.
    void Clear();

    GLuint Texture();
    int Size() const { return _size; }
    // A point inside the white block, as a uv rectangle of no size: flat quads sample it.
    const glm::vec4& White() const { return _white; }
    std::uint32_t Generation() const { return _generation; }
    // The share of the texture's area handed out so far, 0..1.
    float Used() const;

    static constexpr int SIZE = 2048;
    static constexpr int CELL = 8;
    static constexpr int PADDING = 8;
    static constexpr int MAX_LEVEL = 3;

private:
    struct Packer;
    // Packs a cell for a `width` x `height` picture and its border: x, y, width, height in texels.
    bool Place(int width, int height, glm::ivec4& cell);
    // Fills `_staging` with the padded cell and uploads it with its mipmaps.
    template <typename Texel>
    bool Add(int width, int height, glm::vec4& uv, Texel texel);

    int _size;
    std::unique_ptr<Packer> _packer;
    GLuint _texture = 0;
    std::uint32_t _generation = 0;
    long _usedCells = 0;
    glm::vec4 _white{0.0f};
    std::vector<std::uint8_t> _staging;  // one padded cell, reused
};

}  // namespace engine
