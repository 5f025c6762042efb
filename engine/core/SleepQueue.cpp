#include "engine/core/SleepQueue.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
constexpr float NO_EDGE = std::numeric_limits<float>::infinity();
// Room for a long level's sleepers before the lists first grow.
constexpr std::size_t INITIAL_ITEMS = 1024;
// A scene's worth of newcomers is sorted in at once; a few go straight to their places.
constexpr std::size_t INSERT_ONE_BY_ONE = 32;
}  // namespace

SleepQueue::SleepQueue(Owner& owner) : _owner(owner), _back(-NO_EDGE), _front(NO_EDGE) {
    _items.reserve(INITIAL_ITEMS);
    _joining.reserve(INITIAL_ITEMS);
}

SleepQueue::~SleepQueue() {
    // Whoever is still queued outlives the queue: it must not report moves to it any more.
    auto release = [](Component* c) {
        if (!c) return;
        if (c->_gameObject) --c->_gameObject->GetTransform()._queuedListeners;
        c->_sleepQueue = nullptr;
        c->_sleepListed = c->_sleepJoining = c->_asleep = false;
    };
    for (const Item& item : _items) release(item.component);
    for (Component* c : _joining) release(c);
}

bool SleepQueue::IsAsleep(const Component& component) { return component._asleep; }
bool SleepQueue::IsQueued(const Component& component) { return component._sleepQueue != nullptr; }

void SleepQueue::Add(Component& component) {
    if (component._sleepQueue) return;
    component._sleepQueue = this;
    component._asleep = false;
    ++component.GetTransform()._queuedListeners;
    component._sleepJoining = true;
    _joining.push_back(&component);
}

bool SleepQueue::Remove(Component& component) {
    if (component._sleepQueue != this) return false;
    const bool wasAsleep = component._asleep;
    Unlist(component);
    if (component._sleepJoining) {
        _joining.erase(std::find(_joining.begin(), _joining.end(), &component));
        component._sleepJoining = false;
    }
    --component.GetTransform()._queuedListeners;
    component._sleepQueue = nullptr;
    component._asleep = false;
    return wasAsleep;
}

void SleepQueue::ObjectMoved(GameObject& object) {
    for (const auto& c : object.Components()) {
        if (c->_sleepQueue) c->_sleepQueue->Moved(*c);
    }
}

void SleepQueue::Forget(Component& component) {
    if (component._sleepQueue) component._sleepQueue->Remove(component);
}

void SleepQueue::Moved(Component& component) {
    if (component._sleepJoining) return;
    // Keeps its place until the next window move looks where it stands (a turn moves nothing).
    component._sleepJoining = true;
    _joining.push_back(&component);
}

std::size_t SleepQueue::FirstAtOrAfter(float z) const {
    return static_cast<std::size_t>(
        std::lower_bound(_items.begin(), _items.end(), z, [](const Item& i, float v) { return i.z < v; }) -
        _items.begin());
}

std::size_t SleepQueue::FirstAfter(float z) const {
    return static_cast<std::size_t>(
        std::upper_bound(_items.begin(), _items.end(), z, [](float v, const Item& i) { return v < i.z; }) -
        _items.begin());
}

void SleepQueue::Unlist(Component& component) {
    if (!component._sleepListed) return;
    component._sleepListed = false;
    for (std::size_t i = FirstAtOrAfter(component._sleepZ); i < _items.size() && _items[i].z == component._sleepZ; ++i) {
        if (_items[i].component == &component) {
            _items[i].component = nullptr;
            ++_gaps;
            return;
        }
    }
}

void SleepQueue::Compact() {
    _items.erase(std::remove_if(_items.begin(), _items.end(), [](const Item& i) { return !i.component; }),
                 _items.end());
    _gaps = 0;
}

void SleepQueue::Settle(Component& component, bool awake) {
    if (component._asleep == !awake) return;
    component._asleep = !awake;
    if (awake) {
        _owner.Wake(component);
    } else {
        _owner.Sleep(component);
    }
}

bool SleepQueue::Shift(Component& component, float z) {
    std::size_t i = FirstAtOrAfter(component._sleepZ);
    while (i < _items.size() && _items[i].z == component._sleepZ && _items[i].component != &component) ++i;
    if (i == _items.size() || _items[i].component != &component) return false;
    // After any others at the same z, as an insertion puts it.
    while (i > 0 && _items[i - 1].z > z) {
        _items[i] = _items[i - 1];
        --i;
    }
    while (i + 1 < _items.size() && _items[i + 1].z <= z) {
        _items[i] = _items[i + 1];
        ++i;
    }
    _items[i] = {z, &component};
    component._sleepZ = z;
    return true;
}

void SleepQueue::Join() {
    if (_joining.empty()) return;
    // Listed ones that moved walk to their new places past the few they overtook, never
    // shifting the rest of a long level's list (a move that kept its z keeps its place); the
    // list stays in order for the searches.
    std::size_t newcomers = 0;
    for (Component*& c : _joining) {
        if (c->_sleepListed) {
            const float z = c->GetTransform().Position().z;
            if (z == c->_sleepZ) {
                c->_sleepJoining = false;
                c = nullptr;
                continue;
            }
            if (!std::isnan(z) && Shift(*c, z)) {
                c->_sleepJoining = false;
                Settle(*c, Inside(z));
                c = nullptr;
                continue;
            }
            Unlist(*c);
        }
        ++newcomers;
    }
    const bool many = newcomers > INSERT_ONE_BY_ONE;
    for (Component* c : _joining) {
        if (!c) continue;
        c->_sleepJoining = false;
        const float z = c->GetTransform().Position().z;
        if (std::isnan(z)) {  // no place on the axis: never beyond anything, so always awake
            Settle(*c, true);
            continue;
        }
        c->_sleepZ = z;
        c->_sleepListed = true;
        if (many) {
            _items.push_back({z, c});
        } else {
            _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(FirstAfter(z)), {z, c});
        }
        // Against the window as it stands, so every listed component matches it before it moves.
        Settle(*c, Inside(z));
    }
    _joining.clear();
    if (many) std::sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) { return a.z < b.z; });
}

void SleepQueue::SetWindow(bool hasView, float centreZ, float reach) {
    if (_gaps * 4 > _items.size()) Compact();
    Join();
    const bool window = hasView && std::isfinite(centreZ) && std::isfinite(reach);
    const float back = window ? centreZ - reach : -NO_EDGE;
    const float front = window ? centreZ + reach : NO_EDGE;
    // Only what lies between an old edge and its new place changes sides.
    const std::size_t oldLo = FirstAtOrAfter(_back), oldHi = FirstAfter(_front);
    _back = back;
    _front = front;
    const std::size_t newLo = FirstAtOrAfter(_back), newHi = FirstAfter(_front);
    auto settleRange = [&](std::size_t a, std::size_t b) {
        for (std::size_t i = std::min(a, b), end = std::max(a, b); i < end; ++i) {
            if (Component* c = _items[i].component) Settle(*c, Inside(_items[i].z));
        }
    };
    settleRange(oldLo, newLo);
    settleRange(oldHi, newHi);
}

}  // namespace engine
