#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Scene::~Scene() {
    // Whatever is left (template storage) goes without walking links into objects gone first.
    for (auto& object : _objects) object->Free();
}

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    for (const auto& object : _objects) {
        if (!object->GetTransform().Parent() && !object->IsDestroyed()) out.push_back(object.get());
    }
}

void Scene::Add(std::shared_ptr<GameObject> object) {
    object->SetScene(this);
    _objects.push_back(std::move(object));
}

std::shared_ptr<GameObject> Scene::Remove(GameObject* object) {
    auto it = std::find_if(_objects.begin(), _objects.end(), [&](const auto& o) { return o.get() == object; });
    if (it == _objects.end()) return nullptr;
    auto kept = std::move(*it);
    _objects.erase(it);
    return kept;
}

void Scene::Discard(GameObject* object) {
    if (auto owned = Remove(object)) owned->Free();
}

}  // namespace engine
