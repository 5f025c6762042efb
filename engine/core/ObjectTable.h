#pragma once
// The handle table: one slot per live engine object, with a generation that changes when the
// slot is freed, so a handle (slot plus generation) to a freed object resolves to nothing.
// Process-wide and main-thread only.
#include <cstdint>
#include <vector>
#include <version>

namespace engine {

class Object;

class ObjectTable {
public:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };

    // A load, not a call: every handle resolve reads it. A standard library whose vectors cannot
    // be made at compile time (the web build's) gets the table made on first use instead.
#if defined(__cpp_lib_constexpr_vector)
    static ObjectTable& Get() { return s_table; }
#else
    static ObjectTable& Get();
#endif

    // Returns the slot index; the slot's generation is the one to keep in handles.
    std::uint32_t Acquire(Object* object, int instanceId);
    void Release(std::uint32_t slot, int instanceId);

    Object* Resolve(std::uint32_t slot, std::uint32_t generation) const {
        if (slot >= _slots.size()) return nullptr;
        const Slot& s = _slots[slot];
        return s.generation == generation ? s.object : nullptr;
    }
    std::uint32_t Generation(std::uint32_t slot) const { return _slots[slot].generation; }
    // Identities are handed out in sequence and never reused, so the live object of an identity
    // is two direct reads: its slot, then the slot's object.
    Object* FindById(int instanceId) const {
        if (instanceId <= 0 || static_cast<std::size_t>(instanceId) >= _slotById.size()) return nullptr;
        const std::uint32_t slot = _slotById[static_cast<std::size_t>(instanceId)];
        return slot == NO_SLOT ? nullptr : _slots[slot].object;
    }
    int NextInstanceId() { return ++_lastId; }
    std::size_t LiveCount() const { return _liveCount; }

private:
    static constexpr std::uint32_t NO_SLOT = 0xFFFFFFFFu;
#if defined(__cpp_lib_constexpr_vector)
    constexpr ObjectTable() = default;
    // Set up before any code runs, so objects made while statics start find it, and gone only
    // after every other static that might still let an object go.
    static ObjectTable s_table;
#else
    ObjectTable() = default;
#endif

    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _slotById;  // by identity; NO_SLOT once freed
    std::size_t _liveCount = 0;
    int _lastId = 0;
};

}  // namespace engine
