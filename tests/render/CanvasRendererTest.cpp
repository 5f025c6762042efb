// The UI as a player sees it, read back from the offscreen window (108x192, so a default
// 1080x1920 canvas draws at a tenth): images over the 3D frame in canvas order, text in its
// colour where its alignment puts it, and text rasterised only when it changes.
#include <algorithm>

#include "engine/render/CanvasRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "render/RenderFixture.h"

using testing_support::Bytes;
using testing_support::Near;

namespace {

constexpr glm::vec4 RED{0.9f, 0.1f, 0.1f, 1.0f};
constexpr glm::vec4 BLUE{0.1f, 0.2f, 0.9f, 1.0f};
constexpr glm::vec4 YELLOW{1.0f, 1.0f, 0.0f, 1.0f};

class CanvasRendering : public testing_support::RenderFixture {
protected:
    engine::Canvas* MakeCanvas(const char* name, int order) {
        auto* canvas = Make(name)->AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(order);
        return canvas;
    }
    // A box in reference pixels from the canvas's bottom-left.
    engine::GameObject* MakeBox(const char* name, engine::Canvas* canvas, glm::vec2 min, glm::vec2 size) {
        engine::GameObject* object = Make(name, &canvas->GetGameObject());
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition(min);
        rect->SetSizeDelta(size);
        return object;
    }
    engine::Image* MakeImage(const char* name, engine::Canvas* canvas, glm::vec2 min, glm::vec2 size, glm::vec4 color) {
        auto* image = MakeBox(name, canvas, min, size)->AddComponent<engine::Image>();
        image->SetColor(color);
        return image;
    }

    // The bounding box (x0, y0, x1, y1, inclusive, from the bottom-left) of pixels near `color`
    // inside a region; x0 > x1 when there are none.
    static glm::ivec4 Extent(const testing_support::Frame& frame, glm::ivec4 region, glm::ivec3 color) {
        glm::ivec4 box(region.z, region.w, region.x, region.y);
        for (int y = region.y; y <= region.w; ++y) {
            for (int x = region.x; x <= region.z; ++x) {
                if (!Near(frame.At(x, y), color, 40)) continue;
                box = {std::min(box.x, x), std::min(box.y, y), std::max(box.z, x), std::max(box.w, y)};
            }
        }
        return box;
    }
};

}  // namespace

TEST_F(CanvasRendering, ImagesDrawOverTheSceneInSortingOrder) {
    MakeCamera({0, 0, -5}, glm::vec3(0.0f));
    MakeShape(engine::PrimitiveType::BOX, glm::vec3(0.0f), {0, 1, 0, 1}, glm::vec3(3.0f));
    // Made first but ordered above: the blue square covers part of the red one.
    engine::Canvas* top = MakeCanvas("Top", 5);
    MakeImage("Blue", top, {270, 480}, {540, 960}, BLUE);
    engine::Canvas* bottom = MakeCanvas("Bottom", 0);
    MakeImage("Red", bottom, {0, 0}, {540, 960}, RED);

    auto frame = Capture();
    EXPECT_TRUE(Near(frame.At(20, 20), Bytes(RED))) << "red alone";
    EXPECT_TRUE(Near(frame.At(40, 60), Bytes(BLUE))) << "blue over red";
    EXPECT_TRUE(Near(frame.At(70, 120), Bytes(BLUE))) << "blue over the 3D box";
    EXPECT_FALSE(Near(frame.At(20, 150), Bytes(RED), 40)) << "outside both images: the scene";
    // Reference (0..540) at a tenth is pixels 0..53: the edge falls where the layout says.
    EXPECT_TRUE(Near(frame.At(53, 20), Bytes(RED)));
    EXPECT_FALSE(Near(frame.At(55, 20), Bytes(RED), 40));

    top->GetGameObject().SetActive(false);
    frame = Capture();
    EXPECT_TRUE(Near(frame.At(40, 60), Bytes(RED))) << "a hidden canvas is not drawn";
    EXPECT_EQ(window->GetCanvasRenderer().LastFrame().canvases, 1);
}

struct AlignmentCase {
    const char* name;
    engine::TextAlignment alignment;
    int expectedLeft, expectedRight;  // where the text's ink may start and end, pixels 0..107
};

class CanvasTextRendering : public CanvasRendering, public ::testing::WithParamInterface<AlignmentCase> {};

