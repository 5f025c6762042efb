#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/Template.h"
#include "render/RenderFixture.h"

using engine::PrimitiveType;
using testing_support::Bytes;
using testing_support::Near;

class ParticleRender : public testing_support::RenderFixture {};

// A burst in front of a box covers it in its own colour, blended and soft: the centre of the
// sprite is the particle's colour (lightened at the core), its rim fades into the box behind.
// A burst behind the box is hidden by it.
TEST_F(ParticleRender, BurstDrawsOverTheSceneAndBehindNearerGeometry) {
    engine::Camera* camera = MakeCamera({0, 0, -8}, glm::vec3(0.0f));
    MakeLight({0, 0, 1}, 0.5f, glm::vec3(0.4f));
    const glm::vec4 boxColor{0.2f, 0.3f, 0.9f, 1.0f};
    MakeShape(PrimitiveType::BOX, {0, 0, 0}, boxColor, glm::vec3(3.0f, 6.0f, 1.0f));

    auto makeBurst = [&](const glm::vec3& at) {
        auto* system = Make("Burst")->AddComponent<engine::ParticleSystem>();
        system->SetPlayOnAwake(false);
        system->SetEmissionRate(0.0f);
        system->SetDuration(5.0f);
        system->SetStartLifetime(5.0f, 5.0f);
        system->SetStartSpeed(0.0f, 0.0f);
        system->SetStartSize(1.5f, 1.5f);
        system->SetShape(engine::ParticleShape::SPHERE, 0.0f);
        system->SetStartColor({1.0f, 0.0f, 0.0f, 1.0f});
        system->SetEndColor(glm::vec4(1.0f));
        system->Bursts() = {{0.0f, 1}};
        system->GetTransform().SetPosition(at);
        system->Play();
        return system;
    };
    makeBurst({0.0f, 1.5f, -2.0f});  // in front of the box
    makeBurst({0.0f, -1.5f, 2.0f});  // behind it
    makeBurst({0.0f, 0.0f, -12.0f});  // behind the camera: never handed to the GPU
    makeBurst({9.0f, 0.0f, 0.0f});    // well off to the side

    Frames(1);
    const auto frame = Capture();
    const auto front = frame.At(camera->WorldToScreenPoint({0.0f, 1.5f, -2.0f}, WIDTH, HEIGHT));
    EXPECT_GT(front.r, 200) << "the sprite's core is red";
    EXPECT_LT(front.b, 140) << "and hides the blue box";
    const auto rim = frame.At(camera->WorldToScreenPoint({0.65f, 1.5f, -2.0f}, WIDTH, HEIGHT));
    EXPECT_GT(rim.b, 60) << "the rim lets the box through";
    EXPECT_GT(rim.r, 30) << "but still shows the sprite";
    const glm::vec3 behind = camera->WorldToScreenPoint({0.0f, -1.5f, 2.0f}, WIDTH, HEIGHT);
    const glm::ivec3 box = Bytes(glm::vec3(boxColor) * (glm::vec3(0.4f) + 0.5f));
    EXPECT_TRUE(Near(frame.At(behind), box, 6)) << "the burst behind the box is hidden";
    EXPECT_EQ(window->GetRenderer().LastFrame().particles, 2);
}

namespace {
// One opaque-cored sprite standing still at `at` for the whole test.
engine::ParticleSystem* MakeSprite(engine::GameObject* object, const glm::vec3& at, const glm::vec4& color) {
    auto* system = object->AddComponent<engine::ParticleSystem>();
    system->SetPlayOnAwake(false);
    system->SetEmissionRate(0.0f);
    system->SetDuration(5.0f);
    system->SetStartLifetime(5.0f, 5.0f);
    system->SetStartSpeed(0.0f, 0.0f);
    system->SetStartSize(2.0f, 2.0f);
    system->SetShape(engine::ParticleShape::SPHERE, 0.0f);
    system->SetStartColor(color);
    system->SetEndColor(glm::vec4(1.0f));
    system->Bursts() = {{0.0f, 1}};
    system->GetTransform().SetPosition(at);
    system->Play();
    return system;
}
}  // namespace

