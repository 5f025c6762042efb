/*
 * Both path lookups answer failure with a logged error and an empty string, so a caller must test
 * for empty before building on the result.
 */
#include "engine/platform/DesktopHost.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/storage/AssetRoot.h"
#include "engine/storage/PersistentData.h"

namespace engine {

std::string DesktopHost::AssetRoot() {
    std::string found;
    if (char* base = SDL_GetBasePath()) {
        found = AssetRoot::Find(base);
        SDL_free(base);
    }
    // Tried when SDL gives no base path, and also when it gives one from which nothing was found.
    if (found.empty()) found = AssetRoot::Find(AssetRoot::ExecutableFolder());
    if (found.empty()) {
        Log::Error(fmt::format("No {} folder with {} beside the program or above it; reinstall the game.",
                               AssetRoot::FOLDER, AssetRoot::SCENE_LIST));
    }
    return found;
}

std::string DesktopHost::DataDirectory() {
    char* pref = SDL_GetPrefPath(PersistentData::ORGANISATION, PersistentData::APPLICATION);
    if (!pref) {
        Log::Error(fmt::format("The system names no per-user data directory ({}).", SDL_GetError()));
        return {};
    }
    // Copied before the free, because SDL allocated the buffer and it is gone afterwards.
    std::string dir = pref;
    SDL_free(pref);
    return dir;
}

void DesktopHost::RunFrames(std::function<bool()> frame) {
    while (frame()) {
    }
}

}  // namespace engine
