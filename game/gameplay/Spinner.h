#pragma once
// Turns its object steadily about its own up axis: a pickup that catches the eye.
// A component like any other, owned by its object.
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace jetline {

class Spinner final : public engine::Component {
    JETLINE_COMPONENT("Spinner")
public:
    // Fields: "_degreesPerSecond".
    void VisitFields(engine::FieldVisitor& v) override;
    // Nobody sees it turn far away; it turns by its clock once back in view.
    bool SleepsOutOfView() const override { return true; }

protected:
    void Start() override;
    void Update() override;

private:
    float _degreesPerSecond = 90.0f;
    // Game time of its last turn: a coin nobody saw (asleep or beyond the far clip) turns by
    // everything since at once.
    double _turnedAt = 0.0;
    // The last turn's angle and rotation: at a fixed step every frame turns by the same angle,
    // and the same angle gives the same rotation without its sine and cosine again.
    float _turnAngle = std::numeric_limits<float>::quiet_NaN();
    glm::quat _turn{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace jetline
