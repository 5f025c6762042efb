#pragma once
// The development build's frame-time readout in the top-left corner: the mean real time per
// presented frame over the last half second. The text changes twice a second at most, so
// frames in between allocate nothing. Owned by the window backend; opens its font on first use.
#include <memory>

#include "engine/render/TextTexture.h"

namespace engine {

class Font;
class OverlayRenderer;

class FrameTimeReadout {
public:
    FrameTimeReadout();
    ~FrameTimeReadout();

    // One presented frame that took `seconds` of real time.
    void AddFrame(float seconds);
    void Draw(OverlayRenderer& overlay, int width, int height);

    static constexpr double REFRESH_SECONDS = 0.5;

private:
    bool EnsureFont(int height);

    std::unique_ptr<Font> _font;
    bool _fontFailed = false;
    TextTexture _text;
    double _accumulated = 0.0;
    int _frames = 0;
    bool _dirty = true;
    char _line[48] = "-- ms";
};

}  // namespace engine
