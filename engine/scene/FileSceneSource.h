#pragma once
// The build's scene list from assets/scenes.json:
//   {"scenes": ["scenes/GameScene.scene", "scenes/Level_01.scene"]}
// A scene's name is its file's stem and its build index its place in the list. Only names
// found here load; a path in the list must stay inside the assets folder.
#include <string>
#include <vector>

#include "engine/scene/SceneSource.h"

namespace engine {

class FileSceneSource : public SceneSource {
public:
    static constexpr const char* LIST_FILE = "scenes.json";
    static constexpr const char* SCENE_EXTENSION = ".scene";

    // Reads the list under the assets root; false (one error line) when it is missing or bad.
    bool Load(const std::string& assetsRoot);

    int BuildIndex(std::string_view name) const override;
    int SceneCount() const override { return static_cast<int>(_entries.size()); }
    std::string NameAt(int buildIndex) const override;
    std::string ScenePathAt(int buildIndex) const override;
    bool Build(std::string_view name, Scene& scene) override;
    const std::string& PathAt(int buildIndex) const { return _entries[static_cast<std::size_t>(buildIndex)].path; }

private:
    struct Entry {
        std::string name;
        std::string path;  // relative to the assets root
    };
    std::string _root;
    std::vector<Entry> _entries;
};

}  // namespace engine
