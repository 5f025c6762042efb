#pragma once
// What a pointer callback is told: where the pointer is, where it went down, and which
// objects are involved. Made by the EventSystem for one callback; the object pointers are
// valid for that callback (destruction waits for the end of the frame) and must not be kept.
#include <glm/glm.hpp>

namespace engine {

class GameObject;

struct PointerEventData {
    glm::vec2 Position{0.0f};       // screen pixels, origin bottom-left
    glm::vec2 PressPosition{0.0f};  // where the pointer went down
    GameObject* PressedObject = nullptr;  // the object that took the press
    GameObject* HitObject = nullptr;      // the topmost raycast target under the pointer, if any
};

}  // namespace engine
