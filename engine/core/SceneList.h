#pragma once
// The scenes as the core sees them: where a new object goes, where a search by name looks, and
// the two things the frame loop asks of them (queued loads at the end of a frame, teardown at
// shutdown). The scene manager (engine/scene) is the implementation the Runtime is given; the
// core never needs to know how scenes are listed or loaded.
#include <string_view>

namespace engine {

class GameObject;
class Scene;

class SceneList {
public:
    virtual ~SceneList() = default;

    // The active scene, made (and made active) when there is none.
    virtual Scene& ActiveOrDefault() = 0;
    // The first active, live object of this name: loaded scenes in load order, then the kept one.
    virtual GameObject* FindActive(std::string_view name) const = 0;
    // Step 11: carries out the queued loads.
    virtual void ProcessLoads() = 0;
    // Tears down every scene, the kept one included (shutdown).
    virtual void UnloadAll() = 0;
};

}  // namespace engine
