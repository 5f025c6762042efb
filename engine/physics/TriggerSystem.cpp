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

void TriggerSystem::Detect() {
    _entries.clear();
    for (Collider* c : _colliders) {
        if (Live(c)) _entries.push_back({c, c->WorldBounds()});
    }
    std::sort(_entries.begin(), _entries.end(),
              [](const Entry& a, const Entry& b) { return a.bounds.min.z < b.bounds.min.z; });
    _current.clear();
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const Entry& a = _entries[i];
        for (std::size_t j = i + 1; j < _entries.size() && _entries[j].bounds.min.z <= a.bounds.max.z; ++j) {
            const Entry& b = _entries[j];
            if (&a.collider->GetGameObject() == &b.collider->GetGameObject()) continue;
            if (!a.bounds.Intersects(b.bounds) || !a.collider->Overlaps(*b.collider)) continue;
            Collider* first = a.collider;
            Collider* second = b.collider;
            if (first->GetInstanceID() > second->GetInstanceID()) std::swap(first, second);
            _current.push_back({first->GetInstanceID(), second->GetInstanceID(), first, second});
        }
    }
    std::sort(_current.begin(), _current.end());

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
