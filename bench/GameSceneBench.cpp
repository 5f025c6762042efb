// A steady frame of the shipped game scene with its first level loaded, headless: the time it
// takes and the heap allocations it makes (reported as a counter; it should be 0). Then the
// same with the run under way, the finger held and four followers spraying with their hoses,
// silent (0) and with the sound mixed and recorded (1: the music and the jet's loop play).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>

#include "bench/common/GameAssets.h"
#include "bench/common/ScratchFolder.h"
#include "bench/common/SteadyFrames.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/FileSceneSource.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Resources.h"
#include "game/flow/Dependencies.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTypes.h"
#include "game/gameplay/Player.h"

namespace {

void BM_GameSceneSteadyFrame(benchmark::State& state) {
    if (!bench_support::GameAssetsFound(state)) return;
    const auto dir = bench_support::ScratchFolder("jetline-bench");
    engine::Log::SetStderrEnabled(false);
    jetline::GameTypes::Register();
    {
        engine::Runtime runtime;
        engine::PersistentData::SetPath(dir.string());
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

void BM_GameSceneFourFollowersSpraying(benchmark::State& state) {
    if (!bench_support::GameAssetsFound(state)) return;
    const auto dir = bench_support::ScratchFolder("jetline-bench");
    engine::Log::SetStderrEnabled(false);
    jetline::GameTypes::Register();
    {
        engine::Runtime runtime;
        engine::PersistentData::SetPath(dir.string());
        engine::HeadlessPlatform platform;
        runtime.SetPlatform(&platform);
        std::optional<engine::AudioSystem> audio;
        if (state.range(0) == 1) {
            engine::AudioOptions options;
            options.captureFile = (dir.string() + "-mix.wav");
            audio.emplace(runtime, options);
        }
        auto source = std::make_shared<engine::FileSceneSource>();
        source->Load(engine::Resources::Root());
        runtime.Scenes().SetSource(source);
        engine::Time::SetFixedStep(1.0f / 60.0f);
        engine::SceneManager::LoadScene("GameScene");
        runtime.Scenes().ProcessLoads();
        for (int i = 0; i < 5; ++i) runtime.Step(0.0f);
        // Running on the spot: the character stays clear of the level's obstacles and finish,
        // so every frame is alike, with every jet, spray, hose and end point at work.
        jetline::GameSettings& settings = *jetline::Dependencies::GameSettings();
        const float speed = settings.XInputSpeed;
        settings.XInputSpeed = 0.0f;
        jetline::Dependencies::GameManager()->StartGame();
        for (int i = 0; i < 4; ++i) jetline::Dependencies::Player()->AddPeople();
        platform.Script().Add({engine::Time::FrameCount() + 1, engine::InputEvent::Type::DOWN, 270.0f, 480.0f});
        // The jets open fully and the hoses settle first.
        bench_support::RunSteadyFrames(state, runtime, 240);
        // What the frames really held, so a broken set-up cannot pass for a cheap frame.
        state.counters["followers"] = static_cast<double>(jetline::Dependencies::Player()->Bots().size());
        state.counters["jet_length"] = jetline::Dependencies::Player()->CurrentWaterLength();
        if (audio) state.counters["mixed_seconds"] = audio->CapturedFrames() / double(engine::AudioSystem::CAPTURE_RATE);
        settings.XInputSpeed = speed;
    }
    std::filesystem::remove(dir.string() + "-mix.wav");
    engine::Log::SetStderrEnabled(true);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameSceneFourFollowersSpraying)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