// Sprites of different effects on one line of sight: the nearer covers the farther whichever
// of their objects comes first in the scene (blended without depth writes, the order of the
// draw is all that decides).
TEST_F(ParticleRender, TheNearerSpriteCoversTheFartherWhateverTheSceneOrder) {
    const glm::vec3 eye{0, 0, -8};
    engine::Camera* camera = MakeCamera(eye, glm::vec3(0.0f));
    // Left: the near effect's object comes first; right: the far one's. Each pair lies on one
    // line of sight, 6 and 10 units away.
    struct Pair {
        glm::vec3 nearPoint;
        bool nearFirst;
    };
    const Pair pairs[] = {{{-1.0f, 0.0f, -2.0f}, true}, {{1.0f, 0.0f, -2.0f}, false}};
    for (const Pair& pair : pairs) {
        const glm::vec3 farPoint = eye + (pair.nearPoint - eye) * (10.0f / 6.0f);
        engine::GameObject* first = Make("First");
        engine::GameObject* second = Make("Second");
        MakeSprite(pair.nearFirst ? first : second, pair.nearPoint, {1, 0, 0, 1});
        MakeSprite(pair.nearFirst ? second : first, farPoint, {0, 1, 0, 1});
    }
    Frames(1);
    const auto frame = Capture();
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.nearFirst ? "near effect made first" : "far effect made first");
        const auto centre = frame.At(camera->WorldToScreenPoint(pair.nearPoint, WIDTH, HEIGHT));
        EXPECT_GT(centre.r, 200);
        EXPECT_LT(centre.g, 100) << "the far green sprite shows through the near red one";
    }
    EXPECT_EQ(window->GetRenderer().FrameDraws().drawCalls, 2) << "the sky, then every sprite in one draw";
}

