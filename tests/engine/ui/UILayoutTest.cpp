// Layout: anchors, pivots and positions in reference pixels, the canvas scale on other
// screens, and local scale about the pivot, as the renderer and the event system both see it.
#include <gtest/gtest.h>

#include <cmath>

#include "common/SceneFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"

namespace {

using engine::UILayout;

// Builds small object trees under a canvas and compares the rects that UILayout gives for them
// with numbers worked out by hand. MakeCanvas and MakeElement set up the tree, and ScreenRect asks
// UILayout::Locate for the placement, which ExpectRect then compares. The screen size is an
// argument of each layout call, so one tree can be measured on several screens without stepping a
// frame. Rects are x, y, width, height with y growing upwards from the bottom-left. The remaining
// tests cover the canvas scale, hit testing, the visiting order of Walk and canvases placed in the
// world.
class UILayoutTest : public testing_support::SceneFixture {
protected:
    // With the default arguments the scale is the screen width over 1080, so a 1080x1920 screen
    // gives 1 and expected rects can be written in reference pixels.
    engine::Canvas* MakeCanvas(glm::vec2 reference = {1080, 1920}, float match = 0.0f) {
        auto* canvas = Make("Canvas")->AddComponent<engine::Canvas>();
        canvas->SetReferenceResolution(reference);
        canvas->SetMatchWidthOrHeight(match);
        return canvas;
    }
    // The position is the offset of the pivot from the anchor point, and the size is added to the
    // span between the anchors. With equal anchors the span is 0 and the size is the element's
    // own; with anchors 0..1 it is a difference from the parent's size, so -40 on a 1080 wide
    // parent gives 1040.
    engine::RectTransform* MakeElement(engine::GameObject* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                       glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
        auto* rect = Make("Element", parent)->AddComponent<engine::RectTransform>();
        rect->SetAnchors(anchorMin, anchorMax);
        rect->SetPivot(pivot);
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return rect;
    }
    static glm::vec4 ScreenRect(const engine::GameObject& object, glm::vec2 screen) {
        UILayout::Placement placement;
        // EXPECT rather than ASSERT, because ASSERT macros need a function that returns void. An
        // object without a place fails here by name, and the caller's comparison still runs.
        EXPECT_TRUE(UILayout::Locate(object, screen, placement)) << object.Name();
        return placement.ScreenRect();
    }
};

void ExpectRect(const glm::vec4& actual, const glm::vec4& expected, const char* label) {
    // The tolerance of a thousandth of a pixel absorbs float rounding in the scale and anchor
    // products.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << label << " component " << i;
}

struct PlacementCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    glm::vec4 expected;  // screen pixels on the reference screen, x y w h from the bottom-left
};

