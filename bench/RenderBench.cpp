// Frame time of the window backend under the offscreen driver, at a phone's 1080x1920 and at
// half that: 500 boxes along a track under a camera, a sun, sky and fog; the long level of
// bench/common/BigLevel.h as it is played (see DrawnLevel.h for its counters); and each
// shipped level played for a few seconds from its start (a shorter run per level). Each
// iteration is one whole engine frame (events, update, render, present) and waits for the GPU
// to finish, so the figure is what a player's frame would cost on this machine's driver.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/platform/GL.h"
#include <glm/gtc/quaternion.hpp>

#include "bench/common/DrawnLevel.h"
#include "bench/common/OffscreenWindow.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr int BOXES = 500;

void BuildTrack(engine::Scene& scene) {
    auto* camera = engine::GameObject::Create("Camera", &scene);
    camera->GetTransform().SetPosition({0, 5, -8});
    camera->GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(18, 0, 0))));
    camera->AddComponent<engine::Camera>();
    auto* sun = engine::GameObject::Create("Sun", &scene);
    sun->GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(50, -30, 0))));
    sun->AddComponent<engine::Light>();
    auto* floor = engine::GameObject::Create("Floor", &scene);
    floor->GetTransform().SetPosition({0, 0, 100});
    floor->GetTransform().SetLocalScale({1, 1, 22});
    auto* floorMesh = floor->AddComponent<engine::MeshRenderer>();
    floorMesh->SetPrimitive(engine::PrimitiveType::PLANE);
    floorMesh->SetColor({0.55f, 0.75f, 0.45f, 1});
    for (int i = 0; i < BOXES; ++i) {
        auto* box = engine::GameObject::Create("Box", &scene);
        box->GetTransform().SetPosition({(i % 10) - 4.5f, 0.5f, (i / 10) * 4.0f});
        box->GetTransform().SetRotation(glm::quat(glm::vec3(0, 0.1f * i, 0)));
        auto* mesh = box->AddComponent<engine::MeshRenderer>();
        mesh->SetColor({0.4f + 0.001f * i, 0.5f, 0.9f - 0.001f * i, 1});
    }
}

void BM_RenderBoxes(benchmark::State& state) {
    engine::Runtime runtime;
    engine::Application::SetDevelopmentBuild(false);
    engine::Time::SetFixedStep(1.0f / 60.0f);
    auto window =
        bench_support::OffscreenWindow(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!window) return;
    runtime.SetPlatform(window.get());
    BuildTrack(runtime.Scenes().CreateScene("Track"));
    for (int i = 0; i < 5; ++i) runtime.Step(1.0f / 60.0f);

    for (auto _ : state) {
        runtime.Step(1.0f / 60.0f);
        glFinish();
    }
    state.counters["meshes"] = window->GetRenderer().LastFrame().meshes;
    state.counters["draw_calls"] = window->GetRenderer().FrameDraws().drawCalls;
    state.counters["vertices"] = static_cast<double>(window->GetRenderer().FrameDraws().vertices);
    state.counters["peak_rss_mb"] = bench_support::PeakRssMegabytes();
    runtime.SetPlatform(nullptr);
}

void RunBigLevel(benchmark::State& state, bench_support::DrawnLevel::Pacing pacing) {
    bench_support::DrawnLevel level(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                       bench_support::LevelPhase::PLAYED);
    if (!level.Ready()) return;
    level.Run(state, pacing);
}

void BM_BigLevelPlayed(benchmark::State& state) { RunBigLevel(state, bench_support::DrawnLevel::Pacing::WAIT_EACH_FRAME); }

// The same run with frames back to back, as the game's loop runs them.
void BM_BigLevelPipelined(benchmark::State& state) {
    RunBigLevel(state, bench_support::DrawnLevel::Pacing::BACK_TO_BACK);
}

void BM_ShippedLevelPlayed(benchmark::State& state) {
    bench_support::DrawnLevel level(state, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
                                       bench_support::LevelPhase::PLAYED, static_cast<int>(state.range(0)));
    if (!level.Ready()) return;
    level.Run(state);
}

// Both ways of timing the big level run at a phone's two sizes, frame by frame.
void BigLevelRuns(benchmark::internal::Benchmark* b) {
    b->Args({1080, 1920})
        ->Args({540, 960})
        ->Iterations(bench_support::DRAWN_FRAMES)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

void ShippedLevels(benchmark::internal::Benchmark* b) {
    for (int level = 1; level <= bench_support::SHIPPED_LEVELS; ++level) {
        b->Args({level, 1080, 1920});
        b->Args({level, 540, 960});
    }
}

}  // namespace

BENCHMARK(BM_RenderBoxes)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BigLevelPlayed)->Apply(BigLevelRuns);
BENCHMARK(BM_BigLevelPipelined)->Apply(BigLevelRuns);
// About 3 s of each level from the start tap (level/width/height).
BENCHMARK(BM_ShippedLevelPlayed)
    ->Apply(ShippedLevels)
    ->Iterations(bench_support::DRAWN_FRAMES / 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
