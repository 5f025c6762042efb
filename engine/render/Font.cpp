/*
 * Opens a TrueType file and turns UTF-8 strings into pen positions and 8-bit coverage at one pixel
 * size. Open checks the bytes before stb_truetype parses them, and the constructor then derives
 * the scale and rounded line metrics used from there on. Rasterise and Layout decode into the same
 * _codepoints and walk the pen with the same WalkPen, so their widths agree; Layout leaves the
 * drawing to RasteriseGlyph, one glyph at a time. The const calls rewrite mutable scratch vectors,
 * so two threads must not lay out text with one Font at once.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include <fmt/format.h>

#include "engine/storage/AssetRoot.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Resources.h"

// The TrueType reader, private to this file.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;
// A collection's header (tag, version, count, first offset) is the longest thing read before the
// table directory.
constexpr std::size_t HEADER_BYTES = 16;
constexpr std::size_t DIRECTORY_BYTES = 12;
constexpr std::size_t TABLE_RECORD_BYTES = 16;

// The caller must have checked that at + count lies within the bytes, as the loop indexes without
// a test. The cast to unsigned char keeps a byte such as 0xF0 from sign-extending over the higher
// bits.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// stb_truetype trusts the file's offsets: every table the font's directory names must lie within
// the bytes read, or a file cut short (an interrupted copy) is read past its end.
bool TablesLieWithin(const std::string& bytes, int offset) {
    const std::size_t size = bytes.size();
    const auto start = static_cast<std::size_t>(offset);
    // Testing start > size first keeps the unsigned subtraction from wrapping to a huge remainder.
    if (start > size || size - start < DIRECTORY_BYTES) return false;
    const std::size_t tables = BigEndian(bytes, start + 4, 2);
    // The directory itself must fit before its records are read: with 100 bytes left after its
    // header, 100 / 16 = 6 records fit, so a count of 7 is refused.
    if ((size - start - DIRECTORY_BYTES) / TABLE_RECORD_BYTES < tables) return false;
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = start + DIRECTORY_BYTES + i * TABLE_RECORD_BYTES;
        // Both fields are 32-bit, so they are summed in 64 bits: 0xFFFFFFF0 + 0x20 would otherwise
        // wrap to 0x10 and pass the test below.
        const std::uint64_t at = BigEndian(bytes, record + 8, 4);
        const std::uint64_t length = BigEndian(bytes, record + 12, 4);
        if (at + length > size) return false;
    }
    return true;
}

// Decodes UTF-8; a byte that starts no valid sequence becomes one replacement character.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        // The lead byte's top bits give the sequence length; 0 marks a byte that cannot start one.
        // For C3 A9 the length is 2, the lead keeps 3, and (3 << 6) | 0x29 gives 0xE9.
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t code = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= n;
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char next = s[i + static_cast<std::size_t>(k)];
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are refused too.
        static constexpr char32_t MIN_FOR_LENGTH[] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (code < MIN_FOR_LENGTH[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) {
            valid = false;
        }
        out.push_back(valid ? code : REPLACEMENT);
        // A refused sequence advances by one byte, not by its claimed length, so a good character
        // after a broken lead is still decoded. The overlong pair C0 80 therefore yields two
        // replacements.
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
}

}  // namespace

// stbtt_fontinfo points into the file's data instead of copying it, so the bytes live beside it
// and must stay unchanged for as long as the Font exists. Being on the heap, the pair keeps its
// address when the unique_ptr is moved.
struct Font::Face {
    std::string bytes;
    stbtt_fontinfo info{};
};

Font::Font(std::unique_ptr<Face> face, int pixelSize) : _face(std::move(face)), _pixelSize(pixelSize) {
    _scale = stbtt_ScaleForMappingEmToPixels(&_face->info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&_face->info, &ascent, &descent, &gap);
    // Both metrics round away from the baseline so that the line covers the scaled extents: 15.2
    // above and -3.8 below become 16 and -4, a line of 20 pixels.
    _ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * _scale));
    _descent = static_cast<int>(std::floor(static_cast<float>(descent) * _scale));
}

Font::~Font() = default;

std::unique_ptr<Font> Font::Open(const std::string& path, int pixelSize, std::string& error) {
    const std::string shown = path.empty() ? std::string("<none found>") : path;
    if (pixelSize < 1) {
        error = fmt::format("Font {} cannot be opened at {} pixels; sizes start at 1.", shown, pixelSize);
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    auto bytes = path.empty() ? std::nullopt : AtomicFile::Read(path);
    if (!bytes) {
        error = fmt::format("Font {} could not be read; rebuild so the build copies it into assets/fonts.", shown);
        return nullptr;
    }
    face->bytes = std::move(*bytes);
    const auto* data = reinterpret_cast<const unsigned char*>(face->bytes.data());
    const int offset = face->bytes.size() < HEADER_BYTES ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
    // The order matters: the offset must be non-negative before it is used as an index, and the
    // tables must be checked before stbtt_InitFont follows them.
    if (offset < 0 || !TablesLieWithin(face->bytes, offset) || !stbtt_InitFont(&face->info, data, offset)) {
        error = fmt::format("Font {} is not a TrueType font; rebuild so the build copies it into assets/fonts.", shown);
        return nullptr;
    }
    return std::unique_ptr<Font>(new Font(std::move(face), pixelSize));
}

template <class AtGlyph>
float Font::WalkPen(AtGlyph&& atGlyph) const {
    const stbtt_fontinfo& info = _face->info;
    float pen = 0.0f;
    int previous = 0;
    for (char32_t code : _codepoints) {
        const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(code));
        // Glyph 0 is both the starting value and the font's missing-glyph shape, so no kerning is
        // added at the start of the line or after a character the font lacks.
        if (previous) pen += _scale * static_cast<float>(stbtt_GetGlyphKernAdvance(&info, previous, glyph));
        atGlyph(glyph, pen);
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        pen += _scale * static_cast<float>(advance);
        previous = glyph;
    }
    return pen;
}

float Font::InkRight(int glyph, float pen) const {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is measured with the pen's fraction alone and the whole pixels are added back: a pen
    // at 10.25 with x1 = 7 inks up to 17.
    stbtt_GetGlyphBitmapBoxSubpixel(&_face->info, glyph, _scale, _scale, pen - std::floor(pen), 0.0f, &x0, &y0, &x1,
                                    &y1);
    return std::floor(pen) + static_cast<float>(x1);
}

void Font::Rasterise(std::string_view text, std::vector<unsigned char>& coverage, int& width) const {
    DecodeUtf8(text, _codepoints);
    const stbtt_fontinfo& info = _face->info;
    // First pass: where the pen ends, and how far the inked pixels reach.
    float right = 0.0f;
    const float end = WalkPen([&](int glyph, float pen) { right = std::max(right, InkRight(glyph, pen)); });
    // The larger of the two is needed: a last glyph can ink past its advance, while a trailing
    // space moves the pen without inking anything.
    width = _codepoints.empty() ? 0 : static_cast<int>(std::ceil(std::max(end, right)));
    const int height = LineHeight();
    coverage.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    if (width == 0 || height <= 0) return;

    // Second pass: each glyph into its own buffer, then kept where it is darker (glyphs touch).
    WalkPen([&](int glyph, float pen) {
        const float shift = pen - std::floor(pen);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, _scale, _scale, shift, 0.0f, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        if (gw <= 0 || gh <= 0) return;
        _glyph.assign(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh), 0);
        stbtt_MakeGlyphBitmapSubpixel(&info, _glyph.data(), gw, gh, gw, _scale, _scale, shift, 0.0f, glyph);
        const int left = static_cast<int>(std::floor(pen)) + x0;
        // y0 counts down from the baseline and is negative above it: with an ascent of 16, a glyph
        // whose y0 is -11 starts on row 5.
        const int top = _ascent + y0;
        for (int y = 0; y < gh; ++y) {
            const int row = top + y;
            // Ink outside the line is dropped, such as a first glyph reaching left of its pen at
            // 0.
            if (row < 0 || row >= height) continue;
            for (int x = 0; x < gw; ++x) {
                const int column = left + x;
                if (column < 0 || column >= width) continue;
                unsigned char& out = coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                              static_cast<std::size_t>(column)];
                out = std::max(
                    out,
                    _glyph[static_cast<std::size_t>(y) * static_cast<std::size_t>(gw) + static_cast<std::size_t>(x)]);
            }
        }
    });
}

void Font::Layout(std::string_view text, std::vector<GlyphPlace>& places, int& width) const {
    DecodeUtf8(text, _codepoints);
    places.clear();
    const int steps = _pixelSize < GRID_PIXELS ? SUBPIXELS : 1;
    float right = 0.0f;
    const float end = WalkPen([&](int glyph, float pen) {
        right = std::max(right, InkRight(glyph, pen));
        int penX = static_cast<int>(std::floor(pen));
        // The fraction rounds to the nearest step and may reach the next pixel: with 4 steps, a
        // pen at 10.9 gives 3.6, rounded to 4, which is carried over as penX 11 with shift 0.
        int shift = static_cast<int>(std::lround((pen - std::floor(pen)) * static_cast<float>(steps)));
        if (shift == steps) {
            ++penX;
            shift = 0;
        }
        places.push_back({glyph, penX, shift * (SUBPIXELS / steps)});
    });
    width = _codepoints.empty() ? 0 : static_cast<int>(std::ceil(std::max(end, right)));
}

void Font::RasteriseGlyph(int glyph, int shift, std::vector<unsigned char>& coverage, GlyphBox& box) const {
    const stbtt_fontinfo& info = _face->info;
    const float subpixel = static_cast<float>(shift) / static_cast<float>(SUBPIXELS);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, _scale, _scale, subpixel, 0.0f, &x0, &y0, &x1, &y1);
    // The sizes are clamped at 0 because a negative one would become a huge size_t in the assign
    // below.
    box = {x0, _ascent + y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    coverage.assign(static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height), 0);
    if (box.width == 0 || box.height == 0) return;
    stbtt_MakeGlyphBitmapSubpixel(&info, coverage.data(), box.width, box.height, box.width, _scale, _scale, subpixel,
                                  0.0f, glyph);
}

std::string Font::FindBundled(const std::string& fileName) {
    namespace fs = std::filesystem;
    const fs::path programFolder = AssetRoot::ExecutableFolder();
    const fs::path roots[] = {
        fs::path(Resources::Root()),
        programFolder / AssetRoot::FOLDER,
        // Built programs sit one folder down the build tree (app/, tests/, bench/).
        programFolder.parent_path() / AssetRoot::FOLDER,
    };
    std::error_code ec;
    for (const fs::path& root : roots) {
        const fs::path candidate = root / FOLDER / fileName;
        // The first root holding the file wins. The error_code overload makes a failed lookup
        // count as absent instead of throwing.
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}

}  // namespace engine
