/*
 * Ties an object's life to its handle table slot, released once: by MarkDestroyed, or else by the
 * destructor.
 */
#include "engine/core/Object.h"

#include "engine/core/ObjectTable.h"

namespace engine {

Object::Object() {
    auto& table = ObjectTable::Get();
    _instanceId = table.NextInstanceId();
    _slot = table.Acquire(this, _instanceId);
    _generation = table.Generation(_slot);
}

Object::~Object() {
    // After MarkDestroyed the slot may already serve another object, whose handles a second
    // release would empty.
    if (!_destroyed) ObjectTable::Get().Release(_slot, _instanceId);
}

Object* Object::FindByInstanceID(int id) { return ObjectTable::Get().FindById(id); }

void ObjectLifetime::MarkDestroyed(Object& object) {
    if (object._destroyed) return;
    object._destroyRequested = true;
    object._destroyed = true;
    ObjectTable::Get().Release(object._slot, object._instanceId);
}

}  // namespace engine
