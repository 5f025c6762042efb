#pragma once
// How a scene file names a place inside a template instance: an override's key is
// "CHILD/PATH:Component.field" ("Sign/Banner/Title:Text.text"), or "Component.field" for a
// component of the instance's root ("Door._damage"). A path goes down by child names, taking
// the first child of each name, so the same key finds the same object in every copy.
// Plain functions over an object tree; they keep nothing.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Component;
class GameObject;

class TemplateInstance {
public:
    struct Address {
        std::string path;  // empty: the instance's root
        std::string component;
        std::string field;
    };

    // nullopt when the key has no component or no field.
    static std::optional<Address> ParseKey(std::string_view key);
    static std::string Key(std::string_view path, std::string_view component, std::string_view field);

    // The object at `path` under `root` (the root itself for ""); nullptr when a step has no
    // child of that name.
    static GameObject* FindChild(GameObject& root, std::string_view path);
    // The first live component of that type name on the object.
    static Component* FindComponent(const GameObject& object, std::string_view type);
};

}  // namespace engine
