#pragma once
// Runs the benchmark's iterations as engine frames after a few settling frames, and reports
// the heap allocations made per frame (a steady frame should make none).
#include <benchmark/benchmark.h>

#include "bench/common/AllocationCounter.h"
#include "engine/core/Runtime.h"

namespace bench_support {

inline void RunSteadyFrames(benchmark::State& state, engine::Runtime& runtime, int settleFrames = 5) {
    for (int i = 0; i < settleFrames; ++i) runtime.Step(0.0f);  // start everything, size the buffers
    const long long before = Allocations();
    long long frames = 0;
    for (auto _ : state) {
        runtime.Step(0.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(Allocations() - before) / static_cast<double>(frames > 0 ? frames : 1);
}

}  // namespace bench_support
