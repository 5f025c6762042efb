#pragma once
// What the frames of a run cost: the processor time of each frame step (the work of
// Runtime::Step, not the wait for the next frame) and the heap allocations made during it,
// summed up over the steady part of the run, from frame 61 on (the first frames load the
// scenes). Owned by whoever runs the loop (the app with --stats); recording allocates nothing.
#include <array>
#include <cstdint>
#include <string>

namespace engine {

class FrameStats {
public:
    static constexpr long long SETTLING_FRAMES = 60;
    // Frame times are kept in bins of one microsecond up to this many; a percentile that falls
    // among longer frames reads as the longest one.
    static constexpr int BIN_COUNT = 100'000;

    // Where allocations are counted (the program's operator new); nullptr: none are counted.
    using AllocationCounter = long long (*)();
    static void SetAllocationCounter(AllocationCounter counter) { _allocationCounter = counter; }
    static long long Allocations() { return _allocationCounter ? _allocationCounter() : 0; }

    // The processor time the calling thread has used, in nanoseconds.
    static std::int64_t ThreadCpuNanoseconds();

    // Frame `frame` (1 for the first) took `cpuNanoseconds` and made `allocations`.
    void Record(long long frame, std::int64_t cpuNanoseconds, long long allocations);
    long long Frames() const { return _frames; }
    // "Frame stats: frames 3600, cpu mean 0.104 ms, p50 0.101 ms, p99 0.180 ms, max 2.310 ms,
    // steady allocations per frame mean 0.000, max 0", or "Frame stats: frames 40, too short".
    std::string Summary() const;

private:
    double Percentile(double share) const;

    static inline AllocationCounter _allocationCounter = nullptr;
    long long _frames = 0;
    long long _steadyFrames = 0;
    double _sumNanoseconds = 0.0;
    std::int64_t _maxNanoseconds = 0;
    long long _allocations = 0;
    long long _maxAllocations = 0;
    std::array<std::uint32_t, BIN_COUNT> _bins{};
};

}  // namespace engine
