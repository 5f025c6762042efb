#pragma once
// Finds which trigger volumes overlap, once per frame (step 3), and reports the pairs that
// changed: first every exit, then every entry. Sort-and-sweep along z, the track's axis,
// keeps long levels cheap: volumes that did not move keep their bounds and their place on the
// axis list, only pairs with a moved volume are tested again, and a pair of two unmoved
// volumes keeps the overlap it had. Buffers are reused, so a steady frame allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/core/ComponentWatcher.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"

namespace engine {

class Component;

class TriggerSystem final : public ComponentWatcher {
public:
    TriggerSystem();
    void Detect();
    std::size_t ContactCount() const { return _previous.size(); }

    // Engine use.
    void OnComponentCreated(Component& component) override;
    void OnComponentFreed(Component& component) override;

private:
    struct Entry {
        Collider* collider;
        float minZ, maxZ;
    };
    struct Pair {
        int idA, idB;  // idA < idB
        Handle<Collider> a, b;
        bool operator<(const Pair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
        bool operator==(const Pair& o) const { return idA == o.idA && idB == o.idB; }
    };
    static bool Live(const Collider* c);
    void Notify(Collider& self, Collider& other, bool enter);
    void RefreshEntries();
    void Sweep();

    std::vector<Collider*> _colliders;
    std::vector<Entry> _entries;
    std::vector<Pair> _current;
    std::vector<Pair> _previous;
    std::vector<Pair> _changed;
};

}  // namespace engine
