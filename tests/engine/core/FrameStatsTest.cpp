// The frame-cost summary: what counts (frames 61 on), its percentiles and its one-line form.
#include <gtest/gtest.h>

#include "engine/core/FrameStats.h"

namespace {

TEST(FrameStats, SummarisesTheFramesAfterTheSixtiethInOneLine) {
    engine::FrameStats stats;
    // The settling frames are slow and allocate; none of it may show.
    for (long long frame = 1; frame <= 60; ++frame) stats.Record(frame, 50'000'000, 1000);
    // 100 steady frames: 98 of 0.1 ms, one of 0.2 ms, one of 2.31 ms with 3 allocations.
    for (long long frame = 61; frame <= 158; ++frame) stats.Record(frame, 100'000, 0);
    stats.Record(159, 200'000, 0);
    stats.Record(160, 2'310'000, 3);
    EXPECT_EQ(stats.Summary(),
              "Frame stats: frames 160, cpu mean 0.123 ms, p50 0.100 ms, p99 0.200 ms, max 2.310 ms, "
              "steady allocations per frame mean 0.030, max 3");
}

TEST(FrameStats, SixtyFramesOrFewerAreTooShort) {
    for (long long frames : {0LL, 1LL, 60LL}) {
        engine::FrameStats stats;
        for (long long frame = 1; frame <= frames; ++frame) stats.Record(frame, 1000, 0);
        EXPECT_EQ(stats.Summary(), "Frame stats: frames " + std::to_string(frames) + ", too short");
    }
}

TEST(FrameStats, AFrameLongerThanTheBinsStillReportsItsExactMaximum) {
    engine::FrameStats stats;
    for (long long frame = 1; frame <= 61; ++frame) stats.Record(frame, 250'000'000'000, 0);
    EXPECT_EQ(stats.Summary(),
              "Frame stats: frames 61, cpu mean 250000.000 ms, p50 250000.000 ms, p99 250000.000 ms, max 250000.000 ms, "
              "steady allocations per frame mean 0.000, max 0");
}

}  // namespace
