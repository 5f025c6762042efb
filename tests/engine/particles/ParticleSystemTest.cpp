// Particle systems as the engine runs them: emission by rate and bursts, lifetimes, one-shot
// and looping cycles, stop and clear, frozen time, the fixed buffer, children, and the
// scene-file fields.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "common/SceneFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/SceneFile.h"

namespace {

using engine::ParticleShape;
using engine::ParticleSystem;

class ParticleSystemTest : public testing_support::SceneFixture {
protected:
    // A quiet system: nothing plays until the test says so; long-lived, slow particles.
    ParticleSystem* MakeSystem(const std::string& name = "Fx", engine::GameObject* parent = nullptr) {
        auto* system = Make(name, parent)->AddComponent<ParticleSystem>();
        system->SetPlayOnAwake(false);
        system->SetEmissionRate(0.0f);
        system->SetStartLifetime(10.0f, 10.0f);
        system->SetStartSpeed(0.0f, 0.0f);
        system->SetDuration(10.0f);
        system->SetMaxParticles(1000);
        return system;
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRatePerSecondOfGameTime) {
    ParticleSystem* system = MakeSystem();
    system->SetEmissionRate(30.0f);
    system->Play();
    Seconds(1.0f);
    EXPECT_NEAR(static_cast<double>(system->ParticleCount()), 30.0, 1.0);
    Seconds(1.0f);
    EXPECT_NEAR(static_cast<double>(system->ParticleCount()), 60.0, 1.0);
}

// A burst fires once per cycle at its time; a looping system fires them again each cycle,
// a one-shot only in its single cycle.
TEST_F(ParticleSystemTest, FiresBurstsOncePerCycle) {
    struct Case {
        bool looping;
        std::size_t after2point1Seconds;
        bool emittingThen;
    };
    for (const Case c : {Case{true, 7 + 5 + 7 + 5 + 7, true}, Case{false, 7 + 5, false}}) {
        SCOPED_TRACE(c.looping ? "looping" : "one-shot");
        ParticleSystem* system = MakeSystem();
        system->SetDuration(1.0f);
        system->SetLooping(c.looping);
        system->Bursts() = {{0.0f, 7}, {0.5f, 5}};
        system->Play();
        Frames(1);
        EXPECT_EQ(system->ParticleCount(), 7u) << "the burst at 0 fires in the first frame";
        Seconds(2.1f);
        EXPECT_EQ(system->ParticleCount(), c.after2point1Seconds);
        EXPECT_EQ(system->IsEmitting(), c.emittingThen);
        system->Clear();
    }
}

// A one-shot stays alive while its last particles live, then ends by itself; a looping one
// never ends on its own.
TEST_F(ParticleSystemTest, OneShotEndsWhenItsLastParticleDiesLoopingGoesOn) {
    ParticleSystem* oneShot = MakeSystem("OneShot");
    ParticleSystem* looping = MakeSystem("Looping");
    for (ParticleSystem* s : {oneShot, looping}) {
        s->SetDuration(0.2f);
        s->SetStartLifetime(0.5f, 0.5f);
        s->Bursts() = {{0.0f, 10}};
        s->Play();
    }
    looping->SetLooping(true);
    Seconds(0.4f);
    EXPECT_EQ(oneShot->ParticleCount(), 10u) << "the burst lives its half second";
    EXPECT_FALSE(oneShot->IsEmitting());
    EXPECT_TRUE(oneShot->IsPlaying());
    EXPECT_TRUE(oneShot->IsAlive());
    Seconds(0.2f);
    EXPECT_EQ(oneShot->ParticleCount(), 0u);
    EXPECT_FALSE(oneShot->IsPlaying());
    EXPECT_FALSE(oneShot->IsAlive());
    Seconds(2.0f);
    EXPECT_TRUE(looping->IsPlaying());
    EXPECT_TRUE(looping->IsAlive());
    EXPECT_GT(looping->ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishClearRemovesThem) {
    ParticleSystem* system = MakeSystem();
    system->SetLooping(true);
    system->SetEmissionRate(60.0f);
    system->SetStartLifetime(0.5f, 0.5f);
    system->Play();
    Seconds(0.25f);
    const std::size_t before = system->ParticleCount();
    ASSERT_GT(before, 0u);
    system->Stop();
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_TRUE(system->IsAlive()) << "its particles still fly";
    Frames(1);
    EXPECT_LE(system->ParticleCount(), before) << "no new particles after a stop";
    Seconds(0.6f);
    EXPECT_EQ(system->ParticleCount(), 0u);
    EXPECT_FALSE(system->IsAlive());

    system->Play();
    Seconds(0.25f);
    system->Clear();
    EXPECT_EQ(system->ParticleCount(), 0u);
    EXPECT_TRUE(system->IsPlaying()) << "clearing leaves the emission as it was";
}

TEST_F(ParticleSystemTest, StandsStillAtTimeScaleZero) {
    ParticleSystem* system = MakeSystem();
    system->SetEmissionRate(30.0f);
    system->SetStartSpeed(2.0f, 2.0f);
    system->Play();
    Seconds(0.5f);
    const std::size_t count = system->ParticleCount();
    const glm::vec3 first = system->Particles()[0].position;
    const float age = system->Particles()[0].age;
    engine::Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(system->ParticleCount(), count);
    EXPECT_EQ(system->Particles()[0].position, first);
    EXPECT_EQ(system->Particles()[0].age, age);
    engine::Time::SetTimeScale(1.0f);
    Frames(1);
    EXPECT_NE(system->Particles()[0].position, first);
}

TEST_F(ParticleSystemTest, NeverEmitsBeyondItsBuffer) {
    ParticleSystem* system = MakeSystem();
    system->SetMaxParticles(20);
    system->SetEmissionRate(1000.0f);
    system->Bursts() = {{0.0f, 500}};
    system->Play();
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        ASSERT_LE(system->ParticleCount(), 20u);
    }
    EXPECT_EQ(system->ParticleCount(), 20u);
    EXPECT_EQ(system->Capacity(), 20u);
}

// Emission takes its draws from the shared generator, particle by particle in a fixed order,
// and leaves the generator where those draws end: a game drawing from it next gets the same
// values whatever the effects did, and an effect's particles follow from the seed alone.
TEST_F(ParticleSystemTest, EmissionDrawsFromTheSharedGeneratorInItsOrder) {
    constexpr std::uint32_t SEED = 0xC0FFEEu;
    constexpr int BURST = 3;
    const std::vector<glm::vec4> palette = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    for (const ParticleShape shape : {ParticleShape::CONE, ParticleShape::SPHERE}) {
        SCOPED_TRACE(engine::ParticleShapeName(shape));
        ParticleSystem* system = MakeSystem();
        system->SetShape(shape, 0.5f, 20.0f);
        system->SetStartLifetime(0.5f, 0.9f);
        system->SetStartSpeed(1.0f, 2.0f);
        system->SetStartSize(0.3f, 0.4f);
        system->SetStartColors(palette);
        system->Bursts() = {{0.0f, BURST}};
        system->Play();
        engine::Random::InitState(SEED);
        Frames(1);
        ASSERT_EQ(system->ParticleCount(), static_cast<std::size_t>(BURST));

        engine::RandomGenerator expected(SEED);
        for (int k = 0; k < BURST; ++k) {
            const engine::Particle& p = system->Particles()[k];
            expected.Range(0.0f, glm::two_pi<float>());  // around the axis
            expected.Value01();                            // off the axis (cone) or height (sphere)
            expected.Value01();                            // out from the centre
            expected.Range(1.0f, 2.0f);                    // speed
            EXPECT_EQ(bits(p.lifetime), bits(expected.Range(0.5f, 0.9f))) << "particle " << k;
            EXPECT_EQ(bits(p.size), bits(expected.Range(0.3f, 0.4f))) << "particle " << k;
            EXPECT_EQ(p.color, palette[static_cast<std::size_t>(expected.Range(0, 3))]) << "particle " << k;
        }
        EXPECT_EQ(engine::Random::Shared().NextUInt(), expected.NextUInt()) << "the generator after the burst";
        engine::GameObject::Destroy(&system->GetGameObject());
    }
}

// Particles live in the world: born where the emitter stands, left behind when it moves,
// falling under gravity.
TEST_F(ParticleSystemTest, SimulatesInWorldSpace) {
    ParticleSystem* system = MakeSystem();
    system->SetShape(ParticleShape::SPHERE, 0.0f);
    system->SetGravity(1.0f);
    system->Bursts() = {{0.0f, 3}};
    system->GetTransform().SetPosition({4.0f, 2.0f, -1.0f});
    system->Play();
    Frames(1);
    ASSERT_EQ(system->ParticleCount(), 3u);
    EXPECT_EQ(system->Particles()[0].position, glm::vec3(4.0f, 2.0f, -1.0f));
    system->GetTransform().SetPosition({40.0f, 0.0f, 0.0f});
    Seconds(0.5f);
    const engine::Particle& p = system->Particles()[0];
    EXPECT_FLOAT_EQ(p.position.x, 4.0f) << "moving the emitter leaves its particles behind";
    EXPECT_NEAR(p.velocity.y, -ParticleSystem::GRAVITY * 0.5f, 0.01f);
    EXPECT_LT(p.position.y, 2.0f);
}

// Cone particles fly up the object's +y, within the cone's angle.
// A step moves each particle by exactly the plain arithmetic, (v + fall) * keep then
// p + v * dt, ages it, and lets the last particle fill a dead one's place, in that order, so
// every value comes out bit for bit, whatever the drag, gravity and lifetimes, with deaths
// anywhere in the buffer.
TEST_F(ParticleSystemTest, StepsEveryParticleByThePlainArithmeticBitForBit) {
    struct Case {
        const char* name;
        float gravity, drag, minLife, maxLife, speed, radius, dt;
        glm::vec3 at;
    };
    const Case cases[] = {
        {"falling with drag, many deaths", 1.5f, 2.0f, 0.05f, 0.6f, 3.0f, 0.5f, 1.0f / 60.0f, {1, 2, 3}},
        {"weightless, no drag", 0.0f, 0.0f, 0.2f, 0.4f, 1.0f, 0.2f, 0.05f, {-4, 0, 7}},
        {"weightless and at rest", 0.0f, 0.0f, 0.1f, 0.3f, 0.0f, 0.0f, 1.0f / 30.0f, {0, 0, 0}},
        {"long step kills most at once", 0.7f, 0.3f, 0.01f, 2.0f, 5.0f, 1.0f, 0.5f, {0, 0, 0}},
    };
    auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* system = MakeSystem();
        system->GetTransform().SetPosition(c.at);
        system->SetGravity(c.gravity);
        system->SetDrag(c.drag);
        system->SetStartLifetime(c.minLife, c.maxLife);
        system->SetStartSpeed(c.speed * 0.5f, c.speed);
        system->SetShape(ParticleShape::SPHERE, c.radius);
        system->Bursts() = {{0.0f, 97}};
        system->Play();
        system->Simulate(1e-4f);  // the burst, and nothing else for the rest of the cycle
        ASSERT_EQ(system->ParticleCount(), 97u);
        for (int frame = 0; frame < 40 && system->ParticleCount() > 0; ++frame) {
            std::vector<engine::Particle> expected(system->Particles(), system->Particles() + system->ParticleCount());
            const glm::vec3 fall(0.0f, -ParticleSystem::GRAVITY * c.gravity * c.dt, 0.0f);
            const float keep = 1.0f / (1.0f + c.drag * c.dt);
            for (std::size_t i = 0; i < expected.size();) {
                engine::Particle& p = expected[i];
                p.age += c.dt;
                if (p.age >= p.lifetime) {
                    p = expected.back();
                    expected.pop_back();
                    continue;
                }
                p.velocity = (p.velocity + fall) * keep;
                p.position += p.velocity * c.dt;
                ++i;
            }
            system->Simulate(c.dt);
            ASSERT_EQ(system->ParticleCount(), expected.size()) << "frame " << frame;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                const engine::Particle& e = expected[i];
                const engine::Particle& a = system->Particles()[i];
                const float want[8] = {e.position.x, e.position.y, e.position.z, e.velocity.x,
                                       e.velocity.y, e.velocity.z, e.age,        e.lifetime};
                const float got[8] = {a.position.x, a.position.y, a.position.z, a.velocity.x,
                                      a.velocity.y, a.velocity.z, a.age,        a.lifetime};
                for (int k = 0; k < 8; ++k) {
                    ASSERT_EQ(bits(got[k]), bits(want[k]))
                        << "frame " << frame << ", particle " << i << ", value " << k << ": " << got[k] << " for "
                        << want[k];
                }
                ASSERT_EQ(a.color, e.color);
                ASSERT_EQ(bits(a.size), bits(e.size));
            }
        }
        EXPECT_EQ(system->ParticleCount(), 0u) << "every particle lives out its lifetime";
    }
}

