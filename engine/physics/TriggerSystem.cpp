#include "engine/physics/TriggerSystem.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "engine/core/ComponentLifecycle.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
// A scene's worth of volumes joining at once is sorted in; a few find their places one by one.
constexpr std::size_t PLACE_ONE_BY_ONE = 64;
constexpr float INFINITY_Z = std::numeric_limits<float>::infinity();
}  // namespace

TriggerSystem::TriggerSystem() {
    _entries.reserve(1024);
    _dirty.reserve(1024);
    _moved.reserve(1024);
    _current.reserve(256);
    _previous.reserve(256);
    _kept.reserve(256);
    _tested.reserve(256);
    _changed.reserve(64);
}

void TriggerSystem::OnComponentCreated(Component& component) {
    auto* collider = dynamic_cast<Collider*>(&component);
    if (!collider) return;
    ComponentLifecycle::Watch(*collider);
    MarkDirty(*collider);
}

void TriggerSystem::OnComponentChanged(Component& component) {
    // Only volumes are watched.
    MarkDirty(static_cast<Collider&>(component));
}

void TriggerSystem::MarkDirty(Collider& collider) {
    if (collider._dirty || !ComponentLifecycle::IsWatched(collider)) return;
    collider._dirty = true;
    _dirty.push_back(&collider);
}

void TriggerSystem::OnComponentFreed(Component& component) {
    auto* collider = dynamic_cast<Collider*>(&component);
    if (!collider) return;
    if (collider->_dirty) {
        _dirty.erase(std::find(_dirty.begin(), _dirty.end(), collider));
        collider->_dirty = false;
    }
    if (collider->_inSweep) {
        const std::size_t index = collider->_sweepIndex;
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(index));
        Reindex(index);
        collider->_inSweep = false;
    }
    ComponentLifecycle::Unwatch(*collider);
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

void TriggerSystem::Reindex(std::size_t from) {
    for (std::size_t i = from; i < _entries.size(); ++i) _entries[i].collider->_sweepIndex = i;
}

// A moved entry walks to the place of its new bounds. The entries it passes hold the bounds
// the list was ordered by (those of moved ones not placed yet too), so the list stays in order.
void TriggerSystem::Place(std::size_t index) {
    Collider* c = _entries[index].collider;
    const Entry e{c, c->CachedBounds().min.z, c->CachedBounds().max.z};
    std::size_t i = index;
    while (i > 0 && _entries[i - 1].minZ > e.minZ) {
        _entries[i] = _entries[i - 1];
        _entries[i].collider->_sweepIndex = i;
        --i;
    }
    while (i + 1 < _entries.size() && _entries[i + 1].minZ < e.minZ) {
        _entries[i] = _entries[i + 1];
        _entries[i].collider->_sweepIndex = i;
        ++i;
    }
    _entries[i] = e;
    c->_sweepIndex = i;
}

void TriggerSystem::RefreshEntries() {
    // Only what changed since the last pass: volumes that start taking part join as moved ones,
    // since they have no pairs yet; those that stop leave, and their pairs go with them.
    _moved.clear();
    std::size_t left = 0;
    std::size_t joined = 0;
    for (Collider* c : _dirty) {
        c->_dirty = false;
        const bool live = Live(c);
        if (live != c->_inSweep) {
            c->_inSweep = live;
            if (!live) {
                _entries[c->_sweepIndex].collider = nullptr;
                ++left;
                continue;
            }
            c->RefreshWorldShape();
            // At the end, after everything: in order until it is placed.
            c->_sweepIndex = _entries.size();
            _entries.push_back({c, INFINITY_Z, INFINITY_Z});
            ++joined;
        } else if (!live || !c->RefreshWorldShape()) {
            continue;
        }
        _widest = std::max(_widest, c->CachedBounds().max.z - c->CachedBounds().min.z);
        c->_movedThisSweep = true;
        _moved.push_back(c);
    }
    _dirty.clear();
    if (left > 0) {
        _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.collider; }),
                       _entries.end());
        Reindex(0);
    }
    if (joined <= PLACE_ONE_BY_ONE) {
        for (Collider* c : _moved) Place(c->_sweepIndex);
        return;
    }
    for (Collider* c : _moved) {
        Entry& e = _entries[c->_sweepIndex];
        e.minZ = c->CachedBounds().min.z;
        e.maxZ = c->CachedBounds().max.z;
    }
    std::stable_sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) { return a.minZ < b.minZ; });
    _widest = 0.0f;
    for (const Entry& e : _entries) _widest = std::max(_widest, e.maxZ - e.minZ);
    Reindex(0);
}

void TriggerSystem::Test(const Entry& a, const Entry& b) {
    if (&a.collider->GetGameObject() == &b.collider->GetGameObject()) return;
    if (!a.collider->CachedBounds().Intersects(b.collider->CachedBounds()) || !a.collider->CachedOverlaps(*b.collider)) {
        return;
    }
    Collider* first = a.collider;
    Collider* second = b.collider;
    if (first->GetInstanceID() > second->GetInstanceID()) std::swap(first, second);
    _tested.push_back({first->GetInstanceID(), second->GetInstanceID(), first, second});
}

void TriggerSystem::Sweep() {
    // Pairs of two unmoved volumes overlap as they did; kept in the order they were in. A long
    // level holds many such still contacts: only the few tested pairs are sorted, then merged in.
    _kept.clear();
    _tested.clear();
    for (const Pair& p : _previous) {
        const Collider* a = p.a.Get();
        const Collider* b = p.b.Get();
        if (a && b && a->_inSweep && b->_inSweep && !a->_movedThisSweep && !b->_movedThisSweep) _kept.push_back(p);
    }
    // Each moved volume against its neighbours along z: those starting within its reach after
    // it, and those before it that reach into it (no entry is longer than the widest). Two moved
    // ones meet once, from the one earlier in the list.
    for (Collider* moved : _moved) {
        const std::size_t i = moved->_sweepIndex;
        const Entry& a = _entries[i];
        for (std::size_t j = i + 1; j < _entries.size() && _entries[j].minZ <= a.maxZ; ++j) Test(a, _entries[j]);
        for (std::size_t j = i; j-- > 0 && _entries[j].minZ >= a.minZ - _widest;) {
            const Entry& b = _entries[j];
            if (!b.collider->_movedThisSweep && b.maxZ >= a.minZ) Test(b, a);
        }
    }
    std::sort(_tested.begin(), _tested.end());
    _current.clear();
    std::merge(_kept.begin(), _kept.end(), _tested.begin(), _tested.end(), std::back_inserter(_current));
    for (Collider* c : _moved) c->_movedThisSweep = false;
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
