#include "engine/core/ObjectTable.h"

namespace engine {

ObjectTable& ObjectTable::Get() {
    static ObjectTable table;
    return table;
}

std::uint32_t ObjectTable::Acquire(Object* object, int instanceId) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    _slots[index].object = object;
    _byId[instanceId] = object;
    return index;
}

void ObjectTable::Release(std::uint32_t slot, int instanceId) {
    Slot& s = _slots[slot];
    if (!s.object) return;
    s.object = nullptr;
    ++s.generation;
    _free.push_back(slot);
    _byId.erase(instanceId);
}

Object* ObjectTable::FindById(int instanceId) const {
    auto it = _byId.find(instanceId);
    return it == _byId.end() ? nullptr : it->second;
}

}  // namespace engine
