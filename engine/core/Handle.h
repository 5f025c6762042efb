#pragma once
// A weak reference to an engine object: slot plus generation. It resolves to the object while
// the object lives (including the destruction callbacks at the end of its last frame) and to
// nullptr once the engine has freed it; it never dangles.
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/ObjectTable.h"

namespace engine {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const T* object) {
        if (object) {
            _slot = object->HandleSlot();
            _generation = object->HandleGeneration();
        }
    }
    template <class U>
        requires std::is_base_of_v<T, U>
    Handle(const Handle<U>& other) : _slot(other.Slot()), _generation(other.Generation()) {}

    T* Get() const {
        if (_generation == 0) return nullptr;
        return static_cast<T*>(ObjectTable::Get().Resolve(_slot, _generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() { _slot = 0, _generation = 0; }

    std::uint32_t Slot() const { return _slot; }
    std::uint32_t Generation() const { return _generation; }
    bool operator==(const Handle& other) const = default;

private:
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;  // 0: empty handle
};

}  // namespace engine
