#include "engine/core/EngineTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"

namespace engine {

void EngineTypes::Register() {
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<SphereCollider>();
}

}  // namespace engine
