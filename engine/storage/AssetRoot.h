#pragma once
// Finds the game's assets at run time: the first folder named "assets" holding scenes.json,
// beside the running program or in a folder above it (a build tree sits below the checkout
// whose assets it runs). Hosts use it on desktop; tests and tools get it as the default root.
#include <filesystem>
#include <string>

namespace engine {

class AssetRoot {
public:
    // Looks in `start`/assets, then in the assets folder of each of up to MAX_LEVELS_UP
    // parents; empty when none holds a scene list.
    static std::string Find(const std::filesystem::path& start);
    // The folder of the running program (the working folder where the system does not say).
    static std::filesystem::path ExecutableFolder();

    static constexpr int MAX_LEVELS_UP = 4;
    static constexpr const char* FOLDER = "assets";
    static constexpr const char* SCENE_LIST = "scenes.json";
};

}  // namespace engine
