/*
 * Looks glyphs up in an open-addressed table keyed by font, glyph and shift, and on a miss
 * rasterises the glyph and places it in the atlas. Entries are removed only all together by Clear,
 * so an empty slot reliably ends a probe.
 */
#include "engine/render/GlyphCache.h"

#include <cstddef>
#include <functional>

#include "engine/render/TextureAtlas.h"

namespace engine {

GlyphCache::GlyphCache(TextureAtlas& atlas) : _atlas(atlas), _slots(CAPACITY) {
    _coverage.reserve(128 * 128);
    Clear();
}

void GlyphCache::Clear() {
    for (Slot& slot : _slots) slot.font = nullptr;
    _count = 0;
}

const GlyphCache::Glyph* GlyphCache::Find(const Font& font, int glyph, int shift) {
    const std::size_t mask = _slots.size() - 1;
    std::size_t i = (std::hash<const Font*>{}(&font) * 31u + static_cast<std::size_t>(glyph) * 2654435761u +
                     static_cast<std::size_t>(shift)) & mask;
    for (;; i = (i + 1) & mask) {
        Slot& slot = _slots[i];
        if (!slot.font) break;
        if (slot.font == &font && slot.glyph == glyph && slot.shift == shift) return &slot.value;
    }
    // Stopping at 3072 of 4096 slots keeps empty ones available, without which the probe for an
    // absent glyph would never end.
    if (_count >= CAPACITY / 4 * 3) return nullptr;
    Glyph value{};
    font.RasteriseGlyph(glyph, shift, _coverage, value.box);
    ++_rasterised;
    if (value.box.width > 0 && value.box.height > 0 &&
        !_atlas.AddCoverage(value.box.width, value.box.height, _coverage.data(), value.uv)) {
        return nullptr;
    }
    _slots[i] = {&font, glyph, shift, value};
    ++_count;
    return &_slots[i].value;
}

}  // namespace engine