// A black band across the top (reference y 1400..1920, pixels 140..191) holds "HI" in
// yellow, 40 px high: centred it sits in the middle, left or right aligned against the edge.
TEST_P(CanvasTextRendering, DrawsTextInItsColourWhereItsAlignmentPutsIt) {
    const AlignmentCase& c = GetParam();
    engine::Canvas* canvas = MakeCanvas("Hud", 0);
    MakeImage("Band", canvas, {0, 1400}, {1080, 520}, {0, 0, 0, 1});
    auto* text = MakeBox("Label", canvas, {0, 1400}, {1080, 520})->AddComponent<engine::Text>();
    text->SetText("HI");
    text->SetFontSize(400);
    text->SetColor(YELLOW);
    text->SetAlignment(c.alignment);

    const auto frame = Capture();
    const glm::ivec4 ink = Extent(frame, {0, 140, WIDTH - 1, HEIGHT - 1}, Bytes(YELLOW));
    ASSERT_LE(ink.x, ink.z) << "no yellow text drawn";
    EXPECT_GE(ink.x, c.expectedLeft);
    EXPECT_LE(ink.z, c.expectedRight);
    EXPECT_GT(ink.z - ink.x, 15) << "two capitals at 40 px are wider than this";
    EXPECT_GT(ink.w - ink.y, 20) << "and taller";
    EXPECT_TRUE(ink.y > 150 && ink.w < 185) << "vertically in the band's middle: " << ink.y << ".." << ink.w;
    EXPECT_TRUE(Near(frame.At(c.expectedLeft == 0 ? WIDTH - 2 : 1, 141), glm::ivec3(0))) << "the band stays black";
}

INSTANTIATE_TEST_SUITE_P(Alignments, CanvasTextRendering,
                         ::testing::Values(AlignmentCase{"Centre", engine::TextAlignment::MIDDLE_CENTER, 30, 78},
                                           AlignmentCase{"Left", engine::TextAlignment::MIDDLE_LEFT, 0, 40},
                                           AlignmentCase{"Right", engine::TextAlignment::MIDDLE_RIGHT, 68, 107}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasRendering, TextIsRasterisedOnlyWhenItChanges) {
    engine::Canvas* canvas = MakeCanvas("Hud", 0);
    auto* coins = MakeBox("Coins", canvas, {0, 1600}, {1080, 300})->AddComponent<engine::Text>();
    coins->SetText("120");
    const engine::CanvasRenderer& ui = window->GetCanvasRenderer();
    auto rasterisedOver = [&](int frames) {
        int total = 0;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            total += ui.LastFrame().rasterised;
        }
        return total;
    };
    EXPECT_EQ(rasterisedOver(3), 1) << "once, on the first frame";
    coins->SetText("120");
    coins->GetTransform().SetLocalScale({1.4f, 1.4f, 1.0f});  // a pulse stretches, never re-renders
    EXPECT_EQ(rasterisedOver(3), 0);
    coins->SetText("125");
    EXPECT_EQ(rasterisedOver(3), 1);
    coins->SetFontSize(60);
    EXPECT_EQ(rasterisedOver(2), 1) << "a new size is a new rendering";
    EXPECT_EQ(ui.LastFrame().texts, 1);
}

// Flat images and texts of two sizes, interleaved, all come from the UI atlas: one draw.
TEST_F(CanvasRendering, AScreenOfImagesAndTextsIsOneDraw) {
    engine::Canvas* back = MakeCanvas("Back", 0);
    engine::Canvas* front = MakeCanvas("Front", 1);
    MakeImage("Panel", back, {0, 0}, {1080, 900}, BLUE);
    for (int i = 0; i < 3; ++i) {
        auto* label = MakeBox("Label", i == 1 ? front : back, {0, 300.0f * static_cast<float>(i)}, {1080, 300})
                          ->AddComponent<engine::Text>();
        label->SetText(i == 1 ? "Level 3" : "120");
        label->SetFontSize(i == 1 ? 200 : 120);
        label->SetColor(YELLOW);
        MakeImage("Badge", i == 1 ? front : back, {900, 300.0f * static_cast<float>(i)}, {100, 100}, RED);
    }
    const auto frame = Capture();
    const engine::CanvasRenderStats& stats = window->GetCanvasRenderer().LastFrame();
    EXPECT_EQ(stats.texts, 3);
    EXPECT_EQ(stats.rects, 4);
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_TRUE(Near(frame.At(95, 5), Bytes(RED))) << "the first badge";
    const glm::ivec4 ink = Extent(frame, {0, 30, 85, 59}, Bytes(YELLOW));
    EXPECT_LE(ink.x, ink.z) << "the front canvas's text, drawn in the same batch";
}
