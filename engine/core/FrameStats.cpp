/*
 * Condenses frame costs into one line of text. Record folds each steady frame into sums, maxima
 * and a histogram of microsecond bins; Summary then takes the mean from the sums and the
 * percentiles from the bins, so no list of frames is kept.
 */
#include "engine/core/FrameStats.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

namespace engine {

std::int64_t FrameStats::ThreadCpuNanoseconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0) {
        return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }
#endif
    // Without a thread clock the step's elapsed time stands in for it.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void FrameStats::Record(long long frame, std::int64_t cpuNanoseconds, long long allocations) {
    // Updated before the early return, so a short run still reports its length.
    _frames = std::max(_frames, frame);
    if (frame <= SETTLING_FRAMES) return;
    const std::int64_t ns = std::max<std::int64_t>(cpuNanoseconds, 0);
    ++_steadyFrames;
    _sumNanoseconds += static_cast<double>(ns);
    _maxNanoseconds = std::max(_maxNanoseconds, ns);
    _allocations += allocations;
    _maxAllocations = std::max(_maxAllocations, allocations);
    // 2,345,678 ns goes to bin 2345; times from 99.999 ms up share the last bin.
    ++_bins[static_cast<std::size_t>(std::min<std::int64_t>(ns / 1000, BIN_COUNT - 1))];
}

double FrameStats::Percentile(double share) const {
    // The nearest rank: the first bin holding that many of the frames, to the microsecond.
    const auto wanted = std::max(1LL, static_cast<long long>(std::ceil(share * static_cast<double>(_steadyFrames))));
    const double maxMs = static_cast<double>(_maxNanoseconds) / 1e6;
    long long seen = 0;
    for (int bin = 0; bin < BIN_COUNT - 1; ++bin) {
        seen += _bins[static_cast<std::size_t>(bin)];
        if (seen >= wanted) return std::min(static_cast<double>(bin) / 1000.0, maxMs);
    }
    // The rank lies in the last bin, which has no upper edge.
    return maxMs;
}

std::string FrameStats::Summary() const {
    // Past this check at least one steady frame was recorded, so the divisions below have a
    // nonzero divisor.
    if (_frames <= SETTLING_FRAMES) return fmt::format("Frame stats: frames {}, too short", _frames);
    const double frames = static_cast<double>(_steadyFrames);
    const double meanMs = _sumNanoseconds / frames / 1e6;
    const double maxMs = static_cast<double>(_maxNanoseconds) / 1e6;
    return fmt::format(
        "Frame stats: frames {}, cpu mean {:.3f} ms, p50 {:.3f} ms, p99 {:.3f} ms, max {:.3f} ms, steady allocations "
        "per frame mean {:.3f}, max {}",
        _frames, meanMs, Percentile(0.5), Percentile(0.99), maxMs,
        static_cast<double>(_allocations) / frames, _maxAllocations);
}

}  // namespace engine
