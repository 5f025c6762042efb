#pragma once
// A screen-space UI root: the elements under its object are drawn together, in the order of
// the canvases' sorting orders (higher on top). Shown and hidden through its object's active
// flag. A component like any other: its object owns it. Drawing arrives with the UI renderer;
// for now a canvas carries its sorting order and can be found across the loaded scenes.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Canvas final : public Component {
    JETLINE_COMPONENT("Canvas")
public:
    std::int32_t SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(std::int32_t order) { _sortingOrder = order; }

    // Shown: its object is active in the hierarchy.
    bool IsShown() const;

    void VisitFields(FieldVisitor& v) override;

    // Appends every canvas of every loaded scene, the kept scene included, scene by scene in
    // creation order; hidden ones only when asked. Template storage is never searched. A
    // search over all objects: not for the per-frame path. Nothing without a running engine.
    static void FindAll(std::vector<Canvas*>& out, bool includeHidden = false);

private:
    std::int32_t _sortingOrder = 0;
};

}  // namespace engine
