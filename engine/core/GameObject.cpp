#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/ComponentLifecycle.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneList.h"

namespace engine {

GameObject::GameObject(Key, std::string name) : _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() {
    // Components die here while the object is still whole; those held elsewhere outlive it
    // and lose the link instead of keeping a dangling one.
    for (auto& c : _components) {
        if (c.use_count() > 1) {
            c->_gameObject = nullptr;
            c->_transform = nullptr;
        }
        c.reset();
    }
    for (Component* c : _released) {
        c->_gameObject = nullptr;
        c->_transform = nullptr;
    }
}

GameObject* GameObject::Create(std::string name, Scene* scene) {
    auto object = std::make_shared<GameObject>(Key{}, std::move(name));
    GameObject* raw = object.get();
    if (!scene) scene = &Runtime::Get().ObjectScenes().ActiveOrDefault();
    scene->Add(std::move(object));
    return raw;
}

void GameObject::Destroy(GameObject* object) {
    if (object && Runtime::Current()) Runtime::Current()->RequestDestroy(*object);
}

void GameObject::Destroy(Component* component) {
    if (component && Runtime::Current()) Runtime::Current()->RequestDestroy(*component);
}

GameObject* GameObject::Find(std::string_view name) {
    auto* runtime = Runtime::Current();
    return runtime ? runtime->ObjectScenes().FindActive(name) : nullptr;
}

Component* GameObject::AttachComponent(std::shared_ptr<Component> component) {
    Component* raw = component.get();
    auto* runtime = Runtime::Current();
    ComponentLifecycle::Attach(*raw, *this, 0);
    _components.push_back(std::move(component));
    // A component added to an object on its way out goes with it and never wakes.
    if (IsDestroyRequested()) ObjectLifetime::MarkDestroyRequested(*raw);
    // Objects stored in a template never run: only live scene objects join the frame.
    if (runtime && !(_scene && _scene->IsPrototype())) runtime->OnComponentCreated(*raw);
    _componentCallbacks |= ComponentLifecycle::Callbacks(*raw);
    return raw;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    const Transform* parent = _transform.Parent();
    RefreshActive(parent ? parent->GetGameObject().ActiveInHierarchy() : true);
}

void GameObject::OnParentChanged() {
    const Transform* parent = _transform.Parent();
    RefreshActive(parent ? parent->GetGameObject().ActiveInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && _activeSelf;
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    for (auto& c : _components) c->RefreshActiveAndEnabled();
    // Template storage, objects being built (awoken together at the end) and dying objects
    // only track the flag.
    const bool live = !(_scene && _scene->IsPrototype()) && Runtime::Current() && !Runtime::Current()->IsBuilding() &&
                      !IsDestroyRequested();
    // Index walks: a callback may add components to this object.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (!live) continue;
        if (now) {
            if (!ComponentLifecycle::IsAwoken(c)) {
                ComponentLifecycle::Awake(c);
            } else {
                ComponentLifecycle::Enable(c);
            }
        } else {
            ComponentLifecycle::Disable(c);
        }
    }
    for (std::size_t i = 0; i < _transform.ChildCount(); ++i) {
        _transform.GetChild(i)->GetGameObject().RefreshActive(now);
    }
}

void GameObject::Free() { _transform.DetachAll(); }

void GameObject::ReleaseComponent(Component& component) {
    auto it = std::find_if(_components.begin(), _components.end(),
                           [&](const auto& held) { return held.get() == &component; });
    if (it == _components.end()) return;
    _released.push_back(&component);
    _components.erase(it);  // may end the component, which takes itself off _released
}

void GameObject::ForgetComponent(Component& component) { std::erase(_released, &component); }

}  // namespace engine
