#pragma once
// A TrueType font at one pixel size (the em square's height), read by stb_truetype on every
// host, so text looks the same on desktop and in the browser. Owned by whoever draws text with
// it (the frame-time readout, the UI textures). Fonts ship in the assets' fonts folder: the
// build copies the system's font there (desktop) or packs it with the page's files (browser).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font {
public:
    // nullptr with one line in `error` when the file is missing, unreadable or not a font.
    static std::unique_ptr<Font> Open(const std::string& path, int pixelSize, std::string& error);
    // The path of a font shipped with the game: in the asset root's fonts folder, then beside
    // the program, then in the build tree that produced it. Empty when none has it.
    static std::string FindBundled(const std::string& fileName);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int PixelSize() const { return _pixelSize; }
    // The height of a line: from the highest ascender to the lowest descender.
    int LineHeight() const { return _ascent - _descent; }
    // Lays out UTF-8 `text` on one line (bad bytes show as U+FFFD) and writes its coverage,
    // 0..255, into `coverage` as `width` x LineHeight() bytes, top row first. Empty text: width 0.
    void Rasterise(std::string_view text, std::vector<unsigned char>& coverage, int& width) const;

    // One glyph of a laid-out line: its index in the font, the whole pixel its pen stands on
    // and the pen's remaining fraction in 1/SUBPIXELS steps (always 0 at GRID_PIXELS and up).
    struct GlyphPlace {
        int glyph;
        int penX;
        int shift;
    };
    // A glyph's inked box, in pixels from its pen (x) and from the line's top (y, down).
    struct GlyphBox {
        int left, top, width, height;
    };
    // Lays out `text` as Rasterise does: the same `width`, each glyph where Rasterise puts it
    // to within half a subpixel step. Reuses `places`' storage.
    void Layout(std::string_view text, std::vector<GlyphPlace>& places, int& width) const;
    // One glyph's coverage, `box.width` x `box.height` bytes, top row first (none for a space).
    void RasteriseGlyph(int glyph, int shift, std::vector<unsigned char>& coverage, GlyphBox& box) const;

    static constexpr int SUBPIXELS = 4;
    // From this pixel size up, pens snap to whole pixels: half a pixel does not show there, and
    // a big glyph kept in four shifts would fill an atlas.
    static constexpr int GRID_PIXELS = 48;

    static constexpr const char* DEFAULT_FONT_FILE = "DejaVuSans.ttf";
    static constexpr const char* FOLDER = "fonts";

private:
    struct Face;
    Font(std::unique_ptr<Face> face, int pixelSize);
    // Walks the pen along the decoded text, kerning included: `atGlyph(glyph, pen)` for each
    // glyph before its advance. Returns where the pen ends.
    template <class AtGlyph>
    float WalkPen(AtGlyph&& atGlyph) const;
    // How far right of the line's start a glyph drawn at `pen` is inked.
    float InkRight(int glyph, float pen) const;

    std::unique_ptr<Face> _face;
    int _pixelSize;
    float _scale = 0.0f;
    int _ascent = 0;                            // pixels above the baseline
    int _descent = 0;                           // pixels below it, as a negative number
    mutable std::vector<unsigned char> _glyph;  // one glyph's coverage, reused
    mutable std::vector<char32_t> _codepoints;  // the text being laid out, reused
};

}  // namespace engine
