#include <cmath>
#include <functional>
#include <ostream>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/render/IndexedMesh.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Renderer.h"
#include "render/RenderFixture.h"

using engine::PrimitiveType;
using testing_support::Bytes;
using testing_support::Near;

namespace {
constexpr glm::vec4 ALBEDO{1.0f, 0.5f, 0.25f, 1.0f};
constexpr glm::vec3 AMBIENT{0.3f};
constexpr float INTENSITY = 0.5f;
}  // namespace

class Renderer : public testing_support::RenderFixture {};

// Seen from above and to the right, a box shows its front, right and top faces. The light
// travels along +z and +x: it strikes the front face at 45 degrees, skims the top and leaves
// the right face, turned away from it, to the ambient term alone.
TEST_F(Renderer, ShowsSkyLitFaceAndShadedFace) {
    engine::Camera* camera = MakeCamera({3.0f, 3.5f, -6.0f}, glm::vec3(0.0f));
    MakeLight({1, 0, 1}, INTENSITY, AMBIENT);
    MakeShape(PrimitiveType::BOX, glm::vec3(0.0f), ALBEDO, glm::vec3(2.0f));

    const auto frame = Capture();
    ASSERT_EQ(frame.width, WIDTH);
    ASSERT_EQ(frame.height, HEIGHT);
    const glm::ivec3 lit = Bytes(glm::vec3(ALBEDO) * (AMBIENT + INTENSITY * std::sqrt(0.5f)));
    const glm::ivec3 shaded = Bytes(glm::vec3(ALBEDO) * AMBIENT);
    auto at = [&](glm::vec3 world) { return camera->WorldToScreenPoint(world, WIDTH, HEIGHT); };

    EXPECT_TRUE(Near(frame.At(at({0.0f, 0.0f, -1.0f})), lit)) << "front face";
    EXPECT_TRUE(Near(frame.At(at({1.0f, 0.0f, 0.0f})), shaded)) << "right face";
    EXPECT_TRUE(Near(frame.At(at({0.0f, 1.0f, 0.0f})), shaded)) << "top face";

    // The sky: horizon-coloured low on the screen, bluer towards the top.
    const glm::ivec3 high = frame.At(WIDTH / 2, HEIGHT - 1);
    const glm::ivec3 low = frame.At(2, 2);
    EXPECT_GT(high.b - high.r, low.b - low.r) << "the gradient should deepen upwards";
    EXPECT_TRUE(Near(low, Bytes({0.8f, 0.9f, 1.0f}), 12)) << "looking down, the sky is the horizon colour";
}

// Computed from the field of view alone, not through the camera's own maths: a world where
// +x or the picture's rows came out mirrored would put these boxes on the wrong side.
TEST_F(Renderer, PutsRightOnTheRightAndUpAtTheTop) {
    const float distance = 8.0f;
    MakeCamera({0, 0, -distance}, glm::vec3(0.0f));
    MakeLight({0, 0, 1}, INTENSITY, AMBIENT);
    MakeShape(PrimitiveType::BOX, {1.5f, 0, 0}, {1, 0, 0, 1});
    MakeShape(PrimitiveType::BOX, {0, 1.5f, 0}, {0, 0, 1, 1});

    const auto frame = Capture();
    const float halfHeight = (distance - 0.5f) * std::tan(glm::radians(30.0f));
    const float halfWidth = halfHeight * WIDTH / HEIGHT;
    const int rightX = int(WIDTH * (0.5f + 0.5f * 1.5f / halfWidth));
    const int upY = int(HEIGHT * (0.5f + 0.5f * 1.5f / halfHeight));
    const auto right = frame.At(rightX, HEIGHT / 2), mirrored = frame.At(WIDTH - 1 - rightX, HEIGHT / 2);
    EXPECT_TRUE(right.r > 150 && right.g < 60) << "the red box is right of centre";
    EXPECT_GT(mirrored.g, 150) << "left of centre is sky";
    const auto up = frame.At(WIDTH / 2, upY), down = frame.At(WIDTH / 2, HEIGHT - 1 - upY);
    EXPECT_TRUE(up.b > 150 && up.r < 60) << "the blue box is above centre";
    EXPECT_GT(down.r, 150) << "below centre is sky";
}

