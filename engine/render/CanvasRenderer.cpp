#include "engine/render/CanvasRenderer.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Font.h"
#include "engine/render/OverlayRenderer.h"
#include "engine/render/TextTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"

namespace engine {
namespace {
constexpr const char* NO_FONT_MESSAGE = "UI text is off: {}";
// Within this of 1:1 a text is drawn on whole pixels, unfiltered by the scaling: crisp.
constexpr float UNSCALED_TOLERANCE = 1e-3f;
}  // namespace

CanvasRenderer::CanvasRenderer() {
    _fonts.reserve(8);
    _texts.reserve(32);
}

CanvasRenderer::~CanvasRenderer() = default;

Font* CanvasRenderer::FontFor(int pixelSize) {
    for (FontEntry& entry : _fonts) {
        if (entry.pixelSize == pixelSize) return entry.font.get();
    }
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

TextTexture& CanvasRenderer::TextureFor(const Text& text) {
    const Handle<Text> owner(&text);
    for (TextEntry& entry : _texts) {
        if (entry.owner == owner) return *entry.texture;
    }
    _texts.push_back({owner, std::make_unique<TextTexture>()});
    return *_texts.back().texture;
}

void CanvasRenderer::DropFreedTexts() {
    std::erase_if(_texts, [](const TextEntry& entry) { return !entry.owner.IsAlive(); });
}

void CanvasRenderer::DrawText(OverlayRenderer& overlay, const Text& text, const glm::vec4& screenRect,
                              const glm::vec2& scale, float canvasScale) {
    if (text.GetText().empty()) return;
    // Rasterised at the canvas's scale; a local scale (a pulse) stretches the texture instead,
    // so a tween never re-renders the line each frame.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(text.FontSize() * canvasScale)));
    Font* font = FontFor(pixelSize);
    if (!font) return;
    TextTexture& texture = TextureFor(text);
    const int before = texture.RenderCount();
    texture.SetText(*font, text.GetText());
    if (texture.RenderCount() != before) ++_stats.rasterised;
    if (!texture.Texture() || texture.Width() == 0) return;

    const glm::vec2 stretch = scale / canvasScale;
    const glm::vec2 size = glm::vec2(texture.Width(), texture.Height()) * stretch;
    glm::vec2 corner(screenRect.x + (screenRect.z - size.x) * HorizontalShare(text.Alignment()),
                     screenRect.y + (screenRect.w - size.y) * VerticalShare(text.Alignment()));
    if (std::abs(stretch.x - 1.0f) < UNSCALED_TOLERANCE && std::abs(stretch.y - 1.0f) < UNSCALED_TOLERANCE) {
        corner = glm::round(corner);
    }
    overlay.DrawTexture(texture.Texture(), {corner, size}, text.DrawColor());
    ++_stats.texts;
}

void CanvasRenderer::Render(Runtime& runtime, OverlayRenderer& overlay, int width, int height) {
    _stats = {};
    DropFreedTexts();
    const auto& canvases = runtime.GetEventSystem().CanvasesInDrawOrder();
    if (canvases.empty() || width <= 0 || height <= 0) return;
    const glm::vec2 screen(static_cast<float>(width), static_cast<float>(height));
    overlay.Begin(width, height);
    for (const Canvas* canvas : canvases) {
        ++_stats.canvases;
        UILayout::Walk(*canvas, screen, [&](GameObject& object, const UILayout::Placement& placement) {
            for (const auto& component : object.Components()) {
                const auto* graphic = dynamic_cast<const Graphic*>(component.get());
                if (!graphic || component->IsDestroyed() || !component->Enabled()) continue;
                const glm::vec4 rect = placement.ScreenRect();
                if (const auto* text = dynamic_cast<const Text*>(graphic)) {
                    DrawText(overlay, *text, rect, placement.scale, placement.canvasScale);
                    continue;
                }
                const glm::vec4 color = graphic->DrawColor();
                if (color.a <= 0.0f || rect.z <= 0.0f || rect.w <= 0.0f) continue;
                overlay.DrawRect(rect, color);
                ++_stats.rects;
            }
        });
    }
    overlay.End();
}

}  // namespace engine
