#include "engine/render/UITextures.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/TextTexture.h"
#include "engine/storage/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
constexpr const char* NO_FONT_MESSAGE = "UI text is off: {}";
}  // namespace

UITextures::UITextures() {
    _fonts.reserve(8);
    _texts.reserve(64);
    _sprites.reserve(16);
}

UITextures::~UITextures() {
    for (const SpriteEntry& entry : _sprites) glDeleteTextures(1, &entry.texture);
}

GLuint UITextures::ForSprite(const Sprite& sprite) {
    if (!sprite.IsUsable()) return 0;
    const Handle<Sprite> owner(&sprite);
    for (const SpriteEntry& entry : _sprites) {
        if (entry.owner == owner) return entry.texture;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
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
    _sprites.push_back({owner, texture});
    return texture;
}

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
    std::erase_if(_sprites, [](const SpriteEntry& entry) {
        if (entry.owner.IsAlive()) return false;
        glDeleteTextures(1, &entry.texture);
        return true;
    });
}

}  // namespace engine