struct FogCase {
    const char* name;
    float distance;
    float fog;  // expected share of fog colour
    float fogEnd = 20.0f;
    float fieldOfView = 60.0f;  // narrow, a far box still covers the middle pixel
};

class RendererFog : public testing_support::RenderFixture, public ::testing::WithParamInterface<FogCase> {};

// Linear fog from 10 units: untouched before, half halfway, only fog past the end. A box the
// fog cannot tell from end to end (a unit box in fog 1000 units deep) is fogged face by face,
// and must read the same as one fogged pixel by pixel.
TEST_P(RendererFog, BlendsByDistanceFromTheCamera) {
    const FogCase& c = GetParam();
    const glm::vec3 fogColor{0.9f, 0.1f, 0.6f};
    engine::Camera* camera = MakeCamera(glm::vec3(0.0f), {0, 0, 1});
    camera->SetFog(fogColor, 10.0f, c.fogEnd);
    camera->SetFieldOfView(c.fieldOfView);
    camera->SetClipPlanes(0.3f, 2000.0f);
    MakeLight({0, 0, 1}, INTENSITY, AMBIENT);
    // Its front face's centre is exactly `distance` away, under the middle pixel.
    MakeShape(PrimitiveType::BOX, {0, 0, c.distance + 0.5f}, ALBEDO);

    const auto frame = Capture();
    const glm::vec3 lit = glm::vec3(ALBEDO) * (AMBIENT + INTENSITY);
    EXPECT_TRUE(Near(frame.At(WIDTH / 2, HEIGHT / 2), Bytes(glm::mix(lit, fogColor, c.fog)), 4));
}

