#pragma once
// Turns the primary pointer into UI events, once per frame in step 4 after the updates
// (the UI_EVENTS phase): hit-tests the shown canvases topmost first (higher sorting order,
// then later in the hierarchy) and sends pointer-down, pointer-up and click to the object hit,
// or to its nearest ancestor with a pointer handler. A click is a down and an up on the same
// object. World-space canvases are never hit. Owned by the Runtime, one per running engine; it also keeps the list of shown
// canvases that the canvas renderer draws.
//
// Safe against changes made by the callbacks: handlers are gathered as handles first and each
// is checked again (alive, active, enabled) just before it is called, so a callback may
// destroy or hide its own element or any other. Callbacks run through Guard.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
class Graphic;
struct PointerEventData;

class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Shown canvases of both render modes, bottom first: sorting order, then creation order. Sorted in place on
    // each call (a few canvases; no allocation).
    const std::vector<Canvas*>& CanvasesInDrawOrder();

    // The topmost raycast target under a screen point (pixels, bottom-left); nullptr over
    // no element. Game code asks it whether a touch landed on the UI.
    Graphic* Raycast(const glm::vec2& screenPoint);

    // The object holding the current press; nullptr while the pointer is up.
    GameObject* PressedObject() const;

    // Runtime use: the UI_EVENTS phase of step 4.
    void Process();
    // Canvas use: listed from OnEnable to OnDisable.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    enum class Kind { DOWN, UP, CLICK };

    void PointerDown(const glm::vec2& position);
    void PointerUp(const glm::vec2& position);
    // The hit object or its nearest ancestor (up to its canvas) with an active handler.
    GameObject* HandlerObject(GameObject* hit) const;
    void Send(GameObject& target, Kind kind, const PointerEventData& data);

    std::vector<Canvas*> _canvases;
    std::vector<Handle<Component>> _handlers;  // reused by Send
    Handle<GameObject> _pressed;
    glm::vec2 _pressPosition{0.0f};
};

}  // namespace engine
