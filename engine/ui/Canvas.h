#pragma once
// A UI root: the elements under its object are drawn together. A screen-space canvas draws
// over the 3D frame in the order of the canvases' sorting orders (higher on top) and is
// hit-tested in the same order. Shown and hidden through its object's active flag. A component
// like any other: its object owns it; while shown it is listed with the running engine's
// EventSystem, which the renderers and the pointer events read.
//
// A world-space canvas (a number on an obstacle, a gate's banner) lies in its object's local
// XY plane instead: its own RectTransform's sizeDelta, centred on the pivot, is the rect (100 x
// 100 without one; the root's anchors and anchoredPosition play no part), one canvas unit is
// one local unit (so the object's scale turns canvas units into world units), +x right, +y up,
// seen from the object's local -z side. It is drawn inside the 3D pass, depth-tested against
// the scene, only from its front, and never takes pointer events. One marked to draw on top
// (a number the player must always read) is drawn after the whole 3D frame instead, over every
// mesh, particle and ordinary world canvas, still fogged and still only from its front.
//
// Scaling: layouts are written in reference pixels for one reference resolution (a portrait
// phone, 1080x1920). On another screen the whole canvas is scaled by one factor. By default
// (MATCH_WIDTH_OR_HEIGHT) it is blended in log space between the width ratio
// (matchWidthOrHeight 0) and the height ratio (1), so halving both sides halves the UI and a
// taller phone keeps the layout's width. EXPAND takes the smaller of the two ratios instead:
// the canvas is never narrower nor lower than the reference, so a layout that fits the
// reference screen stays whole on any shape, a landscape window included (the room it gains
// goes to the sides or the top).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

namespace engine {

enum class RenderMode { SCREEN_SPACE_OVERLAY, WORLD_SPACE };

inline constexpr EnumNames<RenderMode, 2> RENDER_MODE_NAMES{
    {{RenderMode::SCREEN_SPACE_OVERLAY, "SCREEN_SPACE_OVERLAY"}, {RenderMode::WORLD_SPACE, "WORLD_SPACE"}}};

enum class ScreenMatchMode { MATCH_WIDTH_OR_HEIGHT, EXPAND };

inline constexpr EnumNames<ScreenMatchMode, 2> SCREEN_MATCH_MODE_NAMES{
    {{ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT, "MATCH_WIDTH_OR_HEIGHT"}, {ScreenMatchMode::EXPAND, "EXPAND"}}};

class Canvas final : public Component {
    JETLINE_COMPONENT("Canvas")
public:
    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }
    bool IsWorldSpace() const { return _renderMode == RenderMode::WORLD_SPACE; }

    // Screen space: the draw order. World space: only breaks ties between canvases at the
    // same distance (the farther one is drawn first).
    std::int32_t SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(std::int32_t order) { _sortingOrder = order; }

    // World space only: drawn over the finished 3D frame rather than depth-tested into it.
    bool DrawsOnTop() const { return _drawOnTop; }
    void SetDrawOnTop(bool onTop) { _drawOnTop = onTop; }

    const glm::vec2& ReferenceResolution() const { return _referenceResolution; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    ScreenMatchMode GetScreenMatchMode() const { return _screenMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode) { _screenMatchMode = mode; }
    // A resolution that is not positive, or a match outside 0..1, is refused (nothing changes).
    void SetReferenceResolution(const glm::vec2& resolution);
    void SetMatchWidthOrHeight(float match);
    // Screen pixels per reference pixel on a screen of this size (screen space only; a
    // world-space canvas is sized by its RectTransform and its object's scale).
    float ScaleFactor(const glm::vec2& screenSize) const;

    // Shown: its object is active in the hierarchy.
    bool IsShown() const;

    // Fields: "renderMode" by name ("SCREEN_SPACE_OVERLAY", "WORLD_SPACE"), "sortingOrder",
    // "drawOnTop", "referenceResolution", "screenMatchMode" by name ("MATCH_WIDTH_OR_HEIGHT", "EXPAND"),
    // "matchWidthOrHeight" (read by MATCH_WIDTH_OR_HEIGHT only).
    void VisitFields(FieldVisitor& v) override;
    ComponentKind LiveKind() const override { return ComponentKind::CANVAS; }

    // Appends every canvas of every loaded scene, the kept scene included, scene by scene in
    // creation order; hidden ones only when asked. Template storage is never searched. A
    // search over all objects: not for the per-frame path. Nothing without a running engine.
    static void FindAll(std::vector<Canvas*>& out, bool includeHidden = false);

    static constexpr glm::vec2 DEFAULT_REFERENCE_RESOLUTION{1080.0f, 1920.0f};

private:
    void OnEnable() override;
    void OnDisable() override;

    RenderMode _renderMode = RenderMode::SCREEN_SPACE_OVERLAY;
    std::int32_t _sortingOrder = 0;
    bool _drawOnTop = false;
    glm::vec2 _referenceResolution = DEFAULT_REFERENCE_RESOLUTION;
    ScreenMatchMode _screenMatchMode = ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT;
    float _matchWidthOrHeight = 0.0f;
};

}  // namespace engine
