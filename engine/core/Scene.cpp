/*
 * Stores each object's index in the object itself, so Remove checks one slot and empties it, and
 * the next Objects() call closes the holes.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Scene::~Scene() {
    // Whatever is left (template storage) goes without walking links into objects gone first.
    for (auto& object : _objects) {
        if (object) object->Free();
    }
}

// Appends to out without clearing it.
void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    for (const auto& object : Objects()) {
        if (!object->GetTransform().Parent() && !object->IsDestroyed()) out.push_back(object.get());
    }
}

void Scene::Add(std::shared_ptr<GameObject> object) {
    object->SetScene(this);
    object->_sceneIndex = _objects.size();
    _objects.push_back(std::move(object));
}

std::shared_ptr<GameObject> Scene::Remove(GameObject* object) {
    if (!object) return nullptr;
    const std::size_t index = object->_sceneIndex;
    // The index isn't reset on removal, so the pointer comparison turns away an object that has
    // already left or sits in another scene.
    if (index >= _objects.size() || _objects[index].get() != object) return nullptr;
    ++_holes;
    return std::move(_objects[index]);
}

void Scene::CloseHoles() const {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        if (!_objects[i]) continue;
        // With [A, empty, C], C moves to slot 1, takes index 1, and the list shrinks to 2.
        if (kept != i) _objects[kept] = std::move(_objects[i]);
        _objects[kept]->_sceneIndex = kept;
        ++kept;
    }
    _objects.resize(kept);
    _holes = 0;
}

void Scene::Discard(GameObject* object) {
    // The local pointer keeps the object alive until Free returns.
    if (auto owned = Remove(object)) owned->Free();
}

}  // namespace engine
