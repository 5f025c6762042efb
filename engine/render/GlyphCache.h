#pragma once
// Where each glyph a text needs sits in the atlas: rasterised by its Font once per pixel size
// and pen shift, then found again in a fixed table. Owned by UITextures beside the atlas it fills;
// cleared with it. Allocation-free once warm: the table is sized at start, and the scratch
// coverage grows only to the largest glyph seen.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Font.h"

namespace engine {

class TextureAtlas;

class GlyphCache {
public:
    struct Glyph {
        Font::GlyphBox box;  // empty for a glyph without ink (a space)
        glm::vec4 uv;
    };

    explicit GlyphCache(TextureAtlas& atlas);

    // The glyph at `shift` (see Font::GlyphPlace), rasterised and added on first use; nullptr
    // when the atlas or the table is full (the caller clears both and tries again next frame).
    const Glyph* Find(const Font& font, int glyph, int shift);
    void Clear();
    int Count() const { return _count; }
    // How many glyphs were rasterised since start, for checks that a steady frame draws from the cache.
    long Rasterised() const { return _rasterised; }

    static constexpr int CAPACITY = 4096;  // a power of two; filled to 3/4 at most

private:
    struct Slot {
        const Font* font;
        int glyph;
        int shift;
        Glyph value;
    };

    TextureAtlas& _atlas;
    std::vector<Slot> _slots;
    int _count = 0;
    long _rasterised = 0;
    std::vector<unsigned char> _coverage;
};

}  // namespace engine
