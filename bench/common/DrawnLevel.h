#pragma once
// The long level of BigLevel.h (scale 1: 60 obstacles, 30 gates, 60 coins), or a shipped level
// (from a save standing at it), in the shipped game scene, drawn by the window backend under
// the offscreen driver at a phone's size. Either the level as it stands before the start tap
// (fires burning, nothing moving down the track), or played: the runner held down with a
// gentle sine steering (on the big level with eight followers at its side), so jets, hoses,
// sprays and coin bursts are on screen. Each benchmark iteration is one whole frame (events,
// update, draw, present) and waits for the GPU, so the time column is a player's frame on this
// machine's driver, in ms; pacing to the game's target rate is off.
//
// Counters, means over the timed frames: fps, draw_calls, vertices (and their worst frame),
// meshes, particles, allocs_per_frame; ms_p50 and ms_p99 are the median frame and the one that
// only a frame in a hundred exceeds, so a run that stutters shows it even when its mean is
// good; peak_rss_mb is the process's peak resident set so far
// (getrusage: run one benchmark per process for a figure of its own). Run on two cores as a
// phone has them: taskset -c 2,3 build/release/bench/RenderBench --benchmark_filter=BigLevel
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/GL.h"

#include "bench/common/AllocationCounter.h"
#include "bench/common/BigLevel.h"
#include "bench/common/GameAssets.h"
#include "bench/common/OffscreenWindow.h"
#include "bench/common/ScratchFolder.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/render/DrawStats.h"
#include "engine/scene/FileSceneSource.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Resources.h"
#include "game/flow/DataPersistenceManager.h"
#include "game/flow/Dependencies.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTypes.h"
#include "game/gameplay/Player.h"

namespace bench_support {

enum class LevelPhase { STANDING, PLAYED };

// The big level, or Level_01 .. Level_20 by number.
constexpr int BIG_LEVEL = 0;
constexpr int SHIPPED_LEVELS = 20;

// Kilobytes on Linux.
inline double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

class DrawnLevel {
public:
    static constexpr int FOLLOWERS = 8;
    static constexpr int SETTLE_FRAMES = 30;  // the level loads, the services answer, buffers grow

    DrawnLevel(benchmark::State& state, int width, int height, LevelPhase phase, int level = BIG_LEVEL)
        : _dir(ScratchFolder("jetline-bench-drawn-" + std::to_string(width))) {
        std::filesystem::remove_all(_dir);
        engine::PersistentData::SetPath(_dir.string());
        if (level != BIG_LEVEL) {
            // A save that stands at the level: the game scene loads it as a player's would.
            const auto saves = _dir / jetline::DataPersistenceManager::DIRECTORY;
            std::filesystem::create_directories(saves);
            std::ofstream(saves / jetline::DataPersistenceManager::FILE_NAME)
                << "{\"Level\":" << (level - 1) << ",\"Coins\":0}";
        }
        engine::Log::SetStderrEnabled(false);
        jetline::GameTypes::Register();
        engine::Application::SetDevelopmentBuild(false);
        if (!GameAssetsFound(state)) return;
        _window = OffscreenWindow(state, width, height);
        if (!_window) return;
        _runtime.SetPlatform(_window.get());
        std::shared_ptr<engine::FileSceneSource> source;
        if (level == BIG_LEVEL) {
            source = std::make_shared<BigLevelSource>(1);
        } else {
            source = std::make_shared<engine::FileSceneSource>();
        }
        source->Load(engine::Resources::Root());
        _runtime.Scenes().SetSource(source);
        engine::Time::SetFixedStep(1.0f / 60.0f);
        engine::SceneManager::LoadScene("GameScene");
        _runtime.Scenes().ProcessLoads();
        for (int i = 0; i < 5; ++i) _runtime.Step(0.0f);  // the level scene loads
        if (phase == LevelPhase::PLAYED) Play(width, height, level == BIG_LEVEL ? FOLLOWERS : 0);
        engine::Application::SetTargetFrameRate(0);
        for (int i = 0; i < SETTLE_FRAMES; ++i) _runtime.Step(0.0f);
        glFinish();
    }

    ~DrawnLevel() {
        _runtime.SetPlatform(nullptr);
        _window.reset();
        engine::Log::SetStderrEnabled(true);
        std::filesystem::remove_all(_dir);
    }

    DrawnLevel(const DrawnLevel&) = delete;
    DrawnLevel& operator=(const DrawnLevel&) = delete;

    bool Ready() const { return _window != nullptr; }
    engine::WindowPlatform& Window() { return *_window; }

