// Submit to 10 observers of a BehaviorSubject, with the heap allocations a steady Submit
// makes (reported as a counter; it should be 0).
#include <benchmark/benchmark.h>

#include "bench/common/AllocationCounter.h"
#include "kit/Core/BehaviorSubject.h"

namespace {

void BM_SubmitToTenObservers(benchmark::State& state) {
    OrvikGameKit::Core::BehaviorSubject<int> coins(0);
    long long sum = 0;
    std::vector<std::shared_ptr<OrvikGameKit::Core::Observer<int>>> observers;
    for (int i = 0; i < 10; ++i) observers.push_back(coins.Subscribe([&sum](int value) { sum += value; }));
    coins.Submit(1);  // the first Submit sizes the reused snapshot storage

    const long long before = bench_support::Allocations();
    long long submits = 0;
    int value = 0;
    for (auto _ : state) {
        coins.Submit(++value);
        ++submits;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["allocs_per_submit"] =
        static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(submits);
}
BENCHMARK(BM_SubmitToTenObservers);

}  // namespace
