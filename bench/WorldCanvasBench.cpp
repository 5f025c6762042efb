// Frame time of the world-space UI under the offscreen driver at 540x960: fifty obstacles down
// the track, each a box carrying a world canvas with a dark plate and its hit points, as the
// game's levels will have them. Reports the world pass's draws and the allocations per frame
// (a steady frame should make none). Then the long level of bench/common/BigLevel.h as it is
// played, at 1080x1920 and 540x960, with the world pass's own figures of its last frame next
// to the frame's (DrawnLevel.h): every obstacle's number and every gate's label.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "bench/common/DrawnLevel.h"
#include "bench/common/OffscreenWindow.h"
#include "bench/common/SteadyFrames.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldCanvasRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

void BuildObstacles(engine::Scene& scene, int count) {
    auto* camera = engine::GameObject::Create("Camera", &scene);
    camera->GetTransform().SetPosition({0, 5, -8});
    camera->GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(18, 0, 0))));
    camera->AddComponent<engine::Camera>();
    engine::GameObject::Create("Sun", &scene)->AddComponent<engine::Light>();
    for (int i = 0; i < count; ++i) {
        const glm::vec3 at((i % 5) * 1.8f - 3.6f, 0.5f, 4.0f + (i / 5) * 6.0f);
        auto* box = engine::GameObject::Create("Obstacle", &scene);
        box->GetTransform().SetPosition(at);
        box->AddComponent<engine::MeshRenderer>()->SetColor({0.8f, 0.3f, 0.2f, 1});
        auto* sign = engine::GameObject::Create("HitPoints", &scene);
        sign->GetTransform().SetPosition(at + glm::vec3(0, 0, -0.51f));
        sign->GetTransform().SetLocalScale(glm::vec3(0.01f));
        sign->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WORLD_SPACE);
        sign->AddComponent<engine::RectTransform>()->SetSizeDelta({90, 60});
        sign->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.4f});
        auto* number = engine::GameObject::Create("Number", &scene);
        number->GetTransform().SetParent(&sign->GetTransform(), false);
        auto* text = number->AddComponent<engine::Text>();
        text->SetText(std::to_string(5 + i * 3));
        text->SetFontSize(48);
    }
}

void BM_WorldCanvases(benchmark::State& state) {
    engine::Runtime runtime;
    engine::Application::SetDevelopmentBuild(false);
    engine::Time::SetFixedStep(1.0f / 60.0f);
    auto window = bench_support::OffscreenWindow(state, 540, 960);
    if (!window) return;
    runtime.SetPlatform(window.get());
    BuildObstacles(runtime.Scenes().CreateScene("Track"), static_cast<int>(state.range(0)));
    bench_support::RunSteadyFrames(state, runtime);
    const engine::WorldCanvasStats& world = window->GetWorldCanvasRenderer().LastFrame();
    state.counters["canvases"] = world.canvases;
    state.counters["world_draws"] = world.drawCalls;
    runtime.SetPlatform(nullptr);
}

void BM_BigLevelWorldCanvases(benchmark::State& state) {
    bench_support::DrawnLevel level(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                       bench_support::LevelPhase::PLAYED);
    if (!level.Ready()) return;
    level.Run(state);
    const engine::WorldCanvasStats& world = level.Window().GetWorldCanvasRenderer().LastFrame();
    state.counters["canvases"] = world.canvases;
    state.counters["canvases_culled"] = world.culled;
    state.counters["world_quads"] = world.quads;
    state.counters["world_draws"] = world.drawCalls;
}

}  // namespace

BENCHMARK(BM_WorldCanvases)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BigLevelWorldCanvases)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->Iterations(bench_support::DRAWN_FRAMES / 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
