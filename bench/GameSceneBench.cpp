// A steady frame of the shipped game scene with its first level loaded, headless: the time it
// takes and the heap allocations it makes (reported as a counter; it should be 0).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "bench/common/SteadyFrames.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/FileSceneSource.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Resources.h"
#include "game/flow/GameTypes.h"

namespace {

void BM_GameSceneSteadyFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("jetline-bench-" + std::to_string(::getpid()));
    engine::PersistentData::SetPath(dir.string());
    engine::Log::SetStderrEnabled(false);
    jetline::GameTypes::Register();
    {
        engine::Runtime runtime;
        auto source = std::make_shared<engine::FileSceneSource>();
        source->Load(engine::Resources::Root());
        runtime.Scenes().SetSource(source);
        engine::Time::SetFixedStep(1.0f / 60.0f);
        engine::SceneManager::LoadScene("GameScene");
        runtime.Scenes().ProcessLoads();
        // Start-up, the level load and the services' answers settle first.
        bench_support::RunSteadyFrames(state, runtime, 240);
    }
    engine::Log::SetStderrEnabled(true);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameSceneSteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
