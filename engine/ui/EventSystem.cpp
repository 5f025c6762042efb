/*
 * Turns pointer presses and releases into down, up and click calls on PointerHandler components.
 * Process reads Input and calls PointerDown or PointerUp; these raycast the listed screen-space
 * canvases, and HandlerObject climbs from the graphic hit to the object that takes the event.
 * _pressed carries that object from press to release, so the up call goes to it wherever the
 * pointer ends. Canvases are held as plain pointers, so each must be removed before it is
 * destroyed.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UILayout.h"

namespace engine {
namespace {
bool Live(const Component& c) { return !c.IsDestroyRequested() && c.IsActiveAndEnabled(); }

// A disabled handler does not count, so the search in HandlerObject goes on to the parent.
bool HasHandler(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (Live(*component) && dynamic_cast<PointerHandler*>(component.get())) return true;
    }
    return false;
}

// Deleted objects, or ones on their way out, take no events.
GameObject* Alive(GameObject* object) {
    return object && !object->IsDestroyRequested() && object->ActiveInHierarchy() ? object : nullptr;
}
}  // namespace

EventSystem::EventSystem() {
    _canvases.reserve(16);
    _handlers.reserve(8);
}

EventSystem::~EventSystem() = default;

void EventSystem::AddCanvas(Canvas& canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) _canvases.push_back(&canvas);
}

void EventSystem::RemoveCanvas(Canvas& canvas) { std::erase(_canvases, &canvas); }

// Sorts the list itself on each call, so a changed sorting order counts from the next call on. The
// caller gets that same list: adding or removing a canvas while looping over it would invalidate
// the loop.
const std::vector<Canvas*>& EventSystem::CanvasesInDrawOrder() {
    std::sort(_canvases.begin(), _canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        return a->CreationOrder() < b->CreationOrder();
    });
    return _canvases;
}

Graphic* EventSystem::Raycast(const glm::vec2& screenPoint) {
    const glm::vec2 screen = UILayout::ScreenSize();
    Graphic* top = nullptr;
    // Walked in draw order: the last element under the point is the one on top.
    for (const Canvas* canvas : CanvasesInDrawOrder()) {
        if (canvas->IsWorldSpace()) continue;  // part of the 3D scene, not of the touch screen
        UILayout::Walk(*canvas, screen, [&](GameObject& object, const UILayout::Placement& placement) {
            if (object.IsDestroyRequested() || !placement.Contains(screenPoint)) return;
            for (const auto& component : object.Components()) {
                auto* graphic = dynamic_cast<Graphic*>(component.get());
                // Handlers play no part here: a raycast target without one still covers a button
                // drawn beneath it.
                if (graphic && graphic->RaycastTarget() && Live(*graphic)) top = graphic;
            }
        });
    }
    return top;
}

GameObject* EventSystem::PressedObject() const { return Alive(_pressed.Get()); }

GameObject* EventSystem::HandlerObject(GameObject* hit) const {
    for (GameObject* object = hit; object;) {
        if (HasHandler(*object)) return object;
        // Tested after the handler check, so a handler on the canvas's own object still gets the
        // event, but the climb never leaves that canvas for an outer one.
        if (object->GetComponent<Canvas>()) return nullptr;
        Transform* parent = object->GetTransform().Parent();
        object = parent ? &parent->GetGameObject() : nullptr;
    }
    return nullptr;
}

void EventSystem::Send(GameObject& target, Kind kind, const PointerEventData& data) {
    // The handlers are gathered before the first call because a callback may add or remove
    // components, which would upset a loop over Components().
    _handlers.clear();
    for (const auto& component : target.Components()) {
        if (dynamic_cast<PointerHandler*>(component.get())) _handlers.emplace_back(component.get());
    }
    // Each handler is checked again just before its call: the ones before it may have
    // destroyed, disabled or hidden it.
    for (std::size_t i = 0; i < _handlers.size(); ++i) {
        Component* component = _handlers[i].Get();
        if (!component || !Live(*component) || !Alive(&component->GetGameObject())) continue;
        auto* handler = dynamic_cast<PointerHandler*>(component);
        switch (kind) {
            case Kind::DOWN: handler->OnPointerDown(data); break;
            case Kind::UP: handler->OnPointerUp(data); break;
            case Kind::CLICK: handler->OnPointerClick(data); break;
        }
    }
}

void EventSystem::PointerDown(const glm::vec2& position) {
    Graphic* hit = Raycast(position);
    GameObject* hitObject = hit ? &hit->GetGameObject() : nullptr;
    GameObject* target = HandlerObject(hitObject);
    // Stored even when null, so a press on empty space forgets the earlier target, and before
    // Send, so PressedObject() already answers inside the down callbacks.
    _pressed = target;
    _pressPosition = position;
    if (!target) return;
    PointerEventData data;
    data.Position = position;
    data.PressPosition = position;
    data.PressedObject = target;
    data.HitObject = hitObject;
    Send(*target, Kind::DOWN, data);
}

void EventSystem::PointerUp(const glm::vec2& position) {
    GameObject* pressed = Alive(_pressed.Get());
    // Cleared before the callbacks run, so PressedObject() is null during up and click.
    _pressed.Reset();
    if (!pressed) return;
    PointerEventData data;
    data.Position = position;
    data.PressPosition = _pressPosition;
    data.PressedObject = pressed;
    Graphic* hit = Raycast(position);
    data.HitObject = hit ? &hit->GetGameObject() : nullptr;
    Send(*pressed, Kind::UP, data);
    // Asked again after the up callbacks: one that hid the element cancels the click.
    if (!Alive(pressed)) return;
    hit = Raycast(position);
    data.HitObject = hit ? &hit->GetGameObject() : nullptr;
    // The two hits need not be the same graphic: a press on a button's label and a release on its
    // image both climb to the button and click it.
    if (HandlerObject(data.HitObject) == pressed) Send(*pressed, Kind::CLICK, data);
}

void EventSystem::Process() {
    const bool down = Input::GetPointerDown(), up = Input::GetPointerUp();
    if (!down && !up) return;
    const glm::vec2 position = Input::PointerPosition();
    if (down && up && Input::GetPointer()) {
        // Lifted and pressed again within one frame: the old press ends first.
        PointerUp(position);
        PointerDown(position);
        return;
    }
    // A tap that starts and ends within one frame sets both flags with the pointer no longer held,
    // so down runs before up and the tap can still click.
    if (down) PointerDown(position);
    if (up) PointerUp(position);
}

}  // namespace engine
