#pragma once
// The primary pointer (finger or left mouse button) for the current frame, as the platform
// reported it in step 2 of the frame, plus the screen size. Reset by each new Runtime.
#include <glm/glm.hpp>

namespace engine {

class Input {
public:
    // Pressed during this frame / held (including the press frame) / released during this frame.
    static bool GetPointerDown() { return _down; }
    static bool GetPointer() { return _held; }
    static bool GetPointerUp() { return _up; }
    // Pixels, origin bottom-left as the engine's UI expects.
    static glm::vec2 PointerPosition() { return _position; }

    static int ScreenWidth() { return _screenWidth; }
    static int ScreenHeight() { return _screenHeight; }

    // Platform use, once per frame in step 2.
    static void BeginFrame() { _down = _up = false; }
    static void PointerPressed(glm::vec2 position) {
        _down = true, _held = true, _position = position;
    }
    static void PointerMoved(glm::vec2 position) { _position = position; }
    static void PointerReleased(glm::vec2 position) {
        _up = true, _held = false, _position = position;
    }
    static void SetScreenSize(int width, int height) { _screenWidth = width, _screenHeight = height; }
    static void Reset() {
        _down = _held = _up = false;
        _position = glm::vec2(0.0f);
        _screenWidth = 540, _screenHeight = 960;
    }

private:
    static inline bool _down = false;
    static inline bool _held = false;
    static inline bool _up = false;
    static inline glm::vec2 _position{0.0f};
    static inline int _screenWidth = 540;
    static inline int _screenHeight = 960;
};

}  // namespace engine
