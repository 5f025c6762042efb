#pragma once
// A loaded scene: a name, its build index and the game objects it owns.
// The SceneManager owns scenes; unloading a scene destroys every object in it.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex, bool prototype = false)
        : _name(std::move(name)), _buildIndex(buildIndex), _prototype(prototype) {}
    ~Scene();

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    bool IsLoaded() const { return _loaded; }
    // A prototype scene stores template objects: they never awake, start or update.
    bool IsPrototype() const { return _prototype; }

    // Objects without a parent, in creation order.
    void GetRootGameObjects(std::vector<GameObject*>& out) const;
    // Every object, in the order they came in.
    const std::vector<std::shared_ptr<GameObject>>& Objects() const {
        if (_holes > 0) CloseHoles();
        return _objects;
    }

    // Takes an object out for good (a refused file's, a tool's) and cuts its hierarchy links.
    void Discard(GameObject* object);

private:
    // Objects come in through GameObject::Create and move between scenes only by the manager.
    friend class GameObject;
    friend class SceneManager;

    void Add(std::shared_ptr<GameObject> object);
    // A direct read of the object's own place: a scene's teardown removes every object.
    std::shared_ptr<GameObject> Remove(GameObject* object);
    void SetLoaded(bool loaded) { _loaded = loaded; }
    // Closes up the places left empty by removals, keeping the order, and renumbers.
    void CloseHoles() const;

    std::string _name;
    int _buildIndex;
    bool _prototype;
    bool _loaded = false;
    // A removed object leaves an empty place until the next read of the list, so removing is
    // constant time and a teardown of n objects costs n, not n squared.
    mutable std::vector<std::shared_ptr<GameObject>> _objects;
    mutable std::size_t _holes = 0;
};

}  // namespace engine
