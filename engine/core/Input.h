#pragma once
// The primary pointer (finger or left mouse button) for the current frame, as the platform
// reported it in step 2 of the frame, plus the screen size. Each Runtime has its own
// (EngineContext).
#include <glm/glm.hpp>

#include "engine/core/EngineContext.h"

namespace engine {

class Input {
public:
    // Pressed during this frame / held (including the press frame) / released during this frame.
    static bool GetPointerDown() { return S().down; }
    static bool GetPointer() { return S().held; }
    static bool GetPointerUp() { return S().up; }
    // Pixels, origin bottom-left as the engine's UI expects.
    static glm::vec2 PointerPosition() { return S().position; }

    static int ScreenWidth() { return S().screenWidth; }
    static int ScreenHeight() { return S().screenHeight; }

    // Platform use, once per frame in step 2.
    static void BeginFrame() { S().down = S().up = false; }
    static void PointerPressed(glm::vec2 position) {
        InputState& s = S();
        s.down = true, s.held = true, s.position = position;
    }
    static void PointerMoved(glm::vec2 position) { S().position = position; }
    static void PointerReleased(glm::vec2 position) {
        InputState& s = S();
        s.up = true, s.held = false, s.position = position;
    }
    static void SetScreenSize(int width, int height) { S().screenWidth = width, S().screenHeight = height; }

private:
    static InputState& S() { return EngineContext::Current().input; }
};

}  // namespace engine
