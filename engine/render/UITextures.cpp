#include "engine/render/UITextures.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/TextTexture.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
constexpr const char* NO_FONT_MESSAGE = "UI text is off: {}";
}  // namespace

UITextures::UITextures() {
    _fonts.reserve(8);
    _texts.reserve(64);
}

UITextures::~UITextures() = default;

Font* UITextures::FontFor(int pixelSize) {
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

const TextTexture* UITextures::ForText(const Text& text, int pixelSize, bool mipmaps, bool& rasterised) {
    rasterised = false;
    if (text.GetText().empty()) return nullptr;
    Font* font = FontFor(pixelSize);
    if (!font) return nullptr;
    const Handle<Text> owner(&text);
    TextTexture* texture = nullptr;
    for (TextEntry& entry : _texts) {
        if (entry.owner == owner) {
            texture = entry.texture.get();
            break;
        }
    }
    if (!texture) texture = _texts.emplace_back(TextEntry{owner, std::make_unique<TextTexture>()}).texture.get();
    const int before = texture->RenderCount();
    texture->SetText(*font, text.GetText(), mipmaps);
    rasterised = texture->RenderCount() != before;
    if (!texture->Texture() || texture->Width() == 0) return nullptr;
    return texture;
}

glm::vec4 UITextures::TextRect(const Text& text, const TextTexture& texture, const glm::vec4& rect,
                               const glm::vec2& scale, float rasterScale) {
    const glm::vec2 size = glm::vec2(texture.Width(), texture.Height()) * (scale / rasterScale);
    return {rect.x + (rect.z - size.x) * HorizontalShare(text.Alignment()),
            rect.y + (rect.w - size.y) * VerticalShare(text.Alignment()), size};
}

void UITextures::DropFreed() {
    std::erase_if(_texts, [](const TextEntry& entry) { return !entry.owner.IsAlive(); });
}

}  // namespace engine
