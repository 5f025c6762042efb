/*
 * Enters both packages' components in the engine's registry, one call per type.
 */
#include "packages/PackageTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "packages/beam/Beam.h"
#include "packages/rope/Rope.h"

namespace packages {

void PackageTypes::Register() {
    engine::ComponentRegistry::Register<beam::Beam>();
    engine::ComponentRegistry::Register<rope::Rope>();
}

}  // namespace packages