INSTANTIATE_TEST_SUITE_P(Distances, RendererFog,
                         ::testing::Values(FogCase{"BeforeStart", 6.0f, 0.0f}, FogCase{"Halfway", 15.0f, 0.5f},
                                           FogCase{"PastEnd", 30.0f, 1.0f},
                                           FogCase{"SmallInDeepFogHalfway", 510.0f, 0.5f, 1010.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TurnedShapeCase {
    const char* name;
    glm::vec3 parentScale;  // the parent's scale stretches the child's turned faces
    bool fogPerPixel;       // fog that the other mesh program works out pixel by pixel
};

class RendererTurnedShape : public testing_support::RenderFixture,
                            public ::testing::WithParamInterface<TurnedShapeCase> {};

// A face is lit by its true world normal: the inverse transpose of the shape's matrix turns
// it, not the matrix itself, which would tilt a face of a stretched shape too far (a box
// turned inside a parent twice as wide: its front face's normal leans half as far sideways).
TEST_P(RendererTurnedShape, LightsAFaceByItsNormalInTheWorld) {
    const TurnedShapeCase& c = GetParam();
    engine::Camera* camera = MakeCamera({0, 0, -6}, glm::vec3(0.0f));
    const float fogStart = 2.0f, fogEnd = 12.0f;
    const glm::vec3 fogColor{0.9f, 0.1f, 0.6f};
    if (c.fogPerPixel) camera->SetFog(fogColor, fogStart, fogEnd);
    MakeLight({0, 0, 1}, INTENSITY, AMBIENT);
    engine::GameObject* parent = Make("Parent");
    parent->GetTransform().SetLocalScale(c.parentScale);
    engine::MeshRenderer* box = MakeShape(PrimitiveType::BOX, glm::vec3(0.0f), ALBEDO, glm::vec3(1.5f));
    engine::Transform& transform = box->GetGameObject().GetTransform();
    transform.SetParent(&parent->GetTransform(), false);
    transform.SetLocalRotation(glm::quat(glm::radians(glm::vec3(0.0f, 45.0f, 0.0f))));

    const glm::mat4 model = transform.LocalToWorldMatrix();
    const glm::vec3 normal = glm::normalize(glm::inverseTranspose(glm::mat3(model)) * glm::vec3(0, 0, -1));
    const glm::vec3 faceCenter(model * glm::vec4(0, 0, -0.5f, 1));
    ASSERT_LT(normal.z, -0.5f) << "the front face must face the camera";
    const glm::vec3 lit = glm::vec3(ALBEDO) * (AMBIENT + INTENSITY * glm::max(-normal.z, 0.0f));
    const float fog =
        c.fogPerPixel ? glm::clamp((glm::length(faceCenter - glm::vec3(0, 0, -6)) - fogStart) / (fogEnd - fogStart), 0.0f, 1.0f)
                      : 0.0f;

    const auto frame = Capture();
    EXPECT_TRUE(Near(frame.At(camera->WorldToScreenPoint(faceCenter, WIDTH, HEIGHT)), Bytes(glm::mix(lit, fogColor, fog)), 4));
}

INSTANTIATE_TEST_SUITE_P(Transforms, RendererTurnedShape,
                         ::testing::Values(TurnedShapeCase{"Turned", glm::vec3(1.0f), false},
                                           TurnedShapeCase{"TurnedInAWideParent", {2.0f, 1.0f, 1.0f}, false},
                                           TurnedShapeCase{"TurnedInATallDeepParent", {1.0f, 3.0f, 0.5f}, false},
                                           TurnedShapeCase{"TurnedInAWideParentFogged", {2.0f, 1.0f, 1.0f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct VisibilityCase {
    const char* name;
    std::function<void(engine::MeshRenderer&)> change;
    bool drawn;
};

class RendererVisibility : public testing_support::RenderFixture,
                           public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(RendererVisibility, DrawsOnlyActiveRenderersOfLoadedScenes) {
    const VisibilityCase& c = GetParam();
    MakeCamera({0, 0, -5}, glm::vec3(0.0f));
    MakeLight({0, 0, 1}, INTENSITY, AMBIENT);
    engine::GameObject* parent = Make("Parent");
    engine::MeshRenderer* box = MakeShape(PrimitiveType::BOX, glm::vec3(0.0f), ALBEDO);
    box->GetTransform().SetParent(&parent->GetTransform());
    Frames(1);
    c.change(*box);
    Frames(1);  // a destroy lands at the end of the frame

    const auto centre = Capture().At(WIDTH / 2, HEIGHT / 2);
    const glm::ivec3 lit = Bytes(glm::vec3(ALBEDO) * (AMBIENT + INTENSITY));
    if (c.drawn) {
        EXPECT_TRUE(Near(centre, lit));
    } else {
        EXPECT_FALSE(Near(centre, lit, 40)) << "the box should not be drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RendererVisibility,
    ::testing::Values(
        VisibilityCase{"Active", [](engine::MeshRenderer&) {}, true},
        VisibilityCase{"ObjectInactive", [](engine::MeshRenderer& m) { m.GetGameObject().SetActive(false); }, false},
        VisibilityCase{"ParentInactive",
                       [](engine::MeshRenderer& m) { m.GetTransform().Parent()->GetGameObject().SetActive(false); },
                       false},
        VisibilityCase{"RendererDisabled", [](engine::MeshRenderer& m) { m.SetEnabled(false); }, false},
        VisibilityCase{"ObjectDestroyed",
                       [](engine::MeshRenderer& m) { engine::GameObject::Destroy(&m.GetGameObject()); }, false},
        VisibilityCase{"RendererDestroyed", [](engine::MeshRenderer& m) { engine::GameObject::Destroy(&m); }, false},
        VisibilityCase{"KeptAcrossLoads",
                       [](engine::MeshRenderer& m) { engine::SceneManager::DontDestroyOnLoad(&m.GetGameObject()); },
                       true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Renderer, WithoutACameraSaysSoOnceAndClearsToTheEmptyColour) {
    MakeShape(PrimitiveType::BOX, glm::vec3(0.0f), ALBEDO);
    Frames(3);
    const auto frame = Capture();
    EXPECT_TRUE(Near(frame.At(WIDTH / 2, HEIGHT / 2), Bytes(engine::Renderer::NO_CAMERA_COLOR)));
    EXPECT_EQ(log.Count("No active Camera"), 1);
}

class RendererManyInstances : public testing_support::RenderFixture,
                              public ::testing::WithParamInterface<PrimitiveType> {};

// More instances of a shape than one draw takes, in a grid that runs past the screen's edges
// (those reaching out of view are drawn apart): each cell shows its own colour, in its own
// place, whichever draw and copy of the mesh it fell to.
TEST_P(RendererManyInstances, EachInstanceKeepsItsPlaceAndColour) {
    engine::Camera* camera = MakeCamera({0, 0, -10}, glm::vec3(0.0f));
    MakeLight({0, 0, 1}, 0.0f, glm::vec3(1.0f));
    constexpr int COLUMNS = 16, ROWS = 24;
    constexpr float SPACING = 0.5f;
    static_assert(COLUMNS * ROWS > engine::Renderer::SHAPES_PER_DRAW);
    auto colorOf = [](int i) { return glm::vec4(i % 8 / 7.0f, i / 8 % 8 / 7.0f, i / 64 % 8 / 7.0f, 1.0f); };
    auto centerOf = [](int i) {
        return glm::vec3((i % COLUMNS - (COLUMNS - 1) * 0.5f) * SPACING, (i / COLUMNS - (ROWS - 1) * 0.5f) * SPACING, 0);
    };
    for (int i = 0; i < COLUMNS * ROWS; ++i) MakeShape(GetParam(), centerOf(i), colorOf(i), glm::vec3(0.8f * SPACING));

    const auto frame = Capture();
    const engine::RenderStats& stats = window->GetRenderer().LastFrame();
    EXPECT_EQ(stats.meshes + stats.culled, COLUMNS * ROWS);
    EXPECT_GT(stats.meshes, engine::Renderer::SHAPES_PER_DRAW);
    EXPECT_GT(stats.drawCalls, 2) << "more than one draw of shapes, then the sky";
    int seen = 0;
    for (int i = 0; i < COLUMNS * ROWS; ++i) {
        const glm::vec3 screen = camera->WorldToScreenPoint(centerOf(i) - glm::vec3(0, 0, 0.2f), WIDTH, HEIGHT);
        if (screen.x < 2 || screen.x > WIDTH - 3 || screen.y < 2 || screen.y > HEIGHT - 3) continue;
        ++seen;
        EXPECT_TRUE(Near(frame.At(screen), Bytes(glm::vec3(colorOf(i))))) << "instance " << i;
    }
    EXPECT_GT(seen, engine::Renderer::SHAPES_PER_DRAW);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RendererManyInstances, ::testing::Values(PrimitiveType::BOX, PrimitiveType::SPHERE),
                         [](const auto& info) { return std::string(engine::PRIMITIVE_TYPE_NAMES.Name(info.param)); });

// All in view and about as far away, so every round shape gets the same level of detail.
TEST_F(Renderer, DrawsEveryShapeInOneCallPerShape) {
    MakeCamera({0, 0, -5}, glm::vec3(0.0f));
    for (int i = 0; i < 12; ++i) {
        MakeShape(static_cast<PrimitiveType>(i % 5), {(i % 3 - 1) * 0.8f, (i / 3 - 1.5f) * 1.2f, 4}, ALBEDO,
                  glm::vec3(0.3f));
    }
    Frames(1);
    const engine::RenderStats& stats = window->GetRenderer().LastFrame();
    EXPECT_EQ(stats.meshes, 12);
    EXPECT_EQ(stats.culled, 0);
    EXPECT_EQ(stats.drawCalls, 5 + 1) << "one instanced draw per shape, then the sky";
    // The frame's count holds the same when nothing but the 3D pass draws.
    const engine::DrawStats& draws = window->GetRenderer().FrameDraws();
    EXPECT_EQ(draws.drawCalls, stats.drawCalls);
    EXPECT_EQ(draws.vertices, stats.vertices);
    Frames(1);
    EXPECT_EQ(window->GetRenderer().FrameDraws().drawCalls, 5 + 1) << "each frame counts afresh";
}

// Behind the camera, off to the side, past the far clip: none of them reach the GPU. A box
// mostly off the left edge still shows its visible part.
TEST_F(Renderer, LeavesOutWhatTheCameraCannotSee) {
    engine::Camera* camera = MakeCamera({0, 0, -5}, glm::vec3(0.0f));
    camera->SetClipPlanes(0.3f, 50.0f);
    MakeLight({0, 0, 1}, INTENSITY, AMBIENT);
    MakeShape(PrimitiveType::BOX, glm::vec3(0.0f), ALBEDO);
    const glm::vec4 edgeColor{0.1f, 0.9f, 0.2f, 1.0f};
    // The view is about 1.6 m either side of the middle here; this box reaches 0.4 m into it.
    MakeShape(PrimitiveType::BOX, {-2.2f, 0, 0}, edgeColor, {2, 1, 1});
    MakeShape(PrimitiveType::SPHERE, {0, 0, -10}, ALBEDO);   // behind
    MakeShape(PrimitiveType::BOX, {30, 0, 0}, ALBEDO);       // to the right
    MakeShape(PrimitiveType::CAPSULE, {0, 0, 60}, ALBEDO);   // past the far clip

    const auto frame = Capture();
    const engine::RenderStats& stats = window->GetRenderer().LastFrame();
    EXPECT_EQ(stats.meshes, 2);
    EXPECT_EQ(stats.culled, 3);
    EXPECT_TRUE(Near(frame.At(1, HEIGHT / 2), Bytes(glm::vec3(edgeColor) * (AMBIENT + INTENSITY)))) << "the edge box";
    EXPECT_TRUE(Near(frame.At(WIDTH / 2, HEIGHT / 2), Bytes(glm::vec3(ALBEDO) * (AMBIENT + INTENSITY))));
}

// Small on screen, a sphere is drawn from a coarser mesh, and still shows where it is.
TEST_F(Renderer, DrawsARoundShapeSmallOnScreenFromACoarserMesh) {
    const int sky = engine::Renderer::SKY_COLUMNS * engine::Renderer::SKY_ROWS * 6;
    MakeCamera({0, 0, -5}, glm::vec3(0.0f));
    MakeLight({0, 0, 1}, INTENSITY, AMBIENT);
    engine::MeshRenderer* sphere = MakeShape(PrimitiveType::SPHERE, glm::vec3(0.0f), ALBEDO, glm::vec3(4.0f));
    const glm::ivec3 lit = Bytes(glm::vec3(ALBEDO) * (AMBIENT + INTENSITY));

    EXPECT_TRUE(Near(Capture().At(WIDTH / 2, HEIGHT / 2), lit, 12));
    const int near = window->GetRenderer().LastFrame().vertices - sky;
    EXPECT_EQ(near, static_cast<int>(
                        engine::IndexedMesh::FromTriangles(engine::PrimitiveMesh::Build(PrimitiveType::SPHERE, 0))
                            .Vertices()
                            .size()));

    sphere->GetTransform().SetPosition({0, 0, 60});
    const glm::ivec3 centre = Capture().At(WIDTH / 2, HEIGHT / 2);
    EXPECT_TRUE(centre.g < 150 && centre.b < 120) << "ten pixels across, still there rather than the sky";
    const int far = window->GetRenderer().LastFrame().vertices - sky;
    EXPECT_EQ(window->GetRenderer().LastFrame().meshes, 1);
    EXPECT_LT(far, near / 4);
}

TEST_F(Renderer, LooksThroughTheFirstActiveCamera) {
    engine::Camera* first = MakeCamera({0, 0, -5}, glm::vec3(0.0f));
    MakeCamera({20, 0, -5}, {20, 0, 0});
    MakeLight({0, 0, 1}, INTENSITY, AMBIENT);
    MakeShape(PrimitiveType::BOX, glm::vec3(0.0f), {1, 0, 0, 1});
    MakeShape(PrimitiveType::BOX, {20, 0, 0}, {0, 0, 1, 1});

    EXPECT_GT(Capture().At(WIDTH / 2, HEIGHT / 2).r, 150);
    first->SetEnabled(false);
    const auto centre = Capture().At(WIDTH / 2, HEIGHT / 2);
    EXPECT_TRUE(centre.b > 150 && centre.r < 60) << "the second camera takes over";
}

// Two boxes in the same place: the one drawn last shows (depth test passes on equal depth).
// The loaded scenes are drawn before the kept one, each in creation order, so a box kept
// across loads stays on top of a newer one in the scene, and of an older one beside it.
TEST_F(Renderer, CoplanarShapesDrawSceneBySceneThenInCreationOrder) {
    MakeCamera({0, 0, -5}, glm::vec3(0.0f));
    MakeLight({0, 0, 1}, INTENSITY, AMBIENT);
    engine::MeshRenderer* kept = MakeShape(PrimitiveType::BOX, glm::vec3(0.0f), {1, 0, 0, 1});
    engine::SceneManager::DontDestroyOnLoad(&kept->GetGameObject());
    engine::MeshRenderer* newer = MakeShape(PrimitiveType::BOX, glm::vec3(0.0f), {0, 0, 1, 1});
    auto centre = Capture().At(WIDTH / 2, HEIGHT / 2);
    EXPECT_TRUE(centre.r > 150 && centre.b < 60) << "the kept box is drawn after the scene's";

    kept->SetEnabled(false);
    MakeShape(PrimitiveType::BOX, glm::vec3(0.0f), {0, 1, 0, 1});
    Frames(1);
    newer->SetEnabled(false);
    newer->SetEnabled(true);  // back in its own place, before the green one
    centre = Capture().At(WIDTH / 2, HEIGHT / 2);
    EXPECT_TRUE(centre.g > 150 && centre.b < 60) << "within a scene the later one is on top";
}

struct GroundFogCase {
    const char* name;
    glm::vec3 eye;
    glm::vec3 target;
    float turn = 0.0f;     // degrees about y
    bool sheared = false;  // turned inside a stretched parent: no discs of its own axes
    bool mirrored = false;  // scaled by -1 across its x
};

void PrintTo(const GroundFogCase& c, std::ostream* os) {
    *os << c.name;
}

class RendererGroundFog : public testing_support::RenderFixture, public ::testing::WithParamInterface<GroundFogCase> {};

// A ground plane that reaches from under the camera to past the fog's end is drawn in pieces,
// some fogged per face: every pixel of it must still show the fog of its own distance to
// within a step of colour, with no crack between pieces letting the sky through. Each pixel's
// centre is traced back to the plane to know what it should show.
TEST_P(RendererGroundFog, FogsEachPixelByItsDistanceAcrossThePieces) {
    const GroundFogCase& c = GetParam();
    engine::Camera* camera = MakeCamera(c.eye, c.target);
    const float fogStart = 15.0f, fogEnd = 40.0f;
    const glm::vec3 fogColor{0.9f, 0.1f, 0.6f};
    camera->SetFog(fogColor, fogStart, fogEnd);
    MakeLight({0, -1, 0}, INTENSITY, AMBIENT);
    const glm::vec2 low{-50, -10}, high{50, 90};
    engine::MeshRenderer* ground =
        MakeShape(PrimitiveType::PLANE, {0.5f * (low.x + high.x), 0, 0.5f * (low.y + high.y)}, ALBEDO,
                  {(c.mirrored ? -1.0f : 1.0f) * (high.x - low.x) / 10, 1, (high.y - low.y) / 10});
    ground->GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(0, c.turn, 0))));
    if (c.sheared) {
        engine::GameObject* parent = Make("Stretched");
        parent->GetTransform().SetLocalScale({1.5f, 1, 1});
        ground->GetTransform().SetParent(&parent->GetTransform(), false);
    }
    Frames(1);
    const glm::mat4 toWorld = ground->GetTransform().LocalToWorldMatrix(), toLocal = glm::inverse(toWorld);
    const glm::vec3 xAxis(toWorld[0]), zAxis(toWorld[2]);
    ASSERT_EQ(std::abs(glm::dot(xAxis, zAxis)) > 1e-3f * glm::length(xAxis) * glm::length(zAxis), c.sheared);

    const auto frame = Capture();
    const glm::vec3 lit = glm::vec3(ALBEDO) * (AMBIENT + INTENSITY);
    const glm::mat4 fromScreen = glm::inverse(camera->ProjectionMatrix(float(WIDTH) / HEIGHT) * camera->ViewMatrix());
    int checked = 0, wrong = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const glm::vec2 ndc((x + 0.5f) / WIDTH * 2 - 1, (y + 0.5f) / HEIGHT * 2 - 1);
            const glm::vec4 a = fromScreen * glm::vec4(ndc, -1, 1), b = fromScreen * glm::vec4(ndc, 1, 1);
            const glm::vec3 from = glm::vec3(a) / a.w, to = glm::vec3(b) / b.w;
            if (to.y >= 0.0f) continue;  // the ray misses the ground
            const glm::vec3 hit = from + (to - from) * (from.y / (from.y - to.y));
            // Clear of the plane's edges by about a unit: the pixel is the plane's alone.
            const glm::vec4 local = toLocal * glm::vec4(hit, 1.0f);
            if (std::abs(local.x) > 4.8f || std::abs(local.z) > 4.8f) continue;
            const float fog = glm::clamp((glm::distance(hit, c.eye) - fogStart) / (fogEnd - fogStart), 0.0f, 1.0f);
            ++checked;
            const auto shown = frame.At(x, y);
            if (!Near(shown, Bytes(glm::mix(lit, fogColor, fog)), 1)) {
                if (++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " at distance " << glm::distance(hit, c.eye) << ": "
                                  << Near(shown, Bytes(glm::mix(lit, fogColor, fog)), 1).message();
            }
        }
    }
    EXPECT_GT(checked, WIDTH * HEIGHT / 4);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Views, RendererGroundFog,
                         ::testing::Values(GroundFogCase{"Ahead", {0, 6, -5}, {0, 0, 20}},
                                           // Turned on the ground, looked at askew: its pieces follow its own axes.
                                           GroundFogCase{"Turned", {0, 6, -5}, {3, 0, 20}, 30.0f},
                                           // Above where the fog starts, looking down past the camera's foot.
                                           GroundFogCase{"FromHighAbove", {0, 20, 15}, {0, 0, 22}},
                                           GroundFogCase{"Sheared", {0, 6, -5}, {0, 0, 20}, 30.0f, true},
                                           GroundFogCase{"Mirrored", {0, 6, -5}, {3, 0, 20}, 30.0f, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A shape scaled by -1 along one axis (a level designer's quick mirror) is the same shape: it
// must be drawn exactly as the unmirrored one, neither culled away nor shown from inside.
class RendererMirrored : public testing_support::RenderFixture,
                         public ::testing::WithParamInterface<PrimitiveType> {};

TEST_P(RendererMirrored, DrawsAMirroredShapeAsItsMirrorImage) {
    const glm::vec3 scale{1.5f, 2.0f, 1.0f};
    MakeCamera({2.0f, 3.0f, -6.0f}, glm::vec3(0.0f));
    MakeLight({1, -1, 1}, INTENSITY, AMBIENT);
    engine::MeshRenderer* shape = MakeShape(GetParam(), glm::vec3(0.0f), ALBEDO, scale);
    shape->GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(10, 25, 0))));
    const auto plain = Capture();
    const glm::ivec3 sky = plain.At(1, 1);
    int covered = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) covered += plain.At(x, y) != sky;
    ASSERT_GT(covered, WIDTH * HEIGHT / 20) << "the shape should fill part of the view";
    // Each a mirror (an odd number of flips), and one that is only a half turn.
    for (glm::vec3 flip : {glm::vec3(-1, 1, 1), glm::vec3(1, -1, 1), glm::vec3(1, 1, -1), glm::vec3(-1, -1, -1),
                           glm::vec3(-1, 1, -1)}) {
        shape->GetTransform().SetLocalScale(scale * flip);
        const auto flipped = Capture();
        int differ = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) differ += !Near(flipped.At(x, y), plain.At(x, y), 1);
        EXPECT_LE(differ, WIDTH * HEIGHT / 500) << "scaled by " << flip.x << ", " << flip.y << ", " << flip.z;
    }
}

INSTANTIATE_TEST_SUITE_P(Primitives, RendererMirrored,
                         ::testing::Values(PrimitiveType::BOX, PrimitiveType::SPHERE, PrimitiveType::CAPSULE,
                                           PrimitiveType::CYLINDER),
                         [](const auto& info) { return std::string(engine::PRIMITIVE_TYPE_NAMES.Name(info.param)); });
