#pragma once
// A TrueType font at one pixel size, through SDL2_ttf. Owned by whoever draws text with it
// (the frame-time readout now, UI text later); TTF stays initialised while any font lives.
// Fonts ship in the build's assets/fonts folder, copied there by the build.
#include <memory>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Font {
public:
    // nullptr with one line in `error` when the file is missing or unreadable.
    static std::unique_ptr<Font> Open(const std::string& path, int pixelSize, std::string& error);
    // The path of a font shipped with the game: next to the executable, then in the build
    // tree that produced it. Empty when neither has it.
    static std::string FindBundled(const std::string& fileName);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    TTF_Font* Handle() const { return _font; }
    int PixelSize() const { return _pixelSize; }

    static constexpr const char* DEFAULT_FONT_FILE = "DejaVuSans.ttf";

private:
    Font(TTF_Font* font, int pixelSize) : _font(font), _pixelSize(pixelSize) {}
    TTF_Font* _font;
    int _pixelSize;
};

}  // namespace engine
