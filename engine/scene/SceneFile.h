#pragma once
// Scene and template files: JSON that a level designer can read and edit.
//   {"objects": [{"id": 1, "name": "Camera", "tag": "MainCamera", "active": true,
//                 "position": [0, 6, -8], "rotation": [20, 0, 0], "scale": [1, 1, 1],
//                 "components": [{"id": 2, "type": "Camera", "enabled": true, "fields": {...}}],
//                 "children": [...]}]}
// Every member but "name" may be left out and takes its default. "id"s are needed only by
// what is referenced: fields name other objects and components by id, assets by reference
// ("settings/GameSettings", "templates/Coin", "text/Clip"). Loading checks the whole file:
// bad JSON, an unknown member, component type or field, a field of the wrong type or a
// dangling reference refuses it with one line naming the file and the object, and leaves
// nothing of it behind. Saving a loaded scene gives the same file back.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Scene;

class SceneFile {
public:
    // Builds the file's objects into the scene (their creation callbacks are the caller's
    // business: a scene load awakes them together). False with `error` set when refused.
    static bool Load(const nlohmann::ordered_json& document, std::string_view fileName, Scene& scene,
                     std::string& error, std::vector<GameObject*>* roots = nullptr);
    static bool LoadFile(const std::string& path, std::string_view fileName, Scene& scene, std::string& error,
                         std::vector<GameObject*>* roots = nullptr);

    static nlohmann::ordered_json Save(const std::vector<GameObject*>& roots);
    static nlohmann::ordered_json Save(const Scene& scene);
    static std::string SaveText(const Scene& scene);
};

}  // namespace engine
