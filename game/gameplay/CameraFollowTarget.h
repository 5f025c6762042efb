#pragma once
// The point the game camera hangs from: it keeps level with the runner along the track and
// drifts sideways after it at a limited speed, so the view moves forward rigidly with the run
// but softens the steering. The camera's own offset is scene data (it is this object's child).
// One per game scene, made and destroyed with it.
#include "engine/core/Component.h"

namespace jetline {

class CameraFollowTarget final : public engine::Component {
    JETLINE_COMPONENT("CameraFollowTarget")

protected:
    // After every update, so it sees where the runner ended up this frame.
    void LateUpdate() override;
};

}  // namespace jetline
