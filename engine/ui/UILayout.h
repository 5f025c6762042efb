#pragma once
// Lays out the elements of a canvas on the screen: the one place where anchors, pivots, the
// canvas scale and the objects' local scale turn into screen pixels. The renderer, the event
// system and game code that asks where an element is all go through it, so what is drawn and
// what is touched can never disagree. Stateless; nothing is cached, since UI trees are small.
//
// Units: an element's rect is in its canvas's reference pixels (origin bottom-left); a
// placement also carries the map from those units to screen pixels, which folds in the
// canvas scale and every local scale on the way down. On a world-space canvas the "screen"
// is the canvas object's local XY plane: placements are in its local units (canvas scale 1,
// origin at the object), and the world renderer carries them into the world.
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

class UILayout {
public:
    struct Placement {
        glm::vec2 min{0.0f};     // the element's rect, in the units its parent lays out in
        glm::vec2 size{0.0f};
        glm::vec2 offset{0.0f};  // screen pixel = offset + scale * layout point
        glm::vec2 scale{1.0f};
        float canvasScale = 1.0f;  // screen pixels per reference pixel of the canvas

        // x, y, width, height in screen pixels, origin bottom-left.
        glm::vec4 ScreenRect() const;
        // Half-open: a point on the right or top edge belongs to the next element.
        bool Contains(const glm::vec2& screenPoint) const;
    };

    // The screen the UI is laid out for: the platform's current screen size.
    static glm::vec2 ScreenSize();

    // The canvas's own rect: the whole screen (world space: its sizeDelta around its pivot).
    static Placement Root(const Canvas& canvas, const glm::vec2& screenSize);
    // A child's rect inside its parent's placement.
    static Placement Child(const Placement& parent, const GameObject& child);
    // Where an object sits on the screen through its canvas ancestors; false when there is no
    // canvas above it (or on it).
    static bool Locate(const GameObject& object, const glm::vec2& screenSize, Placement& out);

    // Visits the canvas's object and every active object under it, parents before children,
    // siblings in order: the draw order, later on top. An object holding a Canvas of its own
    // is a separate root (its own sorting order and scale) and is skipped with its subtree.
    // `visit(GameObject&, const Placement&)`.
    template <class Visit>
    static void Walk(const Canvas& canvas, const glm::vec2& screenSize, Visit&& visit) {
        GameObject& root = canvas.GetGameObject();
        if (root.IsDestroyed() || !root.ActiveInHierarchy()) return;
        const Placement placement = Root(canvas, screenSize);
        visit(root, placement);
        WalkChildren(root, placement, visit);
    }

private:
    template <class Visit>
    static void WalkChildren(const GameObject& parent, const Placement& placement, Visit& visit) {
        const auto& children = parent.GetTransform().Children();
        // By index: a visitor that parents a new object here must not leave us on a moved list.
        for (std::size_t i = 0; i < children.size(); ++i) {
            GameObject& child = children[i]->GetGameObject();
            if (child.IsDestroyed() || !child.ActiveSelf() || child.GetComponent<Canvas>()) continue;
            const Placement childPlacement = Child(placement, child);
            visit(child, childPlacement);
            WalkChildren(child, childPlacement, visit);
        }
    }
};

}  // namespace engine
