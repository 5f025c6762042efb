#pragma once
// Implemented by components that take pointer events (Button, EventTrigger). The EventSystem
// sends an event to every active, enabled handler on the object that takes it: the object hit,
// or the nearest ancestor with a handler, so a label over a button still presses the button.
#include "engine/ui/PointerEventData.h"

namespace engine {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    // Down and up on this same object.
    virtual void OnPointerClick(const PointerEventData&) {}
};

}  // namespace engine