TEST_F(ParticleSystemTest, ConeEmitsUpItsAxisWithinItsAngle) {
    ParticleSystem* system = MakeSystem();
    system->SetShape(ParticleShape::CONE, 0.5f, 20.0f);
    system->SetStartSpeed(1.0f, 1.0f);
    system->Bursts() = {{0.0f, 200}};
    system->Play();
    Frames(1);
    ASSERT_EQ(system->ParticleCount(), 200u);
    for (std::size_t i = 0; i < system->ParticleCount(); ++i) {
        const engine::Particle& p = system->Particles()[i];
        ASSERT_GE(p.velocity.y, std::cos(glm::radians(20.0f)) - 1e-4f);
        ASSERT_LE(glm::length(glm::vec2(p.position.x, p.position.z)), 0.5f + 1e-4f);
    }
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachChildSystems) {
    ParticleSystem* parent = MakeSystem("Parent");
    ParticleSystem* child = MakeSystem("Child", &parent->GetGameObject());
    child->SetLooping(true);
    child->SetEmissionRate(30.0f);
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    Seconds(0.5f);
    EXPECT_GT(child->ParticleCount(), 0u);
    parent->Stop();
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_TRUE(parent->IsAlive()) << "the child's particles keep the effect alive";
    EXPECT_FALSE(parent->IsAlive(false));
    parent->Clear();
    EXPECT_EQ(child->ParticleCount(), 0u);
    parent->Play(false);
    EXPECT_FALSE(child->IsPlaying());
}

