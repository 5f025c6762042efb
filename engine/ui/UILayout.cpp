/*
 * Builds placements from the canvas down: Root makes the first, and Child derives each next one
 * from its parent's. Locate climbs to the nearest canvas and applies Child on the way back, so it
 * agrees with Walk. ScreenRect and Contains then apply the finished map to the rect.
 */
#include "engine/ui/UILayout.h"

#include "engine/core/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {

glm::vec4 UILayout::Placement::ScreenRect() const {
    const glm::vec2 corner = offset + scale * min;
    // A negative scale or size gives a zero extent, and the half-open test in Contains then
    // accepts no point.
    const glm::vec2 extent = glm::max(scale * size, glm::vec2(0.0f));
    return {corner, extent};
}

bool UILayout::Placement::Contains(const glm::vec2& p) const {
    const glm::vec4 r = ScreenRect();
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.z && p.y < r.y + r.w;
}

glm::vec2 UILayout::ScreenSize() {
    return {static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight())};
}

UILayout::Placement UILayout::Root(const Canvas& canvas, const glm::vec2& screenSize) {
    Placement p;
    if (canvas.IsWorldSpace()) {
        // The canvas's own rect around its object's origin, in the object's local units.
        glm::vec2 size = RectTransform::DEFAULT_SIZE, pivot(0.5f);
        if (const auto* rect = canvas.GetGameObject().GetComponent<RectTransform>()) {
            size = rect->SizeDelta();
            pivot = rect->Pivot();
        }
        // Puts the pivot on the object's origin: size 100 with pivot 0.5 runs from -50 to 50.
        p.min = -pivot * size;
        p.size = size;
        return p;
    }
    const float scale = canvas.ScaleFactor(screenSize);
    p.size = screenSize / scale;
    p.scale = glm::vec2(scale);
    p.canvasScale = scale;
    return p;
}

UILayout::Placement UILayout::Child(const Placement& parent, const GameObject& child) {
    // Starting from a copy, a child without a RectTransform keeps its parent's rect, and
    // canvasScale passes down untouched by local scales.
    Placement p = parent;
    glm::vec2 pivot(0.5f);
    if (const auto* rect = child.GetComponent<RectTransform>()) {
        rect->Place(parent.min, parent.size, p.min, p.size);
        pivot = rect->Pivot();
    }
    const glm::vec2 s(child.GetTransform().LocalScale());
    if (s != glm::vec2(1.0f)) {
        // Scaling about the pivot: screen = parent map of (pivot + s * (point - pivot)).
        const glm::vec2 pivotPoint = p.min + pivot * p.size;
        // The pivot must land on the same pixel as before. With parent offset 0 and scale 2, a
        // pivot point at 100 and s 0.5, offset becomes 100 and scale 1, so the pivot maps to 200
        // both ways.
        p.offset = parent.offset + parent.scale * (pivotPoint * (glm::vec2(1.0f) - s));
        p.scale = parent.scale * s;
    }
    return p;
}

// The object's own canvas is tried first, so a nested canvas is its own root, as in Walk. Unlike
// Walk, inactive objects are placed too. On false, out is left as it was.
bool UILayout::Locate(const GameObject& object, const glm::vec2& screenSize, Placement& out) {
    if (const auto* canvas = object.GetComponent<Canvas>()) {
        out = Root(*canvas, screenSize);
        return true;
    }
    const Transform* parent = object.GetTransform().Parent();
    if (!parent) return false;
    Placement parentPlacement;
    if (!Locate(parent->GetGameObject(), screenSize, parentPlacement)) return false;
    out = Child(parentPlacement, object);
    return true;
}

}  // namespace engine
