#pragma once
// Base of the UI elements that draw (Image, Text): a colour and whether the element catches
// the pointer. A component on the element's object, owned by it; drawn by the canvas renderer
// over the 3D frame while its canvas is shown.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Graphic : public Component {
public:
    // Straight (not premultiplied) RGBA.
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    // Raycast targets take pointer events; others let them through to what lies below.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    // The colour drawn this frame: the colour, tinted by state where an element has one.
    virtual glm::vec4 DrawColor() const { return _color; }

    // Fields: "color", "raycastTarget".
    void VisitFields(FieldVisitor& v) override;

protected:
    explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}

private:
    glm::vec4 _color{1.0f};
    bool _raycastTarget;
};

}  // namespace engine