TEST_F(ParticleSystemTest, PlaysOnAwakeFromItsFirstFrame) {
    auto* system = Make("Fx")->AddComponent<ParticleSystem>();
    EXPECT_FALSE(system->IsPlaying());
    Frames(1);
    EXPECT_TRUE(system->IsPlaying());
}

// What the renderer draws: the lifetime fade, the tint and the "_Scale" material float.
TEST_F(ParticleSystemTest, DrawnColourAndSizeFollowLifetimeTintAndScale) {
    ParticleSystem* system = MakeSystem();
    system->SetStartLifetime(1.0f, 1.0f);
    system->SetStartSize(0.4f, 0.4f);
    system->SetStartColor({1.0f, 0.5f, 0.0f, 1.0f});
    system->SetEndColor({1.0f, 1.0f, 1.0f, 0.0f});
    system->SetEndSize(0.5f);
    system->SetTint({0.5f, 1.0f, 1.0f, 1.0f});
    system->SetFloat(ParticleSystem::SCALE_PARAMETER, 2.0f);
    engine::Particle p;
    p.color = {1.0f, 0.5f, 0.0f, 1.0f};
    p.size = 0.4f;
    p.lifetime = 1.0f;
    p.age = 0.5f;
    EXPECT_EQ(system->DrawnColor(p), glm::vec4(0.5f, 0.5f, 0.0f, 0.5f));
    EXPECT_FLOAT_EQ(system->DrawnSize(p), 0.4f * 0.75f * 2.0f);
    EXPECT_FLOAT_EQ(system->GetFloat("_Other", 7.0f), 7.0f);
}

