// A crowded level's props on a steady frame of the shipped game scene: 50 obstacles (each
// holding its character, its number on a world-space canvas) and 20 freed characters dancing
// beside the track, during a run with the finger up; headless, and drawn by the window backend
// under the offscreen driver. Reports the time and the heap allocations per frame (0 wanted).
// Then the long level of bench/common/BigLevel.h as it stands before the start tap, every prop
// in place and the fires burning, drawn at 1080x1920 and 540x960 (counters: DrawnLevel.h).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/GL.h"

#include "bench/common/DrawnLevel.h"
#include "bench/common/GameAssets.h"
#include "bench/common/OffscreenWindow.h"
#include "bench/common/ScratchFolder.h"
#include "bench/common/SteadyFrames.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/scene/FileSceneSource.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Resources.h"
#include "game/flow/Dependencies.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTypes.h"
#include "game/gameplay/DestructibleObstacle.h"
#include "game/gameplay/Npc.h"

namespace {

// Loads the game scene and lays the props out far ahead of the runner, beyond the fire's
// reach, so nothing changes state; then starts the run.
void LayOutProps(engine::Runtime& runtime) {
    auto source = std::make_shared<engine::FileSceneSource>();
    source->Load(engine::Resources::Root());
    runtime.Scenes().SetSource(source);
    engine::Time::SetFixedStep(1.0f / 60.0f);
    engine::SceneManager::LoadScene("GameScene");
    runtime.Scenes().ProcessLoads();
    for (int i = 0; i < 120; ++i) runtime.Step(0.0f);  // the level loads, the services answer

    auto obstacle = engine::Template::Load("DestructibleObstacle");
    auto npc = engine::Template::Load("Npc");
    const glm::quat upright(1, 0, 0, 0);
    for (int i = 0; i < 50; ++i) {
        const glm::vec3 at(-1.2f + 1.2f * static_cast<float>(i % 3), 0.0f, 100.0f + 8.0f * static_cast<float>(i));
        engine::GameObject* root = engine::Instantiator::Instantiate(*obstacle, nullptr, at, upright);
        root->GetComponentInChildren<jetline::DestructibleObstacle>()->Init(static_cast<float>(5 + i), true);
    }
    for (int i = 0; i < 20; ++i) {
        const glm::vec3 at(i % 2 ? 3.0f : -3.0f, 0.0f, 10.0f + 2.0f * static_cast<float>(i));
        engine::Instantiator::Instantiate(*npc, nullptr, at, upright)->GetComponent<jetline::Npc>()->Dance();
    }
    jetline::Dependencies::GameManager()->StartGame();
}

struct BenchData {
    BenchData() : dir(bench_support::ScratchFolder("jetline-bench-props")) {
        engine::Log::SetStderrEnabled(false);
        jetline::GameTypes::Register();
    }
    ~BenchData() {
        engine::Log::SetStderrEnabled(true);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

void BM_Obstacles50Npcs20(benchmark::State& state) {
    if (!bench_support::GameAssetsFound(state)) return;
    BenchData data;
    engine::Runtime runtime;
    engine::PersistentData::SetPath(data.dir.string());
    LayOutProps(runtime);
    bench_support::RunSteadyFrames(state, runtime, 30);
}

void BM_Obstacles50Npcs20Drawn(benchmark::State& state) {
    if (!bench_support::GameAssetsFound(state)) return;
    BenchData data;
    engine::Runtime runtime;
    engine::PersistentData::SetPath(data.dir.string());
    engine::Application::SetDevelopmentBuild(false);
    auto window = bench_support::OffscreenWindow(state, 540, 960);
    if (!window) return;
    runtime.SetPlatform(window.get());
    LayOutProps(runtime);
    // The frame's own cost, not the game's pacing to its target rate.
    engine::Application::SetTargetFrameRate(0);
    bench_support::RunSteadyFrames(state, runtime, 30);
    glFinish();
    runtime.SetPlatform(nullptr);
}

void BM_BigLevelStanding(benchmark::State& state) {
    bench_support::DrawnLevel level(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                       bench_support::LevelPhase::STANDING);
    if (!level.Ready()) return;
    level.Run(state);
}

BENCHMARK(BM_Obstacles50Npcs20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Obstacles50Npcs20Drawn)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BigLevelStanding)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->Iterations(bench_support::DRAWN_FRAMES / 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
