/*
 * Passes a button's two tints to the visitor, after its image's fields.
 */
#include "engine/ui/Button.h"

#include "engine/core/FieldVisitor.h"

namespace engine {

void Button::VisitFields(FieldVisitor& v) {
    Image::VisitFields(v);
    v.Field("normalTint", _normalTint);
    v.Field("pressedTint", _pressedTint);
}

}  // namespace engine
