/*
 * Passes the shape, as an enum with its table of names, and the flat colour to a field visitor.
 */
#include "engine/render/MeshRenderer.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/EnumField.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void MeshRenderer::VisitFields(FieldVisitor& v) {
    EnumField(v, *this, "primitive", _primitive, PRIMITIVE_TYPE_NAMES, PrimitiveType::BOX);
    v.Field("color", _color);
}

}  // namespace engine
