#include "engine/physics/TriggerSystem.h"

#include <algorithm>

#include "engine/core/ComponentLifecycle.h"
#include "engine/core/GameObject.h"

namespace engine {

TriggerSystem::TriggerSystem() {
    _colliders.reserve(256);
    _entries.reserve(256);
    _current.reserve(256);
    _previous.reserve(256);
    _changed.reserve(64);
}

void TriggerSystem::OnComponentCreated(Component& component) {
    if (auto* collider = dynamic_cast<Collider*>(&component)) _colliders.push_back(collider);
}

void TriggerSystem::OnComponentFreed(Component& component) {
    if (auto* collider = dynamic_cast<Collider*>(&component)) {
        _colliders.erase(std::remove(_colliders.begin(), _colliders.end(), collider), _colliders.end());
        if (collider->_inSweep) {
            _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                          [&](const Entry& e) { return e.collider == collider; }),
                           _entries.end());
            collider->_inSweep = false;
        }
    }
}

bool TriggerSystem::Live(const Collider* c) {
    return c && !c->IsDestroyRequested() && ComponentLifecycle::IsAwoken(*c) && c->IsActiveAndEnabled();
}

void TriggerSystem::Notify(Collider& self, Collider& other, bool enter) {
    GameObject& owner = self.GetGameObject();
    // Index walk over the components present now: a callback may add more.
    const auto& components = owner.Components();
    for (std::size_t i = 0, n = components.size(); i < n && i < components.size(); ++i) {
        Component& c = *components[i];
        if (c.IsDestroyRequested() || !c.IsActiveAndEnabled()) continue;
        if (enter) {
            ComponentLifecycle::TriggerEnter(c, other);
        } else {
            ComponentLifecycle::TriggerExit(c, other);
        }
    }
}

void TriggerSystem::RefreshEntries() {
    // Volumes that start taking part join the list as moved ones, since they have no pairs yet;
    // those that stop leave it, and their pairs go with them.
    for (Collider* c : _colliders) {
        const bool live = Live(c);
        if (live == c->_inSweep) continue;
        c->_inSweep = live;
        if (live) {
            c->RefreshWorldShape();
            _entries.push_back({c, c->CachedBounds().min.z, c->CachedBounds().max.z});
            c->_movedThisSweep = true;
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        Entry e = _entries[i];
        Collider* c = e.collider;
        if (!c->_inSweep) continue;
        if (c->RefreshWorldShape()) {
            c->_movedThisSweep = true;
            e.minZ = c->CachedBounds().min.z;
            e.maxZ = c->CachedBounds().max.z;
        }
        _entries[kept++] = e;
    }
    _entries.resize(kept);
    // Nearly sorted from the last frame: an insertion sort moves only what moved.
    for (std::size_t i = 1; i < _entries.size(); ++i) {
        const Entry e = _entries[i];
        std::size_t j = i;
        while (j > 0 && _entries[j - 1].minZ > e.minZ) {
            _entries[j] = _entries[j - 1];
            --j;
        }
        _entries[j] = e;
    }
}

void TriggerSystem::Sweep() {
    _current.clear();
    // Pairs of two unmoved volumes overlap as they did.
    for (const Pair& p : _previous) {
        const Collider* a = p.a.Get();
        const Collider* b = p.b.Get();
        if (a && b && a->_inSweep && b->_inSweep && !a->_movedThisSweep && !b->_movedThisSweep) _current.push_back(p);
    }
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const Entry& a = _entries[i];
        const bool aMoved = a.collider->_movedThisSweep;
        for (std::size_t j = i + 1; j < _entries.size() && _entries[j].minZ <= a.maxZ; ++j) {
            const Entry& b = _entries[j];
            if (!aMoved && !b.collider->_movedThisSweep) continue;
            if (&a.collider->GetGameObject() == &b.collider->GetGameObject()) continue;
            if (!a.collider->CachedBounds().Intersects(b.collider->CachedBounds()) ||
                !a.collider->CachedOverlaps(*b.collider)) {
                continue;
            }
            Collider* first = a.collider;
            Collider* second = b.collider;
            if (first->GetInstanceID() > second->GetInstanceID()) std::swap(first, second);
            _current.push_back({first->GetInstanceID(), second->GetInstanceID(), first, second});
        }
    }
    std::sort(_current.begin(), _current.end());
    for (const Entry& e : _entries) e.collider->_movedThisSweep = false;
}

void TriggerSystem::Detect() {
    RefreshEntries();
    Sweep();

    // Exits: pairs that overlapped and no longer do, while both volumes still take part.
    // A volume that was deactivated, disabled or destroyed drops its contacts silently.
    _changed.clear();
    std::set_difference(_previous.begin(), _previous.end(), _current.begin(), _current.end(),
                        std::back_inserter(_changed));
    for (const Pair& p : _changed) {
        Collider* a = p.a.Get();
        Collider* b = p.b.Get();
        if (!Live(a) || !Live(b)) continue;
        Notify(*a, *b, false);
        if (Live(a) && Live(b)) Notify(*b, *a, false);
    }
    // Entries: pairs that overlap now and did not before.
    _changed.clear();
    std::set_difference(_current.begin(), _current.end(), _previous.begin(), _previous.end(),
                        std::back_inserter(_changed));
    for (const Pair& p : _changed) {
        Collider* a = p.a.Get();
        Collider* b = p.b.Get();
        if (!Live(a) || !Live(b)) continue;
        Notify(*a, *b, true);
        if (Live(b) && !b->IsDestroyRequested()) Notify(*b, *a, true);
    }
    _previous.swap(_current);
}

}  // namespace engine
