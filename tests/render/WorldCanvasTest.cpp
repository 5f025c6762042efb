// World-space UI as a player sees it, read back from the offscreen window (108x192): a canvas
// placed by its object's transform at 0.01 world units per canvas unit, seen by a camera 5 m
// in front of it looking along +z, over a green wall 3 m behind it.
#include <algorithm>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/WorldCanvasRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "render/RenderFixture.h"

using testing_support::Bytes;
using testing_support::Frame;
using testing_support::Near;

namespace {

constexpr glm::vec4 RED{0.9f, 0.1f, 0.1f, 1.0f};
constexpr glm::vec4 BLUE{0.1f, 0.2f, 0.9f, 1.0f};
constexpr glm::vec4 YELLOW{1.0f, 1.0f, 0.0f, 1.0f};

class WorldCanvasRendering : public testing_support::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        camera = MakeCamera({0, 0, -5}, {0, 0, 0});
        MakeShape(engine::PrimitiveType::BOX, {0, 0, 3}, {0.2f, 0.7f, 0.2f, 1}, {12, 12, 0.5f});
    }
    // 200x100 canvas units, 2 x 1 m in the world.
    engine::Canvas* MakeWorldCanvas(const glm::vec3& position) {
        engine::GameObject* object = Make("Sign");
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetLocalScale(glm::vec3(0.01f));
        auto* canvas = object->AddComponent<engine::Canvas>();
        canvas->SetRenderMode(engine::RenderMode::WORLD_SPACE);
        object->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 100});
        return canvas;
    }
    // A child stretched between anchors, filling that share of the canvas.
    engine::GameObject* MakeArea(const char* name, engine::Canvas* canvas, glm::vec2 anchorMin, glm::vec2 anchorMax) {
        engine::GameObject* object = Make(name, &canvas->GetGameObject());
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetAnchors(anchorMin, anchorMax);
        rect->SetSizeDelta({0, 0});
        return object;
    }
    glm::vec3 OnScreen(const glm::vec3& world) const { return camera->WorldToScreenPoint(world, WIDTH, HEIGHT); }
    engine::WorldCanvasRenderer& World() { return window->GetWorldCanvasRenderer(); }

    // Bounding box (x0, y0, x1, y1) of the pixels near `color`; x0 > x1 when there are none.
    static glm::ivec4 Extent(const Frame& frame, glm::ivec3 color) {
        glm::ivec4 box(frame.width, frame.height, -1, -1);
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                if (!Near(frame.At(x, y), color, 40)) continue;
                box = {std::min(box.x, x), std::min(box.y, y), std::max(box.z, x), std::max(box.w, y)};
            }
        }
        return box;
    }

    engine::Camera* camera = nullptr;
};

}  // namespace

// Up and to the right of the view's centre, a number 0.8 m high: its ink lies inside the
// canvas's projected rect, around the projected centre; a box moved between it and the camera
// hides it completely, while the wall behind it never did.
TEST_F(WorldCanvasRendering, TextShowsWhereItsCanvasIsAndHidesBehindANearerBox) {
    engine::Canvas* canvas = MakeWorldCanvas({0.8f, 1.0f, 0});
    auto* text = MakeArea("HitPoints", canvas, {0, 0}, {1, 1})->AddComponent<engine::Text>();
    text->SetText("88");
    text->SetFontSize(80);
    text->SetColor(YELLOW);

    Frame frame = Capture();
    const glm::ivec4 ink = Extent(frame, Bytes(YELLOW));
    ASSERT_LE(ink.x, ink.z) << "no yellow text drawn";
    const glm::vec3 low = OnScreen({-0.2f, 0.5f, 0}), high = OnScreen({1.8f, 1.5f, 0}), centre = OnScreen({0.8f, 1, 0});
    EXPECT_TRUE(ink.x >= low.x - 1 && ink.z <= high.x + 1 && ink.y >= low.y - 1 && ink.w <= high.y + 1)
        << "ink " << ink.x << "," << ink.y << ".." << ink.z << "," << ink.w << " outside the canvas";
    EXPECT_NEAR((ink.x + ink.z) / 2.0f, centre.x, 3.0f);
    EXPECT_NEAR((ink.y + ink.w) / 2.0f, centre.y, 3.0f);
    EXPECT_GT(ink.w - ink.y, 15) << "a 0.8 m line at 5 m is about 27 px; digits fill three quarters of it";
    EXPECT_EQ(World().LastFrame().texts, 1);

    MakeShape(engine::PrimitiveType::BOX, {0.8f, 1.0f, -2.0f}, RED, {3, 2, 0.2f});
    frame = Capture();
    const glm::ivec4 hidden = Extent(frame, Bytes(YELLOW));
    EXPECT_GT(hidden.x, hidden.z) << "yellow still shows at " << hidden.x << "," << hidden.y;
}

