#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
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
