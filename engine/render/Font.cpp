#include "engine/render/Font.h"

#include <filesystem>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fmt/format.h>

namespace engine {

std::unique_ptr<Font> Font::Open(const std::string& path, int pixelSize, std::string& error) {
    if (TTF_Init() != 0) {
        error = fmt::format("Text is unavailable: SDL_ttf did not start ({}).", TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        error = fmt::format("Font {} could not be opened ({}); rebuild so the build copies it into assets/fonts.",
                            path.empty() ? std::string("<none found>") : path, TTF_GetError());
        TTF_Quit();
        return nullptr;
    }
    return std::unique_ptr<Font>(new Font(font, pixelSize));
}

Font::~Font() {
    TTF_CloseFont(_font);
    TTF_Quit();
}

std::string Font::FindBundled(const std::string& fileName) {
    namespace fs = std::filesystem;
    std::vector<fs::path> roots;
    if (char* base = SDL_GetBasePath()) {
        const fs::path dir = fs::path(base).parent_path();  // drops the trailing separator
        SDL_free(base);
        roots.push_back(dir / "assets");
        // Built programs sit one folder down the build tree (app/, tests/, bench/).
        roots.push_back(dir.parent_path() / "assets");
    }
    std::error_code ec;
    for (const fs::path& root : roots) {
        const fs::path candidate = root / "fonts" / fileName;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}

}  // namespace engine