// Left half red, right half blue: from the front the halves sit where the canvas's +x says;
// turned 180 degrees about y the canvas shows its back, which is not drawn, so the wall shows.
TEST_F(WorldCanvasRendering, ACanvasIsDrawnFromItsFrontOnly) {
    engine::Canvas* canvas = MakeWorldCanvas(glm::vec3(0.0f));
    MakeArea("Left", canvas, {0, 0}, {0.5f, 1})->AddComponent<engine::Image>()->SetColor(RED);
    MakeArea("Right", canvas, {0.5f, 0}, {1, 1})->AddComponent<engine::Image>()->SetColor(BLUE);
    const glm::vec3 left = OnScreen({-0.5f, 0, 0}), right = OnScreen({0.5f, 0, 0});

    canvas->GetGameObject().SetActive(false);
    const Frame wall = Capture();
    canvas->GetGameObject().SetActive(true);
    Frame frame = Capture();
    EXPECT_TRUE(Near(frame.At(left), Bytes(RED)));
    EXPECT_TRUE(Near(frame.At(right), Bytes(BLUE)));
    EXPECT_EQ(World().LastFrame().canvases, 1);

    canvas->GetTransform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    frame = Capture();
    EXPECT_TRUE(Near(frame.At(left), wall.At(left)));
    EXPECT_TRUE(Near(frame.At(right), wall.At(right)));
    EXPECT_EQ(World().LastFrame().canvases, 0);
    EXPECT_EQ(World().LastFrame().culled, 1);
}

// Off to the side or past the far clip a canvas is not laid out or drawn; one whose rect only
// reaches into the view from beyond its edge is.
TEST_F(WorldCanvasRendering, ACanvasOutOfViewIsLeftOut) {
    camera->SetClipPlanes(0.3f, 40.0f);
    engine::Canvas* aside = MakeWorldCanvas({9, 0, 0});
    MakeArea("Plate", aside, {0, 0}, {1, 1})->AddComponent<engine::Image>()->SetColor(RED);
    engine::Canvas* far = MakeWorldCanvas({0, 0, 60});
    MakeArea("Plate", far, {0, 0}, {1, 1})->AddComponent<engine::Image>()->SetColor(RED);
    // 2 m wide around x = -2.4: its right end reaches 0.2 m past the view's left edge at 5 m.
    engine::Canvas* edge = MakeWorldCanvas({-2.4f, 0, 0});
    MakeArea("Plate", edge, {0, 0}, {1, 1})->AddComponent<engine::Image>()->SetColor(BLUE);

    const Frame frame = Capture();
    EXPECT_EQ(World().LastFrame().canvases, 1);
    EXPECT_EQ(World().LastFrame().culled, 2);
    EXPECT_TRUE(Near(frame.At(1, HEIGHT / 2), Bytes(BLUE))) << "the edge canvas shows";
}

// A countdown on an obstacle: the number is rendered again only when its digits change, and a
// pulse on the label stretches the texture instead.
TEST_F(WorldCanvasRendering, TextIsRasterisedOnlyWhenItsDigitsChange) {
    engine::Canvas* canvas = MakeWorldCanvas(glm::vec3(0.0f));
    auto* text = MakeArea("HitPoints", canvas, {0, 0}, {1, 1})->AddComponent<engine::Text>();
    text->SetText("10");
    auto rasterisedOver = [&](int frames) {
        int total = 0;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            total += World().LastFrame().rasterised;
        }
        return total;
    };
    EXPECT_EQ(rasterisedOver(3), 1);
    text->SetText("10");
    text->GetTransform().SetLocalScale({1.3f, 1.3f, 1});
    EXPECT_EQ(rasterisedOver(3), 0);
    text->SetText("9");
    EXPECT_EQ(rasterisedOver(3), 1);
    EXPECT_EQ(World().LastFrame().texts, 1);
}

// Banners with a flat panel and a label each share the UI atlas: one colour draw and two depth
// draws (the flat panels, then the labels) for all of them, however many there are.
TEST_F(WorldCanvasRendering, BannersAreOneColourAndTwoDepthDraws) {
    for (int i = 0; i < 4; ++i) {
        engine::Canvas* canvas = MakeWorldCanvas({-1.5f + static_cast<float>(i), 0.0f, static_cast<float>(i)});
        MakeArea("Panel", canvas, {0, 0}, {1, 1})->AddComponent<engine::Image>()->SetColor(BLUE);
        auto* text = MakeArea("Label", canvas, {0, 0}, {1, 1})->AddComponent<engine::Text>();
        text->SetText(i % 2 ? "x2" : "+10");
        text->SetFontSize(40 + 10 * i);
        text->SetColor(YELLOW);
    }
    const Frame frame = Capture();
    EXPECT_EQ(World().LastFrame().canvases, 4);
    EXPECT_EQ(World().LastFrame().texts, 4);
    EXPECT_EQ(World().LastFrame().drawCalls, 3);
    EXPECT_LE(Extent(frame, Bytes(YELLOW)).x, Extent(frame, Bytes(YELLOW)).z) << "the labels show";
}

