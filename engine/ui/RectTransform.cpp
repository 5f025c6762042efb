/*
 * Computes an element's rect from its parent's and keeps its anchors in range, whether they are
 * set by code or come through a field visitor.
 */
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
bool InUnitRange(const glm::vec2& v) { return v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f; }
}  // namespace

void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    _anchorMin = glm::clamp(min, 0.0f, 1.0f);
    _anchorMax = glm::max(glm::clamp(max, 0.0f, 1.0f), _anchorMin);
}

// On one axis, with a parent at 0 of size 1000, both anchors 0.5, pivot 0.5, position 20 and
// sizeDelta 100: the box is a point at 500, size is 100, the pivot point 520 and min 470.
void RectTransform::Place(const glm::vec2& parentMin, const glm::vec2& parentSize, glm::vec2& min,
                          glm::vec2& size) const {
    const glm::vec2 boxMin = parentMin + _anchorMin * parentSize;
    const glm::vec2 boxSize = (_anchorMax - _anchorMin) * parentSize;
    size = boxSize + _sizeDelta;
    const glm::vec2 pivotPoint = boxMin + _pivot * boxSize + _anchoredPosition;
    min = pivotPoint - _pivot * size;
}

void RectTransform::VisitFields(FieldVisitor& v) {
    v.Field("anchorMin", _anchorMin);
    v.Field("anchorMax", _anchorMax);
    v.Field("pivot", _pivot);
    v.Field("anchoredPosition", _anchoredPosition);
    v.Field("sizeDelta", _sizeDelta);
    if (!InUnitRange(_anchorMin) || !InUnitRange(_anchorMax) || _anchorMin.x > _anchorMax.x ||
        _anchorMin.y > _anchorMax.y) {
        // Logged before the clamp, so the message shows the values as they came in.
        Log::Error(fmt::format("RectTransform on '{}': anchors [{}, {}]..[{}, {}] must lie in 0..1 with min <= max; "
                               "clamped into range.",
                               GetGameObject().Name(), _anchorMin.x, _anchorMin.y, _anchorMax.x, _anchorMax.y));
        SetAnchors(_anchorMin, _anchorMax);
    }
}

}  // namespace engine