    // The benchmark loop: one frame per iteration, timed by the wall clock. WAIT_EACH_FRAME
    // waits for every frame's last pixel before the next starts: the time from a frame's start to
    // its end on screen. BACK_TO_BACK runs frames as the game's loop does, never waiting on the
    // GPU, which then draws one frame while the next is prepared; each frame is timed from the
    // end of the one before, and the last waits for every pixel, so the times add up to the
    // wall clock of the whole run: the rate the player's screen gets frames at.
    enum class Pacing { WAIT_EACH_FRAME, BACK_TO_BACK };
    void Run(benchmark::State& state, Pacing pacing = Pacing::WAIT_EACH_FRAME) {
        std::int64_t draws = 0, vertices = 0, meshes = 0, particles = 0;
        int worstDraws = 0;
        std::int64_t worstVertices = 0;
        long long frames = 0;
        std::vector<double> frameMs;
        frameMs.reserve(static_cast<std::size_t>(std::min<long long>(state.max_iterations, MAX_PLAYED_FRAMES)));
        double seconds = 0.0;
        const long long allocationsBefore = Allocations();
        auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            if (pacing == Pacing::WAIT_EACH_FRAME) start = std::chrono::steady_clock::now();
            _runtime.Step(0.0f);
            if (pacing == Pacing::WAIT_EACH_FRAME || frames + 1 == static_cast<long long>(state.max_iterations)) {
                glFinish();
            }
            const auto end = std::chrono::steady_clock::now();
            const std::chrono::duration<double> spent = end - start;
            start = end;
            state.SetIterationTime(spent.count());
            seconds += spent.count();
            frameMs.push_back(spent.count() * 1000.0);
            const engine::DrawStats& frame = _window->GetRenderer().FrameDraws();
            draws += frame.drawCalls;
            vertices += frame.vertices;
            worstDraws = std::max(worstDraws, frame.drawCalls);
            worstVertices = std::max(worstVertices, frame.vertices);
            meshes += _window->GetRenderer().LastFrame().meshes;
            particles += _window->GetRenderer().LastFrame().particles;
            ++frames;
        }
        const long long allocations = Allocations() - allocationsBefore;
        const double n = static_cast<double>(std::max(frames, 1LL));
        state.counters["fps"] = seconds > 0.0 ? n / seconds : 0.0;
        state.counters["ms_p50"] = Percentile(frameMs, 0.50);
        state.counters["ms_p99"] = Percentile(frameMs, 0.99);
        state.counters["draw_calls"] = static_cast<double>(draws) / n;
        state.counters["draw_calls_worst"] = worstDraws;
        state.counters["vertices"] = static_cast<double>(vertices) / n;
        state.counters["vertices_worst"] = static_cast<double>(worstVertices);
        state.counters["meshes"] = static_cast<double>(meshes) / n;
        state.counters["particles"] = static_cast<double>(particles) / n;
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
        state.counters["peak_rss_mb"] = PeakRssMegabytes();
    }

private:
    // The frame time that `share` of the frames stay at or under (nearest rank).
    static double Percentile(std::vector<double>& ms, double share) {
        if (ms.empty()) return 0.0;
        const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(ms.size()))) - 1;
        std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(rank), ms.end());
        return ms[rank];
    }

    void Play(int width, int height, int followers) {
        jetline::Dependencies::GameManager()->StartGame();
        for (int i = 0; i < followers; ++i) jetline::Dependencies::Player()->AddPeople();
        // A finger that goes down now and steers gently for as long as any run lasts.
        const long long first = engine::Time::FrameCount() + 1;
        const float cx = 0.5f * static_cast<float>(width), cy = 0.62f * static_cast<float>(height);
        engine::InputScript script;
        script.Add({first, engine::InputEvent::Type::DOWN, cx, cy});
        const float swing = 0.075f * static_cast<float>(width);
        for (int f = 1; f < MAX_PLAYED_FRAMES; ++f) {
            const float x = cx + swing * std::sin(static_cast<float>(f) / 60.0f * 1.5f);
            script.Add({first + f, engine::InputEvent::Type::MOVE, x, cy});
        }
        _window->SetInputScript(std::move(script));
    }

    static constexpr int MAX_PLAYED_FRAMES = 3600;

    std::filesystem::path _dir;
    engine::Runtime _runtime;
    std::unique_ptr<engine::WindowPlatform> _window;
};

// The frames a drawn benchmark times: enough to cross a good part of the level (runner at about
// 8 units a second: 600 frames are 80 of its 500 units) without taking minutes at 1080x1920.
constexpr int DRAWN_FRAMES = 600;

}  // namespace bench_support