// An opaque banner hides a spark behind it and lies under one in front of it: the banner's
// solid texels write depth after they are drawn, before the particles.
TEST_F(WorldCanvasRendering, ParticlesPassBehindAnOpaqueBannerAndInFrontOfIt) {
    engine::Canvas* canvas = MakeWorldCanvas(glm::vec3(0.0f));
    MakeArea("Banner", canvas, {0, 0}, {1, 1})->AddComponent<engine::Image>()->SetColor(BLUE);
    auto spark = [&](const glm::vec3& at) {
        MakeStillParticle(at, 0.6f, RED, glm::vec4(1.0f));
    };
    spark({-0.5f, 0, 1});   // behind the banner
    spark({0.5f, 0, -1});   // in front of it
    Frames(1);
    const Frame frame = Capture();
    EXPECT_TRUE(Near(frame.At(OnScreen({-0.5f, 0, 1})), Bytes(BLUE))) << "the spark behind is hidden";
    const glm::ivec3 front = frame.At(OnScreen({0.5f, 0, -1}));
    EXPECT_GT(front.r, 200) << "the spark in front covers the banner";
    EXPECT_LT(front.b, 140);
}

// A number marked to draw on top stays whole behind a nearer box and under a spark in front of
// it, while an ordinary banner beside it is hidden by the same box; of two on-top labels that
// overlap on screen, the nearer one is over the farther one.
TEST_F(WorldCanvasRendering, ACanvasDrawnOnTopIsNeverHiddenAndNearerOnesCoverFartherOnes) {
    engine::Canvas* number = MakeWorldCanvas({0.6f, 0, 0});
    number->SetDrawOnTop(true);
    MakeArea("Face", number, {0, 0}, {1, 1})->AddComponent<engine::Image>()->SetColor(YELLOW);
    engine::Canvas* banner = MakeWorldCanvas({-1.4f, 0, 0});
    MakeArea("Face", banner, {0, 0}, {1, 1})->AddComponent<engine::Image>()->SetColor(BLUE);
    MakeShape(engine::PrimitiveType::BOX, {-0.4f, 0, -2.0f}, RED, {4, 2, 0.2f});
    auto* spark = MakeStillParticle({0.6f, 0, -1}, 0.6f, BLUE, BLUE);
    Frames(1);

    Frame frame = Capture();
    EXPECT_TRUE(Near(frame.At(OnScreen({0.6f, 0, 0})), Bytes(YELLOW))) << "hidden by the spark or the box";
    EXPECT_TRUE(Near(frame.At(OnScreen({1.4f, 0.4f, 0})), Bytes(YELLOW))) << "the number's corner";
    EXPECT_FALSE(Near(frame.At(OnScreen({-1.4f, 0, 0})), Bytes(BLUE), 60)) << "an ordinary banner is still hidden";
    EXPECT_EQ(World().LastFrame().onTop, 1);

    // A red label 1 m nearer, over the number's left half.
    engine::Canvas* nearer = MakeWorldCanvas({0.1f, 0, -1.0f});
    nearer->SetDrawOnTop(true);
    MakeArea("Face", nearer, {0, 0}, {1, 1})->AddComponent<engine::Image>()->SetColor(RED);
    spark->Clear();
    Frames(1);
    frame = Capture();
    EXPECT_TRUE(Near(frame.At(OnScreen({0.1f, 0, -1.0f})), Bytes(RED))) << "the nearer label is on top";
    EXPECT_TRUE(Near(frame.At(OnScreen({1.4f, 0.4f, 0})), Bytes(YELLOW)));
    EXPECT_EQ(World().LastFrame().onTop, 2);
}

struct PlateCase {
    const char* name;
    float alpha;
    bool hides;  // the spark behind it
};

class WorldPlateDepth : public WorldCanvasRendering, public ::testing::WithParamInterface<PlateCase> {};

// A flat plate writes depth where it is at least half opaque, so a spark a metre behind it is
// hidden; a fainter plate writes none, and the spark, drawn after it, shows over it.
TEST_P(WorldPlateDepth, AFlatPlateHidesASparkBehindItOnlyWhenHalfOpaque) {
    const PlateCase& c = GetParam();
    engine::Canvas* canvas = MakeWorldCanvas(glm::vec3(0.0f));
    MakeArea("Plate", canvas, {0, 0}, {1, 1})->AddComponent<engine::Image>()->SetColor({BLUE.r, BLUE.g, BLUE.b, c.alpha});
    const Frame plate = Capture();
    MakeStillParticle({0.0f, 0.0f, 1.2f}, 0.6f, RED, RED);  // on the line of sight to the plate's centre
    Frames(1);
    const Frame frame = Capture();
    const glm::vec3 centre = OnScreen(glm::vec3(0.0f));
    if (c.hides) {
        EXPECT_TRUE(Near(frame.At(centre), plate.At(centre))) << "the spark shows through";
    } else {
        EXPECT_GT(frame.At(centre).r, plate.At(centre).r + 100) << "the plate hides the spark";
    }
}

INSTANTIATE_TEST_SUITE_P(Opacities, WorldPlateDepth,
                         ::testing::Values(PlateCase{"Opaque", 1.0f, true}, PlateCase{"MoreThanHalf", 0.6f, true},
                                           PlateCase{"Half", 0.5f, false}, PlateCase{"Faint", 0.3f, false}),
                         [](const auto& info) { return std::string(info.param.name); });
