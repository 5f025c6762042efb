/*
 * Averages frame times and draws the result as a shadowed line of text. AddFrame rewrites _line
 * and sets _dirty once enough time has gathered; Draw opens the font if needed, and renders the
 * text into its texture again only when _dirty is set.
 */
#include "engine/render/FrameTimeReadout.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/OverlayRenderer.h"

namespace engine {

FrameTimeReadout::FrameTimeReadout() = default;
FrameTimeReadout::~FrameTimeReadout() = default;

void FrameTimeReadout::AddFrame(float seconds) {
    _accumulated += seconds;
    ++_frames;
    if (_accumulated < REFRESH_SECONDS) return;
    // The mean is total time over frame count: 30 frames taking 0.51 s show 17.0 ms and 59 fps.
    const double meanMs = _accumulated * 1000.0 / _frames;
    const double fps = meanMs > 0.0 ? 1000.0 / meanMs : 0.0;
    // One byte is held back for the terminator, since format_to_n writes none itself.
    const auto written = fmt::format_to_n(_line, sizeof(_line) - 1, "{:.1f} ms  {:.0f} fps", meanMs, fps);
    *written.out = '\0';
    _accumulated = 0.0;
    _frames = 0;
    _dirty = true;
}

bool FrameTimeReadout::EnsureFont(int height) {
    if (_font) return true;
    // A failed open is remembered, so the file is not searched for and the error not logged on
    // each later frame.
    if (_fontFailed) return false;
    std::string error;
    // About 20 px on the default 960-high window, scaled with the screen.
    _font = Font::Open(Font::FindBundled(Font::DEFAULT_FONT_FILE), std::max(12, height / 48), error);
    if (!_font) {
        _fontFailed = true;
        Log::Error(fmt::format("Frame-time readout off: {}", error));
        return false;
    }
    return true;
}

void FrameTimeReadout::Draw(OverlayRenderer& overlay, int width, int height) {
    if (!EnsureFont(height)) return;
    if (_dirty) {
        _text.SetText(*_font, _line);
        _dirty = false;
    }
    if (!_text.Texture() || _text.Width() == 0) return;
    const float margin = static_cast<float>(std::max(4, height / 120));
    const float w = static_cast<float>(_text.Width()), h = static_cast<float>(_text.Height());
    // Overlay y grows upwards, so the top margin is subtracted from the height, and the shadow's
    // lower y puts it beneath the text.
    const float x = margin, y = static_cast<float>(height) - margin - h;
    const float shadow = std::max(1.0f, margin / 4.0f);
    overlay.Begin(width, height);
    overlay.DrawTexture(_text.Texture(), {x + shadow, y - shadow, w, h}, {0.0f, 0.0f, 0.0f, 0.7f});
    overlay.DrawTexture(_text.Texture(), {x, y, w, h}, {1.0f, 1.0f, 1.0f, 1.0f});
    overlay.End();
}

}  // namespace engine
