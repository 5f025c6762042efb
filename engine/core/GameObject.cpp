#include "engine/core/GameObject.h"

#include "engine/core/ComponentLifecycle.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneList.h"

namespace engine {

GameObject::GameObject(std::string name) : _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Scene* scene) {
    auto object = std::make_shared<GameObject>(std::move(name));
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
    ComponentLifecycle::Attach(*raw, std::static_pointer_cast<GameObject>(shared_from_this()), 0);
    _components.push_back(std::move(component));
    // A component added to an object on its way out goes with it and never wakes.
    if (IsDestroyRequested()) ObjectLifetime::MarkDestroyRequested(*raw);
    // Objects stored in a template never run: only live scene objects join the frame.
    if (runtime && !(_scene && _scene->IsPrototype())) runtime->OnComponentCreated(*raw);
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

void GameObject::Free() {
    _components.clear();
    _transform.DetachAll();
}

}  // namespace engine
