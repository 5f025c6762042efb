#pragma once
// A screen-space UI root: the elements under its object are drawn together, in the order of
// the canvases' sorting orders (higher on top), and hit-tested in the same order. Shown and
// hidden through its object's active flag. A component like any other: its object owns it;
// while shown it is listed with the running engine's EventSystem, which the renderer and the
// pointer events read.
//
// Scaling: layouts are written in reference pixels for one reference resolution (a portrait
// phone, 1080x1920). On another screen the whole canvas is scaled by one factor, blended in
// log space between the width ratio (matchWidthOrHeight 0) and the height ratio (1), so
// halving both sides halves the UI and a taller phone keeps the layout's width.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Canvas final : public Component {
    JETLINE_COMPONENT("Canvas")
public:
    std::int32_t SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(std::int32_t order) { _sortingOrder = order; }

    const glm::vec2& ReferenceResolution() const { return _referenceResolution; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    // A resolution that is not positive, or a match outside 0..1, is refused (nothing changes).
    void SetReferenceResolution(const glm::vec2& resolution);
    void SetMatchWidthOrHeight(float match);
    // Screen pixels per reference pixel on a screen of this size.
    float ScaleFactor(const glm::vec2& screenSize) const;

    // Shown: its object is active in the hierarchy.
    bool IsShown() const;

    // Fields: "sortingOrder", "referenceResolution", "matchWidthOrHeight".
    void VisitFields(FieldVisitor& v) override;

    // Appends every canvas of every loaded scene, the kept scene included, scene by scene in
    // creation order; hidden ones only when asked. Template storage is never searched. A
    // search over all objects: not for the per-frame path. Nothing without a running engine.
    static void FindAll(std::vector<Canvas*>& out, bool includeHidden = false);

    static constexpr glm::vec2 DEFAULT_REFERENCE_RESOLUTION{1080.0f, 1920.0f};

private:
    void OnEnable() override;
    void OnDisable() override;

    std::int32_t _sortingOrder = 0;
    glm::vec2 _referenceResolution = DEFAULT_REFERENCE_RESOLUTION;
    float _matchWidthOrHeight = 0.0f;
};

}  // namespace engine
