#include "game/flow/SceneUtils.h"

#include <algorithm>
#include <filesystem>
#include <regex>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/FileSceneSource.h"
#include "engine/scene/SceneManager.h"

namespace jetline {

const std::string& SceneUtils::LevelRegex() {
    // "/Level_", two digits, any one character, the scene extension, end of text.
    static const std::string pattern =
        std::string("/Level_([0-9]{2}).") + (engine::FileSceneSource::SCENE_EXTENSION + 1) + "$";
    return pattern;
}

std::vector<std::string> SceneUtils::GetScenePaths() {
    static const std::regex level(LevelRegex());
    std::vector<std::string> paths;
    const int count = engine::SceneManager::SceneCountInBuildSettings();
    for (int i = 0; i < count; ++i) {
        std::string path = engine::SceneManager::GetScenePathByBuildIndex(i);
        if (std::regex_search(path, level)) paths.push_back(std::move(path));
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::string> SceneUtils::GetSceneNames() {
    std::vector<std::string> names;
    for (const auto& path : GetScenePaths()) names.push_back(std::filesystem::path(path).stem().string());
    return names;
}

std::int32_t SceneUtils::GetTotalLevelCount() {
    if (TOTAL_LEVELS == 0) {
        TOTAL_LEVELS = static_cast<std::int32_t>(GetScenePaths().size());
        engine::Log::Info(fmt::format("{}{}", TOTAL_LEVELS_LOG, TOTAL_LEVELS));
    }
    return TOTAL_LEVELS;
}

std::string SceneUtils::GetLevelName(std::int32_t level) { return fmt::format("Level_{:02}", level); }

std::vector<std::string> SceneUtils::MissingLevelNames(const std::vector<std::string>& scenePaths) {
    static const std::regex level(LevelRegex());
    std::vector<std::string> names;
    for (const auto& path : scenePaths) {
        if (std::regex_search(path, level)) names.push_back(std::filesystem::path(path).stem().string());
    }
    std::vector<std::string> missing;
    const auto count = static_cast<std::int32_t>(names.size());
    for (std::int32_t k = 1; k <= count; ++k) {
        std::string name = GetLevelName(k);
        if (std::find(names.begin(), names.end(), name) == names.end()) missing.push_back(std::move(name));
    }
    return missing;
}

}  // namespace jetline
