/*
 * Enters the engine's own component types in ComponentRegistry. Call it before creating components
 * by name, or a type not yet registered by other means is not found.
 */
#include "engine/core/EngineTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"

namespace engine {

void EngineTypes::Register() {
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<SphereCollider>();
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<Light>();
    ComponentRegistry::Register<MeshRenderer>();
    ComponentRegistry::Register<Canvas>();
}

}  // namespace engine
