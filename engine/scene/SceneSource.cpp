/*
 * Keeps scene builders in a list whose positions are the build indices. Lookups by name scan that
 * list, and building runs the stored callable on the caller's scene.
 */
#include "engine/scene/SceneSource.h"

namespace engine {

void CodeSceneSource::Register(std::string name, Builder builder) {
    for (auto& entry : _scenes) {
        if (entry.first == name) {
            // Replaced in place, so the name keeps its build index; only a new name is appended.
            entry.second = std::move(builder);
            return;
        }
    }
    _scenes.emplace_back(std::move(name), std::move(builder));
}

int CodeSceneSource::BuildIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _scenes.size(); ++i) {
        if (_scenes[i].first == name) return static_cast<int>(i);
    }
    return -1;
}

std::string CodeSceneSource::NameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= SceneCount()) return {};
    return _scenes[static_cast<std::size_t>(buildIndex)].first;
}

std::string CodeSceneSource::ScenePathAt(int buildIndex) const {
    const std::string name = NameAt(buildIndex);
    // "Menu" gives "code/Menu.scene"; the empty name of an index out of range stays empty.
    return name.empty() ? name : "code/" + name + ".scene";
}

bool CodeSceneSource::Build(std::string_view name, Scene& scene) {
    const int index = BuildIndex(name);
    if (index < 0) return false;
    _scenes[static_cast<std::size_t>(index)].second(scene);
    return true;
}

}  // namespace engine
