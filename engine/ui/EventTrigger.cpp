#include "engine/ui/EventTrigger.h"

namespace engine {
namespace {
const char* CallbackName(EventTriggerType type) {
    switch (type) {
        case EventTriggerType::POINTER_DOWN: return "EventTrigger.PointerDown";
        case EventTriggerType::POINTER_UP: return "EventTrigger.PointerUp";
        case EventTriggerType::POINTER_CLICK: return "EventTrigger.PointerClick";
    }
    return "EventTrigger";
}
}  // namespace

int EventTrigger::AddListener(EventTriggerType type, std::function<void(const PointerEventData&)> listener) {
    for (Entry& entry : _triggers) {
        if (entry.EventId == type) return entry.Callback.AddListener(std::move(listener));
    }
    Entry& entry = _triggers.emplace_back();
    entry.EventId = type;
    return entry.Callback.AddListener(std::move(listener));
}

void EventTrigger::Raise(EventTriggerType type, const PointerEventData& data) {
    // By index and up to today's count: a listener may add entries (and move the list); those
    // wait for the next event.
    const std::size_t count = _triggers.size();
    for (std::size_t i = 0; i < count && i < _triggers.size(); ++i) {
        if (_triggers[i].EventId == type) _triggers[i].Callback.Invoke(CallbackName(type), data);
    }
}

}  // namespace engine