// The palette is replaced by one constant colour, as a tinted play needs.
TEST_F(ParticleSystemTest, StartColourReplacesThePalette) {
    ParticleSystem* system = MakeSystem();
    system->SetStartColors({{1, 0, 0, 1}, {0, 1, 0, 1}});
    system->SetStartColor({0.2f, 0.4f, 0.6f, 1.0f});
    system->Bursts() = {{0.0f, 20}};
    system->Play();
    Frames(1);
    for (std::size_t i = 0; i < system->ParticleCount(); ++i) {
        ASSERT_EQ(system->Particles()[i].color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    }
}

TEST_F(ParticleSystemTest, DisabledOrDestroyedSystemsLeaveTheSimulation) {
    ParticleSystem* system = MakeSystem();
    system->SetLooping(true);
    system->SetEmissionRate(60.0f);
    system->Play();
    Frames(5);
    ASSERT_NE(engine::ParticleSimulation::Current(), nullptr);
    EXPECT_EQ(engine::ParticleSimulation::Current()->Count(), 1u);
    const std::size_t count = system->ParticleCount();
    system->SetEnabled(false);
    Frames(5);
    EXPECT_EQ(system->ParticleCount(), count);
    EXPECT_EQ(engine::ParticleSimulation::Current()->Count(), 0u);
    system->SetEnabled(true);
    engine::GameObject::Destroy(&system->GetGameObject());
    Frames(2);
    EXPECT_EQ(engine::ParticleSimulation::Current()->Count(), 0u);
}

// A pool hands a used effect out again: it starts over as a new one, played on awake from the
// beginning of its cycle, with nothing left of its last particles or its emission.
TEST_F(ParticleSystemTest, ARestartedSystemPlaysExactlyAsANewOne) {
    auto shape = [](ParticleSystem& system) {
        system.SetLooping(true);
        system.SetDuration(0.7f);
        system.SetEmissionRate(25.0f);
        system.SetStartLifetime(10.0f, 10.0f);
        system.SetMaxParticles(1000);
    };
    auto* used = Make("Used")->AddComponent<ParticleSystem>();
    shape(*used);
    Frames(47);  // mid-cycle, with a part of a particle owed
    ASSERT_GT(used->ParticleCount(), 0u);
    used->GetGameObject().SetActive(false);
    engine::Runtime::Get().Restart(used->GetGameObject());
    EXPECT_FALSE(used->IsPlaying());
    EXPECT_EQ(used->ParticleCount(), 0u);
    EXPECT_EQ(used->PlaybackTime(), 0.0f);

    auto* fresh = Make("Fresh")->AddComponent<ParticleSystem>();
    shape(*fresh);
    used->GetGameObject().SetActive(true);
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        ASSERT_EQ(used->IsPlaying(), fresh->IsPlaying()) << frame;
        ASSERT_EQ(used->ParticleCount(), fresh->ParticleCount()) << frame;
        ASSERT_EQ(used->PlaybackTime(), fresh->PlaybackTime()) << frame;
    }
    EXPECT_TRUE(fresh->IsPlaying());
}

