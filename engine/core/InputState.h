#pragma once
// What Input reports, for one engine context.
#include <glm/glm.hpp>

namespace engine {

struct InputState {
    bool down = false;
    bool held = false;
    bool up = false;
    glm::vec2 position{0.0f};
    int screenWidth = 540;
    int screenHeight = 960;
};

}  // namespace engine
