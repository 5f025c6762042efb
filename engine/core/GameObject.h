#pragma once
// A named, tagged node of a scene: a transform and the components attached to it.
// Create objects through GameObject::Create (into the active scene or a given one) or
// Runtime::Instantiate.
//
// Ownership, one way down: a scene owns its game objects, a game object owns its components,
// and nothing points back up strongly. A component reaches its object through a plain pointer
// (GetGameObject, one load on the per-frame path) that its object keeps valid: when the object
// ends before a component somebody else still holds, it clears that component's link first.
// Whether the object is still alive is the handle's answer (Component::GameObjectHandle):
// empty from the end of the frame the object was destroyed in. A holder outside the tree that
// must keep reading a destroyed object (a singleton's winner) holds the object itself.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Asset;
class Scene;

class GameObject : public Object {
public:
    // Builds an object in the given scene (nullptr: the active scene), active, untagged.
    static GameObject* Create(std::string name, Scene* scene = nullptr);
    // Asks for destruction at the end of the frame: the object, its children and components.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // First object with this name in any loaded scene (a search: not for the per-frame path).
    static GameObject* Find(std::string_view name);

    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene* GetScene() const { return _scene; }

    // Transient: built at run time by a component for its own drawing (a beam's body, a
    // rope's segments). Scene files and copies leave it out, since its maker builds it anew.
    bool IsTransient() const { return _transient; }
    void SetTransient(bool transient) { _transient = transient; }

    // The template this object is the root of a copy of (a template instance of a scene file,
    // a spawner's placed object): saving writes it as that template plus what differs, and a
    // copy of the object keeps the link. Empty for objects built by hand.
    const std::shared_ptr<Asset>& SourceTemplate() const { return _sourceTemplate; }
    void SetSourceTemplate(std::shared_ptr<Asset> source) { _sourceTemplate = std::move(source); }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        if constexpr (requires { T::TYPE_NAME; } && std::is_default_constructible_v<T>) ComponentRegistry::Ensure<T>();
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    // Attaches a component made elsewhere (a loader); runs its creation callbacks.
    Component* AttachComponent(std::shared_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) return typed;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) out.push_back(typed);
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* own = GetComponent<T>()) return own;
        for (Transform* child : _transform.Children()) {
            if (auto* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents(out);
        for (Transform* child : _transform.Children()) {
            child->GetGameObject().GetComponentsInChildren(out, includeInactive);
        }
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent()) {
            if (auto* found = t->GetGameObject().GetComponent<T>()) return found;
        }
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return _components; }
    // Every callback (Component::CALLS_*) some component of this object ever overrode: a clear
    // bit spares a per-frame walk of the components looking for one.
    std::uint8_t ComponentCallbacks() const { return _componentCallbacks; }

private:
    // Lets the object be built in one allocation by Create and nowhere else.
    struct Key {
        explicit Key() = default;
    };

public:
    GameObject(Key, std::string name);

private:
    friend class Component;
    friend class Runtime;
    friend class Scene;
    friend class Transform;

    void RefreshActive(bool parentActive);
    void OnParentChanged();
    void SetScene(Scene* scene) { _scene = scene; }
    // Cuts the hierarchy links of an object leaving its scene for good. Its components stay
    // until the object itself goes, so a destroyed object kept by a holder still lists them.
    void Free();
    // Takes a freed component out of the list; it keeps its link while somebody holds it.
    void ReleaseComponent(Component& component);
    void ForgetComponent(Component& component);

    std::string _name;
    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _transient = false;
    std::uint8_t _componentCallbacks = 0;
    Transform _transform;
    Scene* _scene = nullptr;
    std::size_t _sceneIndex = 0;  // its place in its scene's list (Scene keeps it)
    std::vector<std::shared_ptr<Component>> _components;
    std::vector<Component*> _released;  // taken out of the list, still linked here, held elsewhere
    std::shared_ptr<Asset> _sourceTemplate;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace engine
