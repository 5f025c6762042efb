#pragma once
// Turns its object steadily about its own up axis: a pickup that catches the eye.
// A component like any other, owned by its object.
#include "engine/core/Component.h"

namespace jetline {

class Spinner final : public engine::Component {
    JETLINE_COMPONENT("Spinner")
public:
    // Fields: "_degreesPerSecond".
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void Update() override;

private:
    float _degreesPerSecond = 90.0f;
    float _unseenSeconds = 0.0f;
};

}  // namespace jetline
