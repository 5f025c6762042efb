#include "engine/render/MeshRenderer.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void MeshRenderer::VisitFields(FieldVisitor& v) {
    // Written by name so scene files stay readable and survive reordering of the enum.
    std::string name = PrimitiveTypeName(_primitive);
    v.Field("primitive", name);
    if (auto parsed = PrimitiveTypeFromName(name)) {
        _primitive = *parsed;
    } else {
        Log::Error(fmt::format("MeshRenderer on '{}': unknown primitive '{}'; use BOX, SPHERE, CAPSULE, "
                               "CYLINDER or PLANE. Drawing a BOX.",
                               GetGameObject().Name(), name));
        _primitive = PrimitiveType::BOX;
    }
    v.Field("color", _color);
}

}  // namespace engine
