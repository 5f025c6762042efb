#include "game/gameplay/Spinner.h"

#include <cstring>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace jetline {
namespace {

// Coins laid out together start together and turn in step frame after frame, one after the
// other in the update walk: one that stands as the last one stood and turns by as much ends
// as it ended, so the product and its square root are made once for the lot.
struct LastTurn {
    glm::quat from;
    glm::quat turn;
    glm::quat to;
    bool made = false;
};
LastTurn g_lastTurn;

bool SameBits(const glm::quat& a, const glm::quat& b) { return std::memcmp(&a, &b, sizeof(glm::quat)) == 0; }

}  // namespace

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
    const glm::quat& from = transform.LocalRotation();
    if (!g_lastTurn.made || !SameBits(from, g_lastTurn.from) || !SameBits(_turn, g_lastTurn.turn)) {
        g_lastTurn = {from, _turn, glm::normalize(from * _turn), true};
    }
    transform.SetLocalRotation(g_lastTurn.to);
}

}  // namespace jetline
