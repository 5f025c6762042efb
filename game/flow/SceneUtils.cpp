/*
 * Finds the level scenes in the build's scene list by matching their paths against a naming
 * pattern, then sorts them. The names and the cached count both come from that filtered list, and
 * MissingLevelNames applies the same filter to a list from its caller.
 */
#include "game/flow/SceneUtils.h"

#include <algorithm>
#include <filesystem>
#include <regex>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/FileSceneSource.h"
#include "engine/scene/SceneManager.h"

namespace jetline {

// Adding 1 to SCENE_EXTENSION skips its first character, whose place the pattern's dot takes. The
// leading slash is required, so a bare file name with no directory does not match.
const std::string& SceneUtils::LevelRegex() {
    // "/Level_", two digits, any one character, the scene extension, end of text.
    static const std::string pattern =
        std::string("/Level_([0-9]{2}).") + (engine::FileSceneSource::SCENE_EXTENSION + 1) + "$";
    return pattern;
}

namespace {

std::vector<std::string> Stems(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    // stem() drops the directories and the last extension, leaving the form GetLevelName produces.
    for (const auto& path : paths) names.push_back(std::filesystem::path(path).stem().string());
    return names;
}

}  // namespace

// Taken by value, so the erasing and sorting never touch the caller's list.
std::vector<std::string> SceneUtils::LevelPaths(std::vector<std::string> paths) {
    static const std::regex level(LevelRegex());
    std::erase_if(paths, [](const std::string& path) { return !std::regex_search(path, level); });
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::string> SceneUtils::GetScenePaths() {
    std::vector<std::string> paths;
    const int count = engine::SceneManager::SceneCountInBuildSettings();
    for (int i = 0; i < count; ++i) paths.push_back(engine::SceneManager::GetScenePathByBuildIndex(i));
    return LevelPaths(std::move(paths));
}

std::vector<std::string> SceneUtils::GetSceneNames() { return Stems(GetScenePaths()); }

std::int32_t SceneUtils::GetTotalLevelCount() {
    // Zero doubles as "not counted yet", which is how ResetCount works; a build with no levels is
    // therefore counted and logged again at each call.
    if (TOTAL_LEVELS == 0) {
        TOTAL_LEVELS = static_cast<std::int32_t>(GetScenePaths().size());
        engine::Log::Info(fmt::format("{}{}", TOTAL_LEVELS_LOG, TOTAL_LEVELS));
    }
    return TOTAL_LEVELS;
}

// Numbers start at 1, so LevelManager adds one to its index: index 2 becomes Level_03.
std::string SceneUtils::GetLevelName(std::int32_t level) { return fmt::format("Level_{:02}", level); }

std::vector<std::string> SceneUtils::MissingLevelNames(const std::vector<std::string>& scenePaths) {
    const std::vector<std::string> names = Stems(LevelPaths(scenePaths));
    std::vector<std::string> missing;
    const auto count = static_cast<std::int32_t>(names.size());
    // With Level_01, Level_02 and Level_04 the count is 3, so 1 to 3 are checked and Level_03 is
    // returned.
    for (std::int32_t k = 1; k <= count; ++k) {
        std::string name = GetLevelName(k);
        if (std::find(names.begin(), names.end(), name) == names.end()) missing.push_back(std::move(name));
    }
    return missing;
}

}  // namespace jetline
