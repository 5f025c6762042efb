/*
 * Visits the two fields every drawing element shares; Image and Text call it before visiting their
 * own.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/FieldVisitor.h"

namespace engine {

void Graphic::VisitFields(FieldVisitor& v) {
    v.Field("color", _color);
    v.Field("raycastTarget", _raycastTarget);
}

}  // namespace engine
