#include "engine/core/ObjectTable.h"

namespace engine {

#if defined(__cpp_lib_constexpr_vector)
constinit ObjectTable ObjectTable::s_table;
#else
ObjectTable& ObjectTable::Get() {
    static ObjectTable table;
    return table;
}
#endif

std::uint32_t ObjectTable::Acquire(Object* object, int instanceId) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
        // Room to give every slot back: releasing one, as a destruction in play does, never grows the list.
        if (_free.capacity() < _slots.capacity()) _free.reserve(_slots.capacity());
    }
    _slots[index].object = object;
    if (instanceId > 0) {
        // Room for a few levels' worth of identities before the table first grows.
        if (_slotById.capacity() == 0) _slotById.reserve(1 << 16);
        const auto id = static_cast<std::size_t>(instanceId);
        if (id >= _slotById.size()) _slotById.resize(id + 1, NO_SLOT);
        _slotById[id] = index;
    }
    ++_liveCount;
    return index;
}

void ObjectTable::Release(std::uint32_t slot, int instanceId) {
    Slot& s = _slots[slot];
    if (!s.object) return;
    s.object = nullptr;
    ++s.generation;
    _free.push_back(slot);
    const auto id = static_cast<std::size_t>(instanceId);
    if (instanceId > 0 && id < _slotById.size()) _slotById[id] = NO_SLOT;
    --_liveCount;
}

}  // namespace engine
