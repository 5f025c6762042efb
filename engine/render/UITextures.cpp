/*
 * Keeps the UI's fonts, text layouts and sprite places, and hands them out by owner. A place in
 * the atlas holds only while its stored generation matches the atlas's; ForText and ForSprite
 * compare the two and redo the work when they differ. When something finds no room they set a flag
 * and go on without it, and the next DropFreed acts on the flag. Generation 0 marks an entry to be
 * tried again, as the atlas counts from 1.
 */
#include "engine/render/UITextures.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/TextureAtlas.h"
#include "engine/storage/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
constexpr const char* NO_FONT_MESSAGE = "UI text is off: {}";
// An atlas fuller than this that still had no room is cleared; an emptier one is not, so a
// single picture too big for it cannot clear it every frame.
constexpr float CLEAR_ABOVE = 0.25f;
}  // namespace

// The atlas is declared before the glyph cache, so it exists when the cache is handed it.
UITextures::UITextures()
    : _atlas(std::make_unique<TextureAtlas>()), _glyphs(std::make_unique<GlyphCache>(*_atlas)) {
    _fonts.reserve(16);
    _texts.reserve(64);
    _sprites.reserve(16);
    _places.reserve(64);
}

UITextures::~UITextures() {
    for (const SpriteEntry& entry : _sprites) {
        // An atlas sprite's region names the shared texture, which the atlas deletes itself.
        if (entry.own) glDeleteTextures(1, &entry.region.texture);
    }
}

GLuint UITextures::AtlasTexture() { return _atlas->Texture(); }

TextureRegion UITextures::White() {
    const GLuint texture = _atlas->Texture();
    return {texture, _atlas->White()};
}