// On the 1080x1920 reference screen one reference pixel is one screen pixel.
TEST_F(UILayoutTest, PlacesElementsByAnchorsPivotAndPosition) {
    // For "moved from the centre" the anchor point is (540, 960), the offset (100, -50) puts the
    // pivot at (640, 910), and taking off half the size gives the corner (540, 860). For the
    // margin row, 1080 - 40 = 1040 wide around the centre leaves 20 on each side. The band is 0.1
    // * 1920 = 192 high.
    const PlacementCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        {"moved from the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {200, 100}, {540, 860, 200, 100}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {20, -20}, {300, 80}, {20, 1820, 300, 80}},
        {"bottom-right, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100}, {970, 10, 100, 100}},
        {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1040, 1880}},
        {"a band across the bottom", {0, 0}, {1, 0.1f}, {0.5f, 0}, {0, 0}, {0, 0}, {0, 0, 1080, 192}},
    };
    engine::Canvas* canvas = MakeCanvas();
    for (const auto& c : cases) {
        // The elements pile up as siblings under one canvas, so each row also relies on earlier
        // siblings having no effect on its rect.
        auto* rect = MakeElement(&canvas->GetGameObject(), c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        ExpectRect(ScreenRect(rect->GetGameObject(), {1080, 1920}), c.expected, c.name);
    }
}

TEST_F(UILayoutTest, ChildrenLayOutInsideTheirParentsRect) {
    engine::Canvas* canvas = MakeCanvas();
    auto* panel = MakeElement(&canvas->GetGameObject(), {0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 300});
    // The panel covers 100..500 by 200..500. The corner element pins its own top-right to (500,
    // 500), so its 50x50 rect starts at (450, 450).
    auto* corner = MakeElement(&panel->GetGameObject(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    auto* fill = Make("Fill", &panel->GetGameObject());  // no RectTransform: fills its parent
    ExpectRect(ScreenRect(corner->GetGameObject(), {1080, 1920}), {450, 450, 50, 50}, "top-right of the panel");
    ExpectRect(ScreenRect(*fill, {1080, 1920}), {100, 200, 400, 300}, "an element without a rect");
}

struct ScaleCase {
    const char* name;
    glm::vec2 screen;
    float match;
    float expected;
    // The default lets the width-or-height rows leave the mode out, so it has to stay the last
    // member.
    engine::ScreenMatchMode mode = engine::ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT;
};

TEST_F(UILayoutTest, CanvasScaleFollowsTheScreenByWidthHeightOrBetween) {
    // On the taller phone the width ratio is 1 and the height ratio 2400 / 1920 = 1.25. Halfway in
    // log space is the square root of their product, about 1.118, not the plain average 1.125; the
    // 1e-4 tolerance below tells the two apart. Expanding takes the smaller ratio: 1280x720 gives
    // 1.185 and 0.375, so 0.375.
    const ScaleCase cases[] = {
        {"reference screen", {1080, 1920}, 0.0f, 1.0f},
        {"half size, by width", {540, 960}, 0.0f, 0.5f},
        {"half size, by height", {540, 960}, 1.0f, 0.5f},
        {"taller phone, by width", {1080, 2400}, 0.0f, 1.0f},
        {"taller phone, by height", {1080, 2400}, 1.0f, 1.25f},
        {"taller phone, halfway (log space)", {1080, 2400}, 0.5f, std::sqrt(1.25f)},
        {"landscape desktop, by height", {1920, 1080}, 1.0f, 0.5625f},
        // Expanding takes whichever ratio keeps the whole reference on screen; the match is not read.
        {"expand, reference screen", {1080, 1920}, 0.0f, 1.0f, engine::ScreenMatchMode::EXPAND},
        {"expand, half size", {540, 960}, 1.0f, 0.5f, engine::ScreenMatchMode::EXPAND},
        {"expand, taller phone keeps the width", {1080, 2400}, 1.0f, 1.0f, engine::ScreenMatchMode::EXPAND},
        {"expand, landscape keeps the height", {1280, 720}, 0.0f, 0.375f, engine::ScreenMatchMode::EXPAND},
        {"expand, ultra-wide keeps the height", {2560, 1080}, 0.0f, 0.5625f, engine::ScreenMatchMode::EXPAND},
    };
    for (const auto& c : cases) {
        engine::Canvas* canvas = MakeCanvas({1080, 1920}, c.match);
        canvas->SetScreenMatchMode(c.mode);
        EXPECT_NEAR(canvas->ScaleFactor(c.screen), c.expected, 1e-4f) << c.name;
    }
}

// The same layout on a half-size screen lands on the same share of the screen.
TEST_F(UILayoutTest, LayoutsHoldOnAnotherScreenSize) {
    engine::Canvas* canvas = MakeCanvas();
    auto* button = MakeElement(&canvas->GetGameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 200}, {600, 160});
    // The scale is 540 / 1080 = 0.5. The pivot lands at (270, 100), the size becomes 300x80, and
    // the left edge is 270 - 150 = 120.
    ExpectRect(ScreenRect(button->GetGameObject(), {540, 960}), {120, 100, 300, 80}, "half-size screen");
    // A taller phone matched by width keeps the width and gains room at the top.
    auto* top = MakeElement(&canvas->GetGameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    // By width the scale stays 1, and the strip hangs from the top edge: 2400 - 100 = 2300.
    ExpectRect(ScreenRect(top->GetGameObject(), {1080, 2400}), {0, 2300, 1080, 100}, "taller phone");
}

TEST_F(UILayoutTest, LocalScaleScalesTheElementAndItsChildrenAboutThePivot) {
    engine::Canvas* canvas = MakeCanvas({1080, 1920});
    auto* label = MakeElement(&canvas->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {200, 100});
    auto* badge = MakeElement(&label->GetGameObject(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20});
    label->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    // Pivot at the bottom centre (540, 960): it stays put, the rest grows away from it.
    ExpectRect(ScreenRect(label->GetGameObject(), {1080, 1920}), {390, 960, 300, 150}, "scaled element");
    // The scaled label's top-right corner is (540 + 150, 960 + 150) = (690, 1110). The badge hangs
    // from it and inherits the 1.5, so 20 becomes 30 and its corner is (660, 1080).
    ExpectRect(ScreenRect(badge->GetGameObject(), {1080, 1920}), {660, 1080, 30, 30}, "child of a scaled element");
    UILayout::Placement placement;
    ASSERT_TRUE(UILayout::Locate(label->GetGameObject(), {1080, 1920}, placement));
    EXPECT_FLOAT_EQ(placement.canvasScale, 1.0f) << "the canvas scale is kept apart, for text rasterising";
}

TEST_F(UILayoutTest, ContainsIsHalfOpenSoNeighboursNeverBothClaimAPoint) {
    engine::Canvas* canvas = MakeCanvas();
    auto* left = MakeElement(&canvas->GetGameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    UILayout::Placement p;
    ASSERT_TRUE(UILayout::Locate(left->GetGameObject(), {1080, 1920}, p));
    EXPECT_TRUE(p.Contains({0, 0}));
    EXPECT_TRUE(p.Contains({99.9f, 99.9f}));
    // A neighbour starting at x = 100 owns this point. The lower edges belong to the rect and the
    // upper ones do not, on both axes.
    EXPECT_FALSE(p.Contains({100, 50}));
    EXPECT_FALSE(p.Contains({50, 100}));
}

TEST_F(UILayoutTest, OnlyObjectsUnderACanvasHaveAPlace) {
    engine::GameObject* loose = Make("Loose");
    // A RectTransform and a parent are not enough: without a canvas among the ancestors, Locate
    // returns false.
    auto* inside = Make("Inside", loose)->AddComponent<engine::RectTransform>();
    UILayout::Placement p;
    EXPECT_FALSE(UILayout::Locate(*loose, {1080, 1920}, p));
    EXPECT_FALSE(UILayout::Locate(inside->GetGameObject(), {1080, 1920}, p));
}

TEST_F(UILayoutTest, WalkVisitsActiveObjectsInDrawOrderAndLeavesNestedCanvasesToThemselves) {
    engine::Canvas* canvas = MakeCanvas();
    engine::GameObject* root = &canvas->GetGameObject();
    engine::GameObject* a = Make("A", root);
    Make("A1", a);
    Make("B", root)->SetActive(false);
    // Only the child is switched off here, so C itself must still be visited.
    Make("Hidden child", Make("C", root))->SetActive(false);
    engine::GameObject* nested = Make("Nested", root);
    nested->AddComponent<engine::Canvas>();
    Make("Under nested", nested);
    // Comes after the nested canvas to show that the walk carries on with later siblings once it
    // has skipped that subtree.
    Make("D", root);

    std::vector<std::string> visited;
    UILayout::Walk(*canvas, {1080, 1920}, [&](engine::GameObject& o, const UILayout::Placement&) {
        visited.push_back(o.Name());
    });
    // Parents come before their children and siblings in creation order. The nested canvas is
    // missing along with its child.
    EXPECT_EQ(visited, (std::vector<std::string>{"Canvas", "A", "A1", "C", "D"}));
}

// A world canvas is laid out in its object's local units around its pivot, whatever the
// screen: 200x100 units pivoted at its centre span -100..100 by -50..50, and its elements
// anchor inside that rect as on a screen.
TEST_F(UILayoutTest, AWorldCanvasLaysOutInItsOwnUnitsAroundItsPivot) {
    engine::Canvas* canvas = MakeCanvas();
    canvas->SetRenderMode(engine::RenderMode::WORLD_SPACE);
    engine::GameObject* root = &canvas->GetGameObject();
    auto* own = root->AddComponent<engine::RectTransform>();
    own->SetSizeDelta({200, 100});
    own->SetAnchoredPosition({999, 999});  // the object's position places it, not this
    ExpectRect(ScreenRect(*root, {540, 960}), {-100, -50, 200, 100}, "the canvas");
    auto* corner = MakeElement(root, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 20});
    // The canvas reaches to (100, 50). The offset puts the element's top-right pivot at (90, 40),
    // and taking off 40x20 gives (50, 20).
    ExpectRect(ScreenRect(corner->GetGameObject(), {540, 960}), {50, 20, 40, 20}, "top-right element");
    ExpectRect(ScreenRect(corner->GetGameObject(), {108, 192}), {50, 20, 40, 20}, "the screen plays no part");
    own->SetPivot({0, 0});
    ExpectRect(ScreenRect(*root, {540, 960}), {0, 0, 200, 100}, "pivot at the bottom-left");
}

}  // namespace
