/*
 * Walks up from a start folder to the first assets folder with a scene list, and finds the
 * program's own folder.
 */
#include "engine/storage/AssetRoot.h"

namespace engine {

std::string AssetRoot::Find(const std::filesystem::path& start) {
    std::error_code ec;
    std::filesystem::path dir = start;
    // Level 0 is `start` itself, so a limit of 4 means five folders at most.
    for (int level = 0; level <= MAX_LEVELS_UP && !dir.empty(); ++level) {
        const std::filesystem::path candidate = dir / FOLDER;
        if (std::filesystem::is_regular_file(candidate / SCENE_LIST, ec)) return candidate.string();
        // The parent of the filesystem root is the root itself, which ends the climb.
        if (!dir.has_parent_path() || dir.parent_path() == dir) break;
        dir = dir.parent_path();
    }
    return {};
}

std::filesystem::path AssetRoot::ExecutableFolder() {
    std::error_code ec;
    // Linux names the running program here; elsewhere the working folder stands in.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && self.has_parent_path()) return self.parent_path();
    return std::filesystem::current_path(ec);
}

}  // namespace engine
