#pragma once
// Component types by the name scene files know them by. Every type added in code registers
// itself on first use (GameObject::AddComponent); a layer registers the types its files may
// name up front.
#include "engine/core/TypeRegistry.h"

namespace engine {

class Component;
using ComponentRegistry = TypeRegistry<Component>;

}  // namespace engine