// A malformed field: one line naming the object and the field's fix, and a safe value.
TEST_F(ParticleSystemTest, ReportsBadFieldsInOneLineEach) {
    struct Case {
        const char* field;
        nlohmann::ordered_json value;
        const char* message;
    };
    const Case cases[] = {
        {"shape", "TORUS", "unknown shape 'TORUS'; use SPHERE or CONE"},
        {"maxParticles", 0, "maxParticles 0 is outside 1 to 10000"},
        {"duration", -1, "duration -1 must be above 0"},
    };
    engine::EngineTypes::Register();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        log.Clear();
        nlohmann::ordered_json doc = {
            {"objects",
             {{{"name", "Smoke"}, {"components", {{{"type", "ParticleSystem"}, {"fields", {{c.field, c.value}}}}}}}}}};
        std::string error;
        std::vector<engine::GameObject*> roots;
        ASSERT_TRUE(engine::SceneFile::Load(doc, "Fx.scene", MainScene(), error, &roots)) << error;
        EXPECT_EQ(log.Errors().size(), 1u);
        EXPECT_TRUE(log.Contains(c.message));
        EXPECT_TRUE(log.Contains("'Smoke'"));
        auto* system = roots.at(0)->GetComponent<ParticleSystem>();
        ASSERT_NE(system, nullptr);
        EXPECT_GE(system->Duration(), 0.01f);
    }
}

}  // namespace
