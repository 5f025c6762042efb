#pragma once
// Pointer callbacks on any UI object, by event type: what a touch area that is not a button
// needs (the level starts when the finger touches the start image, not when it lifts). A
// component on the element's object, usually added in code; entries and their listeners are
// code, never saved, and die with it. The object needs a raycast target on it or under it.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIEvent.h"

namespace engine {

enum class EventTriggerType { POINTER_DOWN, POINTER_UP, POINTER_CLICK };

class EventTrigger final : public Component, public PointerHandler {
    JETLINE_COMPONENT("EventTrigger")
public:
    struct Entry {
        EventTriggerType EventId = EventTriggerType::POINTER_DOWN;
        UIEvent<const PointerEventData&> Callback;
    };

    // Every entry of a type is raised, in list order.
    std::vector<Entry>& Triggers() { return _triggers; }
    // Adds to the first entry of the type, making one when there is none. Returns the
    // listener's token in that entry.
    int AddListener(EventTriggerType type, std::function<void(const PointerEventData&)> listener);

private:
    void OnPointerDown(const PointerEventData& data) override { Raise(EventTriggerType::POINTER_DOWN, data); }
    void OnPointerUp(const PointerEventData& data) override { Raise(EventTriggerType::POINTER_UP, data); }
    void OnPointerClick(const PointerEventData& data) override { Raise(EventTriggerType::POINTER_CLICK, data); }
    void Raise(EventTriggerType type, const PointerEventData& data);

    std::vector<Entry> _triggers;
};

}  // namespace engine
