#pragma once
// Finds which trigger volumes overlap, once per frame (step 3), and reports the pairs that
// changed: first every exit, then every entry. Sort-and-sweep along z, the track's axis, kept
// up by events, so a frame pays only for what changed: a volume is looked at again only when
// its transform (or an ancestor's), its centre, size, radius, or whether it takes part
// changed since the last pass; one that moved is re-bounded, moved to its new place in the
// axis list and tested against its neighbours there; a pair of two unmoved volumes keeps the
// overlap it had, and volumes that never change cost nothing. Buffers are reused, so a
// steady frame allocates nothing.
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
    std::size_t ContactCount() const { return _contacts.size(); }
    // Volumes in the axis list: awake, active and enabled, not on their way out.
    std::size_t SweptCount() const { return _entries.size(); }

    // Engine use.
    void OnComponentCreated(Component& component) override;
    void OnComponentChanged(Component& component) override;
    void OnComponentFreed(Component& component) override;
    // A volume's shape changed (a setter, a field write): looked at in the next pass.
    void MarkDirty(Collider& collider);

private:
    // What the sweep reads of a volume, kept in the list itself: the walks and the box tests
    // never reach into the colliders, only the few pairs whose boxes meet do.
    struct Entry {
        float minZ, maxZ;
        float minX, maxX, minY, maxY;
        Collider* collider;
        bool moved;  // re-bounded or joined in this pass
        bool sphere;
        bool Intersects(const Entry& o) const {
            return minX <= o.maxX && maxX >= o.minX && minY <= o.maxY && maxY >= o.minY && minZ <= o.maxZ &&
                   maxZ >= o.minZ;
        }
    };
    // Raw pointers: a volume's pairs leave every list the moment it is freed.
    struct Pair {
        int idA, idB;  // idA < idB
        Collider* a;
        Collider* b;
        bool seen;  // met again in this pass
        bool operator<(const Pair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
    };
    // A change to report: the callbacks may free either volume, so it is reached by handle.
    struct Change {
        Handle<Collider> a, b;
    };
    static bool Live(const Collider* c);
    static Entry EntryOf(Collider& c);
    void Notify(Collider& self, Collider& other, bool enter);
    void RefreshEntries();
    void Place(std::size_t index);
    void Reindex(std::size_t from);
    void Sweep();
    void Test(const Entry& a, const Entry& b);
    void DropEnded();
    void AddEntered();
    void Forget(const Collider& collider, std::vector<Pair>& pairs);

    std::vector<Entry> _entries;  // by minZ; each volume knows its index
    std::vector<Collider*> _dirty;
    std::vector<Collider*> _moved;  // re-bounded or joined in this pass
    float _widest = 0.0f;           // no entry is longer along z (it only grows between rebuilds)
    std::vector<Pair> _contacts;    // in order; as of the last pass, then of this one
    std::vector<Pair> _entered;     // this pass's new pairs
    std::vector<Pair> _merged;      // room for a scene's worth of new pairs going in at once
    std::vector<Change> _exits;
    std::vector<Change> _enters;
};

}  // namespace engine
