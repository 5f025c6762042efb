#include "game/gameplay/Spinner.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace jetline {

void Spinner::VisitFields(engine::FieldVisitor& v) {
    v.Field("_degreesPerSecond", _degreesPerSecond);
}

void Spinner::Update() {
    engine::Transform& transform = GetTransform();
    const float angle = glm::radians(_degreesPerSecond * engine::Time::DeltaTime());
    // Renormalised each step, so hours of small turns never skew the coin.
    transform.SetLocalRotation(glm::normalize(transform.LocalRotation() * glm::angleAxis(angle, glm::vec3(0, 1, 0))));
}

}  // namespace jetline
