#pragma once
// Turns the finger on the screen into what steers the runner: whether a drag is under way and
// how far the finger moved sideways since the last frame, in screen pixels. One per game
// scene, made and destroyed with it; gameplay reaches it through Dependencies and only reads.
// It listens only while a level is played (GAME or FINAL); in every other state it freezes.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace jetline {

class InputManager final : public engine::Component {
    JETLINE_COMPONENT("InputManager")
public:
    // Input is read before anything that steers by it.
    static constexpr int EXECUTION_ORDER = -100;

    bool IsDragging() const { return _isDragging; }
    float CurrentDisplacementX() const { return _currentDisplacementX; }

    int ExecutionOrder() const override { return EXECUTION_ORDER; }

protected:
    void Update() override;

private:
    bool _isDragging = false;
    glm::vec3 _currentInputPosition{0.0f};
    float _currentDisplacementX = 0.0f;
};

}  // namespace jetline
