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

void Spinner::Start() {
    // Its first turn, this frame, is one frame's worth.
    _turnedAt = engine::Time::GameTime() - engine::Time::DeltaTime();
}

void Spinner::Update() {
    engine::Transform& transform = GetTransform();
    if (engine::Camera::IsBeyondFar(transform.Position())) return;
    const double now = engine::Time::GameTime();
    const float angle = glm::radians(_degreesPerSecond * static_cast<float>(now - _turnedAt));
    _turnedAt = now;
    if (angle != _turnAngle) {
        _turnAngle = angle;
        _turn = glm::angleAxis(angle, glm::vec3(0, 1, 0));
    }
    // Renormalised each step, so hours of small turns never skew the coin.
    transform.TurnLocalBy(_turn);
}

}  // namespace jetline
