/*
 * Draws the screen-space canvases through the overlay, one textured rectangle per image or glyph.
 * Render walks each canvas's layout and sends texts to DrawText, while other graphics are drawn
 * directly with their sprite or a white texture. Textures and text layouts come from the shared
 * UITextures, and the counters in _stats describe the latest Render call.
 */
#include "engine/render/CanvasRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/OverlayRenderer.h"
#include "engine/render/UITextures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"

namespace engine {
namespace {
// Within this of 1:1 a text is drawn on whole pixels, unfiltered by the scaling: crisp.
constexpr float UNSCALED_TOLERANCE = 1e-3f;
}  // namespace

void CanvasRenderer::DrawText(OverlayRenderer& overlay, const Text& text, const glm::vec4& screenRect,
                              const glm::vec2& scale, float canvasScale) {
    // Laid out at the canvas's scale; a local scale (a pulse) stretches the glyphs instead,
    // so a tween never lays the line out again each frame.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(text.FontSize() * canvasScale)));
    bool rasterised = false;
    const TextLayout* layout = _textures.ForText(text, pixelSize, rasterised);
    if (rasterised) ++_stats.rasterised;
    if (!layout) return;
    glm::vec4 rect = UITextures::TextRect(text, *layout, screenRect, scale, canvasScale);
    // The canvas scale is already in the glyphs, so it is divided out: a scale of 1.65 on a canvas
    // at 1.5 leaves a stretch of 1.1.
    const glm::vec2 stretch = scale / canvasScale;
    if (std::abs(stretch.x - 1.0f) < UNSCALED_TOLERANCE && std::abs(stretch.y - 1.0f) < UNSCALED_TOLERANCE) {
        rect.x = std::round(rect.x);
        rect.y = std::round(rect.y);
    }
    const GLuint atlas = _textures.AtlasTexture();
    const glm::vec4 color = text.DrawColor();
    for (const TextLayout::Glyph& glyph : layout->glyphs) {
        overlay.DrawTexture(atlas, UITextures::GlyphRect(rect, glyph, stretch), glyph.uv, color);
    }
    ++_stats.texts;
}

void CanvasRenderer::Render(Runtime& runtime, OverlayRenderer& overlay, int width, int height) {
    _stats = {};
    // Runs before the early return, so freed textures are dropped even when there is nothing to
    // draw.
    _textures.DropFreed();
    const auto& canvases = runtime.GetEventSystem().CanvasesInDrawOrder();
    if (canvases.empty() || width <= 0 || height <= 0) return;
    const glm::vec2 screen(static_cast<float>(width), static_cast<float>(height));
    overlay.Begin(width, height);
    for (const Canvas* canvas : canvases) {
        if (canvas->IsWorldSpace()) continue;
        ++_stats.canvases;
        UILayout::Walk(*canvas, screen, [&](GameObject& object, const UILayout::Placement& placement) {
            for (const auto& component : object.Components()) {
                const auto* graphic = dynamic_cast<const Graphic*>(component.get());
                if (!graphic || component->IsDestroyed() || !component->Enabled()) continue;
                const glm::vec4 rect = placement.ScreenRect();
                // Text is a Graphic too, so it is picked out first; otherwise it would be drawn as
                // a plain rectangle.
                if (const auto* text = dynamic_cast<const Text*>(graphic)) {
                    DrawText(overlay, *text, rect, placement.scale, placement.canvasScale);
                    continue;
                }
                const glm::vec4 color = graphic->DrawColor();
                // Fully transparent or empty rectangles are skipped and not counted.
                if (color.a <= 0.0f || rect.z <= 0.0f || rect.w <= 0.0f) continue;
                const auto* image = dynamic_cast<const Image*>(graphic);
                TextureRegion region = image && image->GetSprite() ? _textures.ForSprite(*image->GetSprite())
                                                                   : TextureRegion{};
                // Covers a graphic without a sprite as well as a sprite that yields no texture;
                // the white region then shows the graphic's plain colour.
                if (!region.texture) region = _textures.White();
                overlay.DrawTexture(region.texture, rect, region.uv, color);
                ++_stats.rects;
            }
        });
    }
    overlay.End();
    _stats.drawCalls = overlay.DrawCalls();
}

}  // namespace engine