// Goes by the longer side: 512 x 512 shares the atlas, 513 x 10 gets its own texture. No room in
// the atlas gives texture 0 and raises _full.
TextureRegion UITextures::Upload(const Sprite& sprite, bool& own) {
    own = sprite.Width() > MAX_ATLAS_SPRITE || sprite.Height() > MAX_ATLAS_SPRITE;
    TextureRegion region{_atlas->Texture(), {}};
    if (!own) {
        if (_atlas->AddRgba(sprite.Width(), sprite.Height(), sprite.Pixels().data(), region.uv)) return region;
        _full = true;
        return {};
    }
    region = {};
    glGenTextures(1, &region.texture);
    glBindTexture(GL_TEXTURE_2D, region.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, sprite.Width(), sprite.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sprite.Pixels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return region;
}

// Own textures never go stale; an atlas place is uploaded again after a clear. A first upload that
// fails leaves no entry, so the next call starts over.
TextureRegion UITextures::ForSprite(const Sprite& sprite) {
    if (!sprite.IsUsable()) return {};
    const Handle<Sprite> owner(&sprite);
    for (SpriteEntry& entry : _sprites) {
        if (entry.owner != owner) continue;
        if (entry.own || entry.generation == _atlas->Generation()) return entry.region;
        bool own = false;
        entry.region = Upload(sprite, own);
        entry.generation = entry.region.texture ? _atlas->Generation() : 0;  // 0: try again after a clear
        return entry.region;
    }
    bool own = false;
    const TextureRegion region = Upload(sprite, own);
    if (!region.texture) return {};
    _sprites.push_back({owner, _atlas->Generation(), region, own});
    return region;
}

Font* UITextures::FontFor(int pixelSize) {
    for (FontEntry& entry : _fonts) {
        if (entry.pixelSize == pixelSize) return entry.font.get();
    }
    // One failed open stops further tries, and the error is logged once; sizes opened earlier
    // still work.
    if (_fontFailed) return nullptr;
    std::string error;
    auto font = Font::Open(Font::FindBundled(Font::DEFAULT_FONT_FILE), pixelSize, error);
    if (!font) {
        _fontFailed = true;
        Log::Error(fmt::format(NO_FONT_MESSAGE, error));
        return nullptr;
    }
    _fonts.push_back({pixelSize, std::move(font)});
    return _fonts.back().font.get();
}

void UITextures::Layout(TextEntry& entry, const Font& font) {
    entry.font = &font;
    entry.generation = _atlas->Generation();
    TextLayout& layout = entry.layout;
    font.Layout(entry.text, _places, layout.width);
    layout.height = font.LineHeight();
    layout.glyphs.clear();
    for (const Font::GlyphPlace& place : _places) {
        const GlyphCache::Glyph* glyph = _glyphs->Find(font, place.glyph, place.shift);
        if (!glyph) {
            _full = true;
            entry.generation = 0;  // laid out again once there is room
            continue;
        }
        const Font::GlyphBox& box = glyph->box;
        // No ink, as in a space: the pen positions already allow for its width.
        if (box.width == 0 || box.height == 0) continue;
        layout.glyphs.push_back({glm::vec4(static_cast<float>(place.penX + box.left), static_cast<float>(box.top),
                                           static_cast<float>(box.width), static_cast<float>(box.height)),
                                 glyph->uv});
    }
}

const TextLayout* UITextures::ForText(const Text& text, int pixelSize, bool& rasterised) {
    rasterised = false;
    if (text.GetText().empty()) return nullptr;
    Font* font = FontFor(pixelSize);
    if (!font) return nullptr;
    const Handle<Text> owner(&text);
    TextEntry* entry = nullptr;
    for (auto& candidate : _texts) {
        if (candidate->owner == owner) {
            entry = candidate.get();
            break;
        }
    }
    if (!entry) {
        // Each entry sits behind its own pointer, so a layout returned earlier keeps its address
        // when the vector grows.
        entry = _texts.emplace_back(std::make_unique<TextEntry>()).get();
        entry->owner = owner;
    }
    if (entry->font != font || entry->generation != _atlas->Generation() || entry->text != text.GetText()) {
        entry->text.assign(text.GetText());
        Layout(*entry, *font);
        rasterised = true;
    }
    if (entry->layout.width == 0) return nullptr;
    return &entry->layout;
}

glm::vec4 UITextures::TextRect(const Text& text, const TextLayout& layout, const glm::vec4& rect,
                               const glm::vec2& scale, float rasterScale) {
    // Converts raster pixels to layout units before aligning: a 200 x 40 line at rasterScale 2 and
    // scale 1 is 100 x 20 units, and in a rect 300 wide a horizontal share of 0.5 puts it 100 in.
    const glm::vec2 size = glm::vec2(layout.width, layout.height) * (scale / rasterScale);
    return {rect.x + (rect.z - size.x) * HorizontalShare(text.Alignment()),
            rect.y + (rect.w - size.y) * VerticalShare(text.Alignment()), size};
}

glm::vec4 UITextures::GlyphRect(const glm::vec4& lineRect, const TextLayout::Glyph& glyph,
                                const glm::vec2& unitsPerPixel) {
    const glm::vec4& g = glyph.rect;
    return {lineRect.x + g.x * unitsPerPixel.x, lineRect.y + lineRect.w - (g.y + g.w) * unitsPerPixel.y,
            g.z * unitsPerPixel.x, g.w * unitsPerPixel.y};
}

// The clear waits for this call because quads built since the last one may still hold coordinates
// into the atlas.
void UITextures::DropFreed() {
    std::erase_if(_texts, [](const auto& entry) { return !entry->owner.IsAlive(); });
    std::erase_if(_sprites, [](const SpriteEntry& entry) {
        if (entry.owner.IsAlive()) return false;
        if (entry.own) glDeleteTextures(1, &entry.region.texture);
        return true;
    });
    if (!_full) return;
    _full = false;
    // A glyph cache at least half full also allows the clear, even with little of the atlas used.
    if (_atlas->Used() <= CLEAR_ABOVE && _glyphs->Count() < GlyphCache::CAPACITY / 2) return;
    // Both go together: cached glyphs hold coordinates into the atlas.
    _atlas->Clear();
    _glyphs->Clear();
    // Said once: a screen that needs more than the atlas holds would otherwise say it every frame.
    if (++_clears == 1) Log::Info("UI atlas full: cleared to make room");
}

}  // namespace engine
