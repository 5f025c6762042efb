/*
 * Packs pictures into one GL texture, each in a bordered cell whose mipmaps are averaged on the
 * CPU. Both public adders go through Add, which makes the texture if needed, asks Place for a
 * cell, fills the staging buffer through a per-texel callback and uploads level by level. Clear
 * restarts the packer and raises the generation, so coordinates handed out earlier no longer
 * count. Sizes are in texels except inside the packer, which counts cells.
 */
#include "engine/render/TextureAtlas.h"

#include <algorithm>

// The rectangle packer, private to this file.
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_rect_pack.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {
constexpr int WHITE_SIDE = 4;

// Each texel of the next level is the mean of the four it covers (straight alpha, as GL's own
// mipmaps). Writing from the front never overwrites a texel still to be read.
void HalveInPlace(std::vector<std::uint8_t>& rgba, int width, int height) {
    const int w = width / 2, h = height / 2;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t top = (static_cast<std::size_t>(2 * y) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(2 * x)) * 4;
            const std::size_t bottom = top + static_cast<std::size_t>(width) * 4;
            const std::size_t out = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                     static_cast<std::size_t>(x)) * 4;
            for (std::size_t c = 0; c < 4; ++c) {
                const int sum = rgba[top + c] + rgba[top + 4 + c] + rgba[bottom + c] + rgba[bottom + 4 + c];
                // The 2 rounds to nearest: a sum of 1020 gives 255, a sum of 2 gives 1.
                rgba[out + c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
}
}  // namespace

// Keeps the stb types out of the header. The context points into nodes, so that vector must not be
// resized once Clear has set it up.
struct TextureAtlas::Packer {
    stbrp_context context{};
    std::vector<stbrp_node> nodes;
};

TextureAtlas::TextureAtlas(int size) : _size(size), _packer(std::make_unique<Packer>()) {
    // One node per column of cells, the number stb_rect_pack needs to pack at full width
    // precision.
    _packer->nodes.resize(static_cast<std::size_t>(_size / CELL));
    const int padded = 2 * PADDING + 256;
    _staging.reserve(static_cast<std::size_t>(padded) * static_cast<std::size_t>(padded) * 4);
    Clear();
}

TextureAtlas::~TextureAtlas() {
    if (_texture) glDeleteTextures(1, &_texture);
}

GLuint TextureAtlas::Texture() {
    if (_texture) return _texture;
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, MAX_LEVEL);
    glTexStorage2D(GL_TEXTURE_2D, MAX_LEVEL + 1, GL_RGBA8, _size, _size);
    glBindTexture(GL_TEXTURE_2D, 0);
    // What was in the atlas before the texture existed (the white block) goes up again.
    const std::uint32_t generation = _generation;
    Clear();
    // Add makes the texture before it places anything, so no coordinates were handed out yet and
    // the raised count can go back.
    _generation = generation;
    return _texture;
}

// Old pixels stay in the texture until new cells overwrite them; only the packer forgets. Called
// from the constructor there is no texture yet, so the white block waits for Texture().
void TextureAtlas::Clear() {
    stbrp_init_target(&_packer->context, _size / CELL, _size / CELL, _packer->nodes.data(),
                      static_cast<int>(_packer->nodes.size()));
    _usedCells = 0;
    ++_generation;
    const std::uint8_t white[WHITE_SIDE * WHITE_SIDE] = {
        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    glm::vec4 uv(0.0f);
    if (_texture && AddCoverage(WHITE_SIDE, WHITE_SIDE, white, uv)) {
        const glm::vec2 centre((uv.x + uv.z) * 0.5f, (uv.y + uv.w) * 0.5f);
        _white = {centre, centre};
    }
}

// Rounds the padded size up to whole cells: a width of 20 becomes 36 with its border, then 5 cells
// or 40 texels. As CELL is 8, or 2 to the power MAX_LEVEL, the cell still starts and ends on whole
// texels at the smallest level.
bool TextureAtlas::Place(int width, int height, glm::ivec4& cell) {
    stbrp_rect rect{};
    rect.w = (width + 2 * PADDING + CELL - 1) / CELL;
    rect.h = (height + 2 * PADDING + CELL - 1) / CELL;
    if (stbrp_pack_rects(&_packer->context, &rect, 1) != 1 || !rect.was_packed) return false;
    _usedCells += static_cast<long>(rect.w) * rect.h;
    cell = glm::ivec4(rect.x, rect.y, rect.w, rect.h) * CELL;
    return true;
}

// Calls texel for each texel of the padded cell with the nearest picture position and whether it
// lies inside the picture, so the callback alone decides what the border holds.
template <typename Texel>
bool TextureAtlas::Add(int width, int height, glm::vec4& uv, Texel texel) {
    if (width <= 0 || height <= 0) return false;
    const GLuint texture = Texture();  // first: making it re-packs the white block
    glm::ivec4 cell(0);
    if (!Place(width, height, cell)) return false;
    const int x = cell.x, y = cell.y, w = cell.z, h = cell.w;
    _staging.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            const int sx = column - PADDING, sy = row - PADDING;
            const bool inside = sx >= 0 && sx < width && sy >= 0 && sy < height;
            texel(std::clamp(sx, 0, width - 1), std::clamp(sy, 0, height - 1), inside,
                  &_staging[(static_cast<std::size_t>(row) * static_cast<std::size_t>(w) +
                             static_cast<std::size_t>(column)) * 4]);
        }
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, _staging.data());
    // The cell's own mipmaps, averaged here: the whole texture's would cost far more each time.
    for (int level = 1; level <= MAX_LEVEL; ++level) {
        // Each pass halves the previous level's pixels, so a 40 texel side goes 20, 10, 5 and
        // never meets an odd size to halve.
        HalveInPlace(_staging, w >> (level - 1), h >> (level - 1));
        glTexSubImage2D(GL_TEXTURE_2D, level, x >> level, y >> level, w >> level, h >> level, GL_RGBA,
                        GL_UNSIGNED_BYTE, _staging.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    const float size = static_cast<float>(_size);
    // Only the picture, not its border: 20 texels wide in a cell at x 40 of a 2048 atlas, it runs
    // from 48/2048 to 68/2048.
    uv = {static_cast<float>(x + PADDING) / size, static_cast<float>(y + PADDING) / size,
          static_cast<float>(x + PADDING + width) / size, static_cast<float>(y + PADDING + height) / size};
    return true;
}

bool TextureAtlas::AddRgba(int width, int height, const std::uint8_t* rgba, glm::vec4& uv) {
    // Edge pixels repeat into the border, as a texture of its own clamps to its edge.
    return Add(width, height, uv, [&](int sx, int sy, bool, std::uint8_t* out) {
        const std::uint8_t* in =
            rgba + (static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(sx)) * 4;
        std::copy(in, in + 4, out);
    });
}

bool TextureAtlas::AddCoverage(int width, int height, const std::uint8_t* coverage, glm::vec4& uv) {
    // White even where there is no ink, so filtering at a glyph's edge does not darken it.
    return Add(width, height, uv, [&](int sx, int sy, bool inside, std::uint8_t* out) {
        out[0] = out[1] = out[2] = 255;
        out[3] = inside ? coverage[static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(sx)]
                        : 0;
    });
}

// Counts whole cells, so borders and rounding are part of the share.
float TextureAtlas::Used() const {
    const long cells = static_cast<long>(_size / CELL) * (_size / CELL);
    return static_cast<float>(_usedCells) / static_cast<float>(cells);
}

}  // namespace engine