// The shipped effects at their busiest: every particle alive is drawn, none held back by a
// limit of the renderer's, so a fire or a confetti burst looks as its template says.
TEST_F(ParticleRender, DrawsEveryLiveParticleOfTheShippedEffects) {
    engine::EngineTypes::Register();
    // Far enough back that every spark stays in view: only what the camera cannot see is left out.
    MakeCamera({0, 2, -80}, glm::vec3(0.0f));
    std::vector<engine::ParticleSystem*> systems;
    for (const char* name : {"FireParticle", "ConfettiParticle", "CoinsParticle", "PowerUpParticle",
                             "BotSpawnParticle"}) {
        auto effect = engine::Template::Load(name);
        ASSERT_NE(effect, nullptr) << name;
        for (int copy = 0; copy < 3; ++copy) {
            engine::GameObject* root = engine::Instantiator::Instantiate(
                *effect, nullptr, {static_cast<float>(copy) - 1.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
            auto* system = root->GetComponent<engine::ParticleSystem>();
            ASSERT_NE(system, nullptr) << name;
            system->Play();
            systems.push_back(system);
        }
    }
    std::size_t busiest = 0;
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        std::size_t alive = 0;
        for (const engine::ParticleSystem* system : systems) alive += system->ParticleCount();
        ASSERT_EQ(static_cast<std::size_t>(window->GetRenderer().LastFrame().particles), alive) << "frame " << frame;
        busiest = std::max(busiest, alive);
    }
    EXPECT_GT(busiest, 3u * 120u) << "the effects should have been at full strength";
}

// The sprite's soft rim shows all the way round, between the corners of the polygon it is
// drawn on as much as towards them: no direction of the disc is clipped away.
TEST_F(ParticleRender, TheRimShowsAllTheWayRound) {
    engine::Camera* camera = MakeCamera({0, 0, -8}, glm::vec3(0.0f));
    MakeLight({0, 0, 1}, 0.5f, glm::vec3(0.4f));
    const glm::vec4 boxColor{0.2f, 0.3f, 0.9f, 1.0f};
    MakeShape(PrimitiveType::BOX, {0, 0, 2}, boxColor, glm::vec3(20.0f, 20.0f, 1.0f));
    auto* sprite = MakeSprite(Make("Sprite"), glm::vec3(0.0f), {1, 0, 0, 1});
    sprite->SetStartSize(4.0f, 4.0f);
    Frames(1);
    const auto frame = Capture();
    const glm::ivec3 box = Bytes(glm::vec3(boxColor) * (glm::vec3(0.4f) + 0.5f));
    for (int step = 0; step < 16; ++step) {
        const float angle = glm::radians(22.5f * static_cast<float>(step));
        const glm::vec3 rim = 1.6f * glm::vec3(std::cos(angle), std::sin(angle), 0.0f);  // r = 0.8 of the disc
        const auto pixel = frame.At(camera->WorldToScreenPoint(rim, WIDTH, HEIGHT));
        EXPECT_GT(pixel.r, box.r + 30) << "no sprite at " << 22.5f * static_cast<float>(step) << " degrees";
        EXPECT_GT(pixel.b, 60) << "the box shows through the rim at " << 22.5f * static_cast<float>(step) << " degrees";
    }
    const auto outside = frame.At(camera->WorldToScreenPoint({2.4f, 0.0f, 0.0f}, WIDTH, HEIGHT));
    EXPECT_TRUE(Near(outside, box, 6)) << "past the disc the box is untouched";
}

struct ParticleFogCase {
    const char* name;
    float distance;
    float fog;  // expected share of fog colour
};

class ParticleFog : public testing_support::RenderFixture, public ::testing::WithParamInterface<ParticleFogCase> {};

// A sprite is fogged by its centre's distance like the meshes, and the fog covers its bright
// core as much as its rim: lightened towards white, then mixed with the fog colour, so past
// the fog's end its centre is the fog colour alone.
TEST_P(ParticleFog, FogsTheLightenedCoreByTheCentresDistance) {
    const ParticleFogCase& c = GetParam();
    const glm::vec3 fogColor{0.9f, 0.1f, 0.6f};
    engine::Camera* camera = MakeCamera(glm::vec3(0.0f), {0, 0, 1});
    camera->SetFog(fogColor, 10.0f, 20.0f);
    const glm::vec4 color{0.2f, 0.6f, 0.4f, 1.0f};
    const glm::vec3 at{0.0f, 0.0f, c.distance};
    auto* sprite = MakeSprite(Make("Sprite"), at, color);
    sprite->SetEndColor(color);
    sprite->SetStartSize(0.4f * c.distance, 0.4f * c.distance);  // the same 30-odd pixels across at every distance
    Frames(1);
    const glm::vec3 core = glm::mix(glm::vec3(color), glm::vec3(1.0f), 0.35f);
    const auto centre = Capture().At(camera->WorldToScreenPoint(at, WIDTH, HEIGHT));
    EXPECT_TRUE(Near(centre, Bytes(glm::mix(core, fogColor, c.fog)), 4));
}

INSTANTIATE_TEST_SUITE_P(Distances, ParticleFog,
                         ::testing::Values(ParticleFogCase{"BeforeStart", 6.0f, 0.0f},
                                           ParticleFogCase{"Halfway", 15.0f, 0.5f},
                                           ParticleFogCase{"PastEnd", 30.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PlacedSpriteCase {
    const char* name;
    glm::vec3 at;
    float size;
};

class PlacedSprite : public testing_support::RenderFixture, public ::testing::WithParamInterface<PlacedSpriteCase> {};

// Wherever a sprite stands in the view, off its centre either way or near the camera, its
// core is where its centre projects, its soft rim shows all round at 0.8 of its radius, and
// past its edge (1.12 of its radius) the scene is untouched: each pixel finds its place in the
// disc from the window, whose two axes and scale must all be the view's.
TEST_P(PlacedSprite, KeepsItsPlaceAndSizeOnScreen) {
    const PlacedSpriteCase& c = GetParam();
    engine::Camera* camera = MakeCamera({0, 0, -8}, glm::vec3(0.0f));  // looking along +z: sprites face -z
    MakeLight({0, 0, 1}, 0.5f, glm::vec3(0.4f));
    const glm::vec4 boxColor{0.2f, 0.3f, 0.9f, 1.0f};
    MakeShape(PrimitiveType::BOX, {0, 0, 2}, boxColor, glm::vec3(20.0f, 20.0f, 1.0f));
    auto* sprite = MakeSprite(Make("Sprite"), c.at, {1, 0, 0, 1});
    sprite->SetStartSize(c.size, c.size);
    Frames(1);
    const auto frame = Capture();
    const glm::ivec3 box = Bytes(glm::vec3(boxColor) * (glm::vec3(0.4f) + 0.5f));
    EXPECT_GT(frame.At(camera->WorldToScreenPoint(c.at, WIDTH, HEIGHT)).r, 200) << "no core at the centre";
    const float radius = 0.5f * c.size;
    for (int step = 0; step < 8; ++step) {
        const float angle = glm::radians(45.0f * static_cast<float>(step));
        const glm::vec3 way(std::cos(angle), std::sin(angle), 0.0f);
        const auto rim = frame.At(camera->WorldToScreenPoint(c.at + 0.8f * radius * way, WIDTH, HEIGHT));
        EXPECT_GT(rim.r, box.r + 30) << "no rim at " << 45 * step << " degrees";
        const auto past = frame.At(camera->WorldToScreenPoint(c.at + 1.12f * radius * way, WIDTH, HEIGHT));
        EXPECT_TRUE(Near(past, box, 6)) << "the sprite reaches past its edge at " << 45 * step << " degrees";
    }
}

INSTANTIATE_TEST_SUITE_P(Places, PlacedSprite,
                         ::testing::Values(PlacedSpriteCase{"UpperLeft", {-1.3f, 3.0f, 0.0f}, 1.6f},
                                           PlacedSpriteCase{"LowerRight", {1.3f, -3.2f, 0.0f}, 1.6f},
                                           PlacedSpriteCase{"NearTheCamera", {0.3f, 0.8f, -4.0f}, 1.2f}),
                         [](const auto& info) { return std::string(info.param.name); });
