#pragma once
// Where a UI element sits inside its parent's rect: anchors (a point or a stretch, as shares
// of the parent rect), a pivot, and a position and size in the canvas's reference pixels.
// A component on the element's object, owned by it like any other. An element without one
// fills its parent's rect. The object's Transform keeps only one job on the UI: its local
// scale (x, y) scales the element and everything under it about the pivot, which is what a
// pulse tween drives; its position and rotation are not used by the UI.
//
// The rect, given the parent rect P (min, size):
//   anchor box   = P.min + anchorMin * P.size  ..  P.min + anchorMax * P.size
//   size         = anchor box size + sizeDelta
//   pivot point  = the anchor box point at `pivot` + anchoredPosition
//   rect min     = pivot point - pivot * size
// So with both anchors at one point sizeDelta is the size; with anchors 0 and 1 it is how much
// larger than the parent the element is (0: fill).
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class RectTransform final : public Component {
    JETLINE_COMPONENT("RectTransform")
public:
    const glm::vec2& AnchorMin() const { return _anchorMin; }
    const glm::vec2& AnchorMax() const { return _anchorMax; }
    const glm::vec2& Pivot() const { return _pivot; }
    const glm::vec2& AnchoredPosition() const { return _anchoredPosition; }
    const glm::vec2& SizeDelta() const { return _sizeDelta; }
    // Anchors are clamped into 0..1 and min never exceeds max.
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);
    void SetPivot(const glm::vec2& pivot) { _pivot = pivot; }
    void SetAnchoredPosition(const glm::vec2& position) { _anchoredPosition = position; }
    void SetSizeDelta(const glm::vec2& size) { _sizeDelta = size; }

    // This element's rect (min corner and size) inside the parent rect given.
    void Place(const glm::vec2& parentMin, const glm::vec2& parentSize, glm::vec2& min, glm::vec2& size) const;

    // Fields: "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta".
    void VisitFields(FieldVisitor& v) override;

    static constexpr glm::vec2 DEFAULT_SIZE{100.0f, 100.0f};

private:
    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta = DEFAULT_SIZE;
};

}  // namespace engine
