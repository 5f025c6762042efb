#pragma once
// Makes copies of object trees: every object with its name, tag, active flag and local
// transform, every component with the fields it declares. References inside the copied tree
// point into the copy; references outside it are kept. The copy is built whole, then awoken
// (creation callbacks run before Instantiate returns).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;
class Scene;
class Template;
class Transform;

class Instantiator {
public:
    // Copy placed under `parent` (nullptr: a root of the active scene) at a world pose.
    static GameObject* Instantiate(const GameObject& original, Transform* parent, const glm::vec3& position,
                                   const glm::quat& rotation);
    // Copy under `parent`, keeping the original's local pose.
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    static GameObject* Instantiate(const Template& source, Transform* parent, const glm::vec3& position,
                                   const glm::quat& rotation);
    static GameObject* Instantiate(const Template& source, Transform* parent = nullptr);

    // Copies into a given scene (the scene loader and templates use this); not awoken here.
    static GameObject* CloneInto(const GameObject& original, Scene& scene);
    // The same for a template's root; the copy remembers the template it was made from.
    static GameObject* CloneInto(const Template& source, Scene& scene);
};

}  // namespace engine
