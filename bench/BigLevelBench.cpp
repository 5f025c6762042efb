// The frame cost of a long level as it is played: the level of bench/common/BigLevel.h at 1x,
// 2x and 4x its counts, the runner held down with a gentle sine steering, followers at its
// side, 3,600 frames headless at a fixed step. Reports per scale the mean processor time of a frame
// over frames 61 to 3,600, the heap allocations per frame there (mean, worst frame, frames
// with any) and, on the 4x run, what each obstacle, gate or coin beyond the 1x level adds
// to a frame: (t4x - t1x) / (3 x 150).
// BM_BigLevelJoin plays the 1x level with one follower fewer at the start and lets the last
// one join in play (frame JOIN_FRAME), reporting that frame's allocations on their own.
// BM_BigLevelRejoin plays it with every slot taken; one follower dies in play (DEATH_FRAME, as
// an obstacle's touch kills it) and the next join (JOIN_FRAME) brings it back from the pool,
// reporting the allocations of the death's frame and of the join's.
// Run one scale under perf: BigLevelBench --benchmark_filter=BigLevel/4
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "bench/common/AllocationCounter.h"
#include "bench/common/BigLevel.h"
#include "bench/common/GameAssets.h"
#include "bench/common/ScratchFolder.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Resources.h"
#include "game/flow/Dependencies.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTypes.h"
#include "game/gameplay/Bot.h"
#include "game/gameplay/Player.h"

