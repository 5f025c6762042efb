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
// New contacts likewise: a few go straight to their places, a scene's worth is merged in.
constexpr std::size_t INSERT_ONE_BY_ONE = 64;
constexpr float INFINITY_Z = std::numeric_limits<float>::infinity();
}  // namespace

TriggerSystem::TriggerSystem() {
    _entries.reserve(1024);
    _dirty.reserve(1024);
    _moved.reserve(1024);
    _contacts.reserve(256);
    _entered.reserve(256);
    _merged.reserve(256);
    _exits.reserve(64);
    _enters.reserve(64);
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
    if (!ComponentLifecycle::IsWatched(component)) return;
    auto* watched = dynamic_cast<Collider*>(&component);
    if (!watched) return;
    Collider& collider = *watched;
    if (collider._dirty) {
        _dirty.erase(std::find(_dirty.begin(), _dirty.end(), &collider));
        collider._dirty = false;
    }
    if (collider._inSweep) {
        const std::size_t index = collider._sweepIndex;
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(index));
        Reindex(index);
        collider._inSweep = false;
    }
    // Whatever pair lists a pass may be reading from (a callback freeing volumes) lose it too.
    if (collider._paired) {
        for (auto* pairs : {&_contacts, &_entered}) Forget(collider, *pairs);
        collider._paired = false;
    }
    ComponentLifecycle::Unwatch(collider);
}

void TriggerSystem::Forget(const Collider& collider, std::vector<Pair>& pairs) {
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [&](const Pair& p) { return p.a == &collider || p.b == &collider; }),
                pairs.end());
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

TriggerSystem::Entry TriggerSystem::EntryOf(Collider& c) {
    const Bounds& b = c.CachedBounds();
    return {b.min.z, b.max.z, b.min.x, b.max.x, b.min.y, b.max.y, &c, true, c.AsSphere() != nullptr};
}

// A moved entry walks to the place of its new bounds. The entries it passes hold the bounds
// the list was ordered by (those of moved ones not placed yet too), so the list stays in order.
void TriggerSystem::Place(std::size_t index) {
    Collider* c = _entries[index].collider;
    const Entry e = EntryOf(*c);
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
            _entries.push_back({INFINITY_Z, INFINITY_Z, 0.0f, 0.0f, 0.0f, 0.0f, c, true, false});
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
    for (Collider* c : _moved) _entries[c->_sweepIndex] = EntryOf(*c);
    std::stable_sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) { return a.minZ < b.minZ; });
    _widest = 0.0f;
    for (const Entry& e : _entries) _widest = std::max(_widest, e.maxZ - e.minZ);
    Reindex(0);
}

// The boxes meet (the walks checked); the volumes' own objects and shapes decide. A pair met
// again is marked in the contacts; a new one waits to go in.
void TriggerSystem::Test(const Entry& a, const Entry& b) {
    Collider* first = a.collider;
    Collider* second = b.collider;
    if (&first->GetGameObject() == &second->GetGameObject()) return;
    if ((a.sphere || b.sphere) && !first->CachedOverlaps(*second)) return;
    if (first->GetInstanceID() > second->GetInstanceID()) std::swap(first, second);
    const Pair pair{first->GetInstanceID(), second->GetInstanceID(), first, second, true};
    const auto at = std::lower_bound(_contacts.begin(), _contacts.end(), pair);
    if (at != _contacts.end() && at->idA == pair.idA && at->idB == pair.idB) {
        at->seen = true;
        return;
    }
    first->_paired = second->_paired = true;
    _entered.push_back(pair);
}

void TriggerSystem::Sweep() {
    // Each moved volume against its neighbours along z: those starting within its reach after
    // it, and those before it that reach into it (no entry is longer than the widest). Two moved
    // ones meet once, from the one earlier in the list.
    _entered.clear();
    const std::size_t count = _entries.size();
    for (Collider* moved : _moved) {
        const std::size_t i = moved->_sweepIndex;
        const Entry& a = _entries[i];
        for (std::size_t j = i + 1; j < count && _entries[j].minZ <= a.maxZ; ++j) {
            if (a.Intersects(_entries[j])) Test(a, _entries[j]);
        }
        for (std::size_t j = i; j-- > 0 && _entries[j].minZ >= a.minZ - _widest;) {
            const Entry& b = _entries[j];
            if (!b.moved && b.maxZ >= a.minZ && b.Intersects(a)) Test(b, a);
        }
    }
}

// A contact of two unmoved volumes holds as it was, untested; one with a moved volume holds if
// the sweep met it again. The others end, in order (a volume that stopped taking part ends its
// contacts too: the report skips those). The still contacts of a long level cost a flag each.
void TriggerSystem::DropEnded() {
    _exits.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0, n = _contacts.size(); i < n; ++i) {
        Pair& p = _contacts[i];
        const bool holds = p.seen || (p.a->_inSweep && p.b->_inSweep && !p.a->_movedThisSweep && !p.b->_movedThisSweep);
        p.seen = false;
        if (!holds) {
            _exits.push_back({p.a, p.b});
            continue;
        }
        _contacts[kept++] = p;
    }
    _contacts.resize(kept);
    for (Collider* c : _moved) {
        c->_movedThisSweep = false;
        _entries[c->_sweepIndex].moved = false;
    }
}

// The new pairs, in order, go into the contacts: a few one by one, a scene's worth merged.
void TriggerSystem::AddEntered() {
    _enters.clear();
    if (_entered.empty()) return;
    std::sort(_entered.begin(), _entered.end());
    for (Pair& p : _entered) {
        p.seen = false;
        _enters.push_back({p.a, p.b});
    }
    if (_entered.size() <= INSERT_ONE_BY_ONE) {
        for (const Pair& p : _entered) _contacts.insert(std::upper_bound(_contacts.begin(), _contacts.end(), p), p);
    } else {
        _merged.clear();
        std::merge(_contacts.begin(), _contacts.end(), _entered.begin(), _entered.end(), std::back_inserter(_merged));
        _contacts.swap(_merged);
    }
    _entered.clear();
}

void TriggerSystem::Detect() {
    RefreshEntries();
    Sweep();
    // Both lists of changes are taken before any callback runs, since a callback may free volumes.
    DropEnded();
    AddEntered();

    // Exits: pairs that overlapped and no longer do, while both volumes still take part.
    // A volume that was deactivated, disabled or destroyed drops its contacts silently.
    for (const Change& p : _exits) {
        Collider* a = p.a.Get();
        Collider* b = p.b.Get();
        if (!Live(a) || !Live(b)) continue;
        Notify(*a, *b, false);
        if (Live(a) && Live(b)) Notify(*b, *a, false);
    }
    // Entries: pairs that overlap now and did not before.
    for (const Change& p : _enters) {
        Collider* a = p.a.Get();
        Collider* b = p.b.Get();
        if (!Live(a) || !Live(b)) continue;
        Notify(*a, *b, true);
        if (Live(b) && !b->IsDestroyRequested()) Notify(*b, *a, true);
    }
}

}  // namespace engine
