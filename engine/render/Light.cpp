/*
 * Gives the light's direction as its transform's normalised forward, and passes its colour,
 * intensity and ambient term to field visitors.
 */
#include "engine/render/Light.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"

namespace engine {

glm::vec3 Light::Direction() const { return glm::normalize(GetTransform().Forward()); }

void Light::VisitFields(FieldVisitor& v) {
    v.Field("color", _color);
    v.Field("intensity", _intensity);
    v.Field("ambientColor", _ambient);
}

}  // namespace engine
