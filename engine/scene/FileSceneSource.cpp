/*
 * Reads the scene list into name and path pairs and answers every lookup from them; their order
 * gives the build index. Load has to succeed first: until then the list is empty, so names resolve
 * to -1 and Build returns false. Build turns a listed name into a path under the assets root and
 * leaves the reading to SceneFile.
 */
#include "engine/scene/FileSceneSource.h"

#include <filesystem>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/SceneFile.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {
// A relative path made of plain parts, ending in the scene extension.
bool IsSafeScenePath(const std::string& path) {
    // The extension test looks at the last part only, so "scenes/A.scene" passes it, and so does
    // "scenes/../A.scene", which is then refused in the loop for its ".." part.
    const std::filesystem::path p(path);
    if (p.is_absolute() || p.extension() != FileSceneSource::SCENE_EXTENSION) return false;
    for (const auto& part : p) {
        if (part == ".." || part == "." || part.empty()) return false;
    }
    return true;
}
}  // namespace

bool FileSceneSource::Load(const std::string& assetsRoot) {
    _root = assetsRoot;
    // The old list goes first, and a bad entry further down clears the new one, so a failed Load
    // leaves no scenes rather than half a list.
    _entries.clear();
    const std::string label = fmt::format("Scene list {}", LIST_FILE);
    bool missing = false;
    auto text = AtomicFile::Read(assetsRoot + "/" + LIST_FILE, &missing);
    if (!text) {
        Log::Error(fmt::format("{}: {} in {}.", label, missing ? "not found" : "cannot be read", assetsRoot));
        return false;
    }
    // The false turns parse exceptions off: bad JSON comes back as a discarded value, tested next.
    auto document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("scenes") ||
        !document["scenes"].is_array()) {
        Log::Error(fmt::format("{}: expected {{\"scenes\": [\"scenes/GameScene.scene\", ...]}}.", label));
        return false;
    }
    for (const auto& entry : document["scenes"]) {
        if (!entry.is_string() || !IsSafeScenePath(entry.get<std::string>())) {
            Log::Error(fmt::format("{}: {} is not a scene path inside the assets folder (like scenes/Name.scene).",
                                   label, entry.dump()));
            _entries.clear();
            return false;
        }
        const std::string path = entry.get<std::string>();
        const std::string name = std::filesystem::path(path).stem().string();
        // Names are stems, so "scenes/a/Intro.scene" and "scenes/b/Intro.scene" clash as 'Intro';
        // a lookup by name could reach only the first of them.
        if (BuildIndex(name) >= 0) {
            Log::Error(fmt::format("{}: the scene name '{}' is listed twice.", label, name));
            _entries.clear();
            return false;
        }
        _entries.push_back({name, path});
    }
    return true;
}

int FileSceneSource::BuildIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::string FileSceneSource::NameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= SceneCount()) return {};
    return _entries[static_cast<std::size_t>(buildIndex)].name;
}

std::string FileSceneSource::ScenePathAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= SceneCount()) return {};
    return _entries[static_cast<std::size_t>(buildIndex)].path;
}

bool FileSceneSource::Build(std::string_view name, Scene& scene) {
    const int index = BuildIndex(name);
    if (index < 0) return false;
    const std::string& path = _entries[static_cast<std::size_t>(index)].path;
    std::string error;
    // The full path is the one opened; the relative one is what error messages show.
    if (!SceneFile::LoadFile(_root + "/" + path, path, scene, error)) {
        Log::Error(error);
        return false;
    }
    return true;
}

}  // namespace engine
