#include "common/AllocationCounter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldCanvasRenderer.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "render/RenderFixture.h"

using testing_support::g_allocations;
using testing_support::g_counting;

class SteadyFrame : public testing_support::RenderFixture {};

// Nothing changes between these frames, so drawing them must reuse every buffer.
TEST_F(SteadyFrame, RenderingAllocatesNothing) {
#ifndef JETLINE_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocations are counted in builds without sanitizers";
#endif
    MakeCamera({0, 6, -12}, {0, 0, 20});
    MakeLight({0.3f, -0.8f, 1}, 0.7f, glm::vec3(0.35f));
    for (int i = 0; i < 200; ++i) {
        MakeShape(static_cast<engine::PrimitiveType>(i % engine::PRIMITIVE_TYPE_COUNT),
                  {(i % 10) - 4.5f, 0.5f, (i / 10) * 2.0f}, {0.8f, 0.6f, 0.4f, 1.0f});
    }
    Frames(3);
    g_allocations = 0;
    g_counting = true;
    Frames(10);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(window->GetRenderer().LastFrame().meshes, 200);
}

// A shown screen that does not change: its images are redrawn and its texts reused, not
// rasterised again, while the pointer comes and goes over a button (no click handler runs).
TEST_F(SteadyFrame, DrawingAndTouchingTheUIAllocatesNothing) {
#ifndef JETLINE_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocations are counted in builds without sanitizers";
#endif
    MakeCamera({0, 6, -12}, {0, 0, 20});
    auto* canvas = Make("Hud")->AddComponent<engine::Canvas>();
    engine::Button* button = nullptr;
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* row = Make("Row", &canvas->GetGameObject());
        auto* rect = row->AddComponent<engine::RectTransform>();
        rect->SetAnchoredPosition({0.0f, 300.0f * (i - 2)});
        rect->SetSizeDelta({800, 200});
        if (i == 0) {
            button = row->AddComponent<engine::Button>();
        } else {
            row->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.1f, 0.6f});
        }
        auto* label = Make("Label", row)->AddComponent<engine::Text>();
        label->SetText(i == 0 ? "NEXT" : "Level 12");
    }
    Frames(3);
    // Scripted up front: queueing an event is itself an allocation. (54, 150) from the top
    // is on the button.
    engine::InputScript script;
    const long long next = engine::Time::FrameCount() + 1;
    script.Add({next + 1, engine::InputEvent::Type::DOWN, 54, 150});
    script.Add({next + 5, engine::InputEvent::Type::UP, 54, 150});
    window->SetInputScript(std::move(script));
    g_allocations = 0;
    g_counting = true;
    Frames(4);
    const bool pressed = button->IsPressed();
    Frames(4);
    g_counting = false;
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(window->GetCanvasRenderer().LastFrame().texts, 4);
    EXPECT_EQ(window->GetCanvasRenderer().LastFrame().rasterised, 0);
}

// Fifty obstacles down the track, each with its hit points on a world canvas over a dark
// plate, every other one with a picture: the world pass gathers, sorts and uploads them every
// frame from reused storage.
TEST_F(SteadyFrame, DrawingManyWorldCanvasesAllocatesNothing) {
#ifndef JETLINE_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocations are counted in builds without sanitizers";
#endif
    MakeCamera({0, 6, -12}, {0, 0, 20});
    for (int i = 0; i < 50; ++i) {
        engine::GameObject* obstacle = Make("Obstacle");
        obstacle->GetTransform().SetPosition({(i % 5) * 2.0f - 4.0f, 1.0f, (i / 5) * 4.0f});
        obstacle->GetTransform().SetLocalScale(glm::vec3(0.01f));
        obstacle->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WORLD_SPACE);
        obstacle->AddComponent<engine::RectTransform>()->SetSizeDelta({150, 100});
        obstacle->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.5f});
        auto* label = Make("HitPoints", obstacle)->AddComponent<engine::Text>();
        label->SetText(std::to_string(10 + i));
        label->SetFontSize(60);
        if (i % 2 == 0) {
            auto* icon = Make("Icon", obstacle)->AddComponent<engine::Image>();
            icon->SetSprite(engine::Resources::LoadSprite("People"));
        }
    }
    Frames(3);
    g_allocations = 0;
    g_counting = true;
    Frames(10);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    const engine::WorldCanvasStats& world = window->GetWorldCanvasRenderer().LastFrame();
    EXPECT_EQ(world.canvases, 50);
    EXPECT_EQ(world.texts, 50);
    EXPECT_EQ(world.rasterised, 0);
    EXPECT_EQ(world.quads, 50 + 25 + 50 * 2) << "plates, pictures, and a quad per digit";
    EXPECT_EQ(world.drawCalls, 2) << "all of it over the UI atlas: colour, then depth";
    EXPECT_TRUE(log.Errors().empty());
}

// Effects playing steadily (looping emitters replacing the particles that die, bursts that
// restart) reuse their fixed buffers and the renderer's instance storage.
TEST_F(SteadyFrame, PlayingParticlesAllocatesNothing) {
#ifndef JETLINE_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocations are counted in builds without sanitizers";
#endif
    MakeCamera({0, 6, -12}, {0, 0, 20});
    MakeLight({0.3f, -0.8f, 1}, 0.7f, glm::vec3(0.35f));
    std::vector<engine::ParticleSystem*> systems;
    for (int i = 0; i < 10; ++i) {
        auto* system = Make("Fx")->AddComponent<engine::ParticleSystem>();
        system->SetMaxParticles(100);
        system->SetLooping(i % 2 == 0);
        system->SetEmissionRate(80.0f);
        system->Bursts() = {{0.0f, 20}};
        system->SetStartLifetime(0.3f, 0.8f);
        system->SetStartColors({{1, 0, 0, 1}, {0, 1, 0, 1}});
        system->GetTransform().SetPosition({(i % 5) * 2.0f - 4.0f, 1.0f, (i / 5) * 3.0f});
        systems.push_back(system);
    }
    Frames(30);
    g_allocations = 0;
    g_counting = true;
    for (int frame = 0; frame < 60; ++frame) {
        if (frame % 20 == 0) {
            for (auto* system : systems) {
                system->Stop();
                system->SetStartColor({0.2f, 0.8f, 1.0f, 1.0f});
                system->SetFloat(engine::ParticleSystem::SCALE_PARAMETER, 1.0f + frame * 0.01f);
                system->Play();
            }
        }
        Frames(1);
    }
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_GT(window->GetRenderer().LastFrame().particles, 100);
}
