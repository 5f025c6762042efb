/*
 * Builds and splits override keys, and finds the object and the component that a key names. The
 * path from ParseKey suits FindChild, and the object found there suits FindComponent. Nothing is
 * kept between calls.
 */
#include "engine/scene/TemplateInstance.h"

#include "engine/core/GameObject.h"

namespace engine {

std::optional<TemplateInstance::Address> TemplateInstance::ParseKey(std::string_view key) {
    // Component type names hold neither ':' nor '.', object names may: split from the right.
    Address address;
    std::string_view rest = key;
    // "Shop: Old/Title:Text.text" splits at the last colon into the path "Shop: Old/Title" and the
    // rest "Text.text".
    if (const auto colon = key.rfind(':'); colon != std::string_view::npos) {
        address.path = std::string(key.substr(0, colon));
        rest = key.substr(colon + 1);
        // ":Text.text" is refused: the root is written without a colon, as Key does.
        if (address.path.empty()) return std::nullopt;
    }
    // The first dot ends the type name, so a field may hold more dots: "Door.a.b" gives "Door" and
    // "a.b".
    const auto dot = rest.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size()) return std::nullopt;
    address.component = std::string(rest.substr(0, dot));
    address.field = std::string(rest.substr(dot + 1));
    return address;
}

std::string TemplateInstance::Key(std::string_view path, std::string_view component, std::string_view field) {
    std::string key;
    if (!path.empty()) key.append(path).append(":");
    return key.append(component).append(".").append(field);
}

GameObject* TemplateInstance::FindChild(GameObject& root, std::string_view path) {
    GameObject* at = &root;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        GameObject* next = nullptr;
        for (Transform* child : at->GetTransform().Children()) {
            GameObject& candidate = child->GetGameObject();
            if (!candidate.IsTransient() && candidate.Name() == step) {
                next = &candidate;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        // Without a slash the step took all that was left, so the walk ends at this child.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

Component* TemplateInstance::FindComponent(const GameObject& object, std::string_view type) {
    for (const auto& component : object.Components()) {
        if (!component->IsDestroyed() && component->TypeName() == type) return component.get();
    }
    return nullptr;
}

}  // namespace engine
