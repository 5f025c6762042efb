#include "game/gameplay/InputManager.h"

#include "engine/core/Input.h"
#include "game/flow/Dependencies.h"
#include "game/flow/GameManager.h"

namespace jetline {

void InputManager::Update() {
    const jetline::GameManager* game = Dependencies::GameManager();
    if (!game || !(game->IsGame() || game->IsFinal())) return;

    const glm::vec2 pointer = engine::Input::PointerPosition();
    // A finger first seen already held (the touch that started the level went down in the
    // menu) is anchored like a press: measured from a position never sampled, its first
    // frame would throw the runner sideways by wherever the finger happened to touch.
    if (engine::Input::GetPointerDown() || (engine::Input::GetPointer() && !_isDragging)) {
        // The press only anchors the drag; the first movement shows on the next frame.
        _isDragging = true;
        _currentInputPosition = glm::vec3(pointer, 0.0f);
        // A tap that went down and up within one frame is over already: left as a drag, the
        // runner would keep running with no finger on the screen.
        if (!engine::Input::GetPointer() && engine::Input::GetPointerUp()) {
            _currentDisplacementX = 0.0f;
            _isDragging = false;
        }
    } else if (engine::Input::GetPointer()) {
        _isDragging = true;
        _currentDisplacementX = pointer.x - _currentInputPosition.x;
        _currentInputPosition = glm::vec3(pointer, 0.0f);
    } else if (engine::Input::GetPointerUp()) {
        _currentDisplacementX = 0.0f;
        _isDragging = false;
    }
}

}  // namespace jetline
