#pragma once
// Counts the build's level scenes and formats their names ("Level_" and at least two digits).
// The count is made once per process (the scene list does not change while the game runs).
#include <cstdint>
#include <string>
#include <vector>

namespace jetline {

class SceneUtils {
public:
    static constexpr const char* TOTAL_LEVELS_LOG = "Total Levels: ";

    static std::vector<std::string> GetScenePaths();
    static std::vector<std::string> GetSceneNames();
    static std::int32_t GetTotalLevelCount();
    static std::string GetLevelName(std::int32_t level);
    // The names the game would look for, from Level_01 up to the count of level scenes among
    // `scenePaths`, that those paths lack: a gap in the numbering leaves an index that loads
    // nothing.
    static std::vector<std::string> MissingLevelNames(const std::vector<std::string>& scenePaths);
    // Forgets the count, for a process that changes its scene list (tests, tools).
    static void ResetCount() { TOTAL_LEVELS = 0; }

private:
    static const std::string& LevelRegex();
    // The level scenes among `paths`, sorted.
    static std::vector<std::string> LevelPaths(std::vector<std::string> paths);
    static inline std::int32_t TOTAL_LEVELS = 0;
};

}  // namespace jetline
