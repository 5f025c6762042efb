#include "game/gameplay/Spinner.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace jetline {

void Spinner::VisitFields(engine::FieldVisitor& v) {
    v.Field("_degreesPerSecond", _degreesPerSecond);
}

void Spinner::Update() {
    engine::Transform& transform = GetTransform();
    // A coin nobody can see keeps its clock and turns by all of it once back in range.
    _unseenSeconds += engine::Time::DeltaTime();
    if (engine::Camera::IsBeyondFar(transform.Position())) return;
    const float angle = glm::radians(_degreesPerSecond * _unseenSeconds);
    _unseenSeconds = 0.0f;
    // Renormalised each step, so hours of small turns never skew the coin.
    transform.SetLocalRotation(glm::normalize(transform.LocalRotation() * glm::angleAxis(angle, glm::vec3(0, 1, 0))));
}

}  // namespace jetline