namespace {

constexpr int FRAMES = 3600;
constexpr int SETTLE_FRAMES = 60;  // level start: not held to the steady figures
constexpr int FOLLOWERS = 8;
constexpr float STEP = 1.0f / 60.0f;
constexpr int JOIN_FRAME = 120;  // well after the level start, before the first obstacles
constexpr int DEATH_FRAME = 90;

std::map<int, double> g_microsecondsPerFrame;

struct Run {
    double microsecondsPerFrame = 0.0;
    double allocationsPerFrame = 0.0;
    long long worstAllocations = 0;
    long long framesAllocating = 0;
    double followers = 0.0;
    double runnerZ = 0.0;
    long long joinAllocations = 0;
    long long deathAllocations = 0;
};

enum class Followers {
    ALL_AT_START,
    // The slots filled but one at the start; the last follower joins at JOIN_FRAME.
    ONE_JOINS,
    // Every slot filled at the start; one dies at DEATH_FRAME, and one joins at JOIN_FRAME.
    ONE_DIES_AND_ONE_JOINS,
};

Run PlayBigLevel(int scale, Followers followers = Followers::ALL_AT_START) {
    const bool joinInPlay = followers != Followers::ALL_AT_START;
    const bool deathInPlay = followers == Followers::ONE_DIES_AND_ONE_JOINS;
    const auto dir = bench_support::ScratchFolder("jetline-bench-big-" + std::to_string(scale));
    std::filesystem::remove_all(dir);
    engine::Log::SetStderrEnabled(false);
    jetline::GameTypes::Register();
    Run run;
    {
        engine::Runtime runtime;
        engine::PersistentData::SetPath(dir.string());
        engine::HeadlessPlatform platform;
        runtime.SetPlatform(&platform);
        auto source = std::make_shared<bench_support::BigLevelSource>(scale);
        source->Load(engine::Resources::Root());
        runtime.Scenes().SetSource(source);
        engine::Time::SetFixedStep(STEP);
        engine::SceneManager::LoadScene("GameScene");
        runtime.Scenes().ProcessLoads();
        for (int i = 0; i < 5; ++i) runtime.Step(0.0f);  // the level scene loads
        jetline::Dependencies::GameManager()->StartGame();
        jetline::Player& player = *jetline::Dependencies::Player();
        if (followers == Followers::ONE_JOINS) {
            while (player.Bots().size() + 1 < player.BotPositions().size()) player.AddPeople();
        } else {
            for (int i = 0; i < FOLLOWERS; ++i) player.AddPeople();
        }
        const long long first = engine::Time::FrameCount() + 1;
        const float cx = 270.0f, cy = 600.0f;
        platform.Script().Add({first, engine::InputEvent::Type::DOWN, cx, cy});
        for (int f = 1; f < FRAMES; ++f) {
            const float x = cx + 40.0f * std::sin(static_cast<float>(f) * STEP * 1.5f);
            platform.Script().Add({first + f, engine::InputEvent::Type::MOVE, x, cy});
        }
        // Processor time of the thread, as --stats reports it: other programs on a busy machine
        // do not count against the frame. The clock is read once at each end of the steady frames,
        // not around every frame: on this kind of machine a read of the thread's processor time is
        // a system call of more than half a microsecond, which would otherwise be counted into
        // every frame of a few microseconds.
        std::int64_t steadyStart = 0;
        long long allocations = 0;
        for (int frame = 1; frame <= FRAMES; ++frame) {
            if (frame == SETTLE_FRAMES + 1) steadyStart = engine::FrameStats::ThreadCpuNanoseconds();
            const long long before = bench_support::Allocations();
            // Between frames: the follower starts in the frame's start step, as one a gate adds does.
            if (joinInPlay && frame == JOIN_FRAME) player.AddPeople();
            if (deathInPlay && frame == DEATH_FRAME && !player.Bots().empty()) player.Bots().back()->Die();
            runtime.Step(0.0f);
            const long long made = bench_support::Allocations() - before;
            if (joinInPlay && frame == JOIN_FRAME) run.joinAllocations = made;
            if (deathInPlay && frame == DEATH_FRAME) run.deathAllocations = made;
            if (frame <= SETTLE_FRAMES) continue;
            allocations += made;
            run.worstAllocations = std::max(run.worstAllocations, made);
            if (made > 0) ++run.framesAllocating;
        }
        const std::int64_t busy = engine::FrameStats::ThreadCpuNanoseconds() - steadyStart;
        const double frames = FRAMES - SETTLE_FRAMES;
        run.microsecondsPerFrame = static_cast<double>(busy) / 1000.0 / frames;
        run.allocationsPerFrame = static_cast<double>(allocations) / frames;
        if (auto* player = jetline::Dependencies::Player()) {
            run.followers = static_cast<double>(player->Bots().size());
            run.runnerZ = player->GetTransform().Position().z;
        }
    }
    engine::Log::SetStderrEnabled(true);
    std::filesystem::remove_all(dir);
    return run;
}

// The counters every case reports; the scale and join cases add their own.
void ReportRun(benchmark::State& state, const Run& run) {
    state.counters["us_per_frame"] = run.microsecondsPerFrame;
    state.counters["allocs_per_frame"] = run.allocationsPerFrame;
    state.counters["frames_allocating"] = static_cast<double>(run.framesAllocating);
    state.counters["followers_at_end"] = run.followers;
    state.counters["runner_z_at_end"] = run.runnerZ;
}

void BM_BigLevel(benchmark::State& state) {
    if (!bench_support::GameAssetsFound(state)) return;
    const int scale = static_cast<int>(state.range(0));
    Run run;
    for (auto _ : state) {
        run = PlayBigLevel(scale);
        state.SetIterationTime(run.microsecondsPerFrame * 1e-6);
    }
    g_microsecondsPerFrame[scale] = run.microsecondsPerFrame;
    ReportRun(state, run);
    state.counters["allocs_worst_frame"] = static_cast<double>(run.worstAllocations);
    if (scale == 4 && g_microsecondsPerFrame.count(1)) {
        const double extra = 3.0 * bench_support::BIG_LEVEL_OBJECTS;
        state.counters["ns_per_extra_object"] = (run.microsecondsPerFrame - g_microsecondsPerFrame[1]) * 1000.0 / extra;
    }
}
// One playthrough per scale; the reported time is the mean frame over frames 61 to 3,600.
BENCHMARK(BM_BigLevel)->Arg(1)->Arg(2)->Arg(4)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BigLevelJoin(benchmark::State& state) {
    if (!bench_support::GameAssetsFound(state)) return;
    Run run;
    for (auto _ : state) {
        run = PlayBigLevel(1, Followers::ONE_JOINS);
        state.SetIterationTime(run.microsecondsPerFrame * 1e-6);
    }
    ReportRun(state, run);
    state.counters["allocs_join_frame"] = static_cast<double>(run.joinAllocations);
}
BENCHMARK(BM_BigLevelJoin)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BigLevelRejoin(benchmark::State& state) {
    if (!bench_support::GameAssetsFound(state)) return;
    Run run;
    for (auto _ : state) {
        run = PlayBigLevel(1, Followers::ONE_DIES_AND_ONE_JOINS);
        state.SetIterationTime(run.microsecondsPerFrame * 1e-6);
    }
    ReportRun(state, run);
    state.counters["allocs_death_frame"] = static_cast<double>(run.deathAllocations);
    state.counters["allocs_join_frame"] = static_cast<double>(run.joinAllocations);
}
BENCHMARK(BM_BigLevelRejoin)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
