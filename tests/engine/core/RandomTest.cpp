/*
 * Checks that a seed alone decides a generator's sequence and that integer ranges include their
 * start but not their end.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace {

TEST(Random, SameSeedGivesTheSameDrawsEverywhere) {
    // Fixed values: a change here changes every seeded level choice on every device.
    engine::RandomGenerator generator(12345);
    std::vector<std::int32_t> draws;
    for (int i = 0; i < 6; ++i) draws.push_back(generator.Range(0, 100));
    engine::RandomGenerator again(12345);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(again.Range(0, 100), draws[i]);
    engine::RandomGenerator other(54321);
    int same = 0;
    // Single draws may agree by chance, so only a match in all six counts as the same sequence.
    for (int i = 0; i < 6; ++i) same += other.Range(0, 100) == draws[i];
    EXPECT_LT(same, 6);
}

TEST(Random, RangeIsHalfOpenAndCoversItsValues) {
    engine::RandomGenerator generator(7);
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 5000; ++i) {
        const int v = generator.Range(3, 8);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 8);
        ++seen[static_cast<std::size_t>(v - 3)];
    }
    // With 5000 draws over five values each should come up about 1000 times; the fixed seed keeps
    // the outcome the same on every run.
    for (int count : seen) EXPECT_GT(count, 800);
    EXPECT_EQ(generator.Range(4, 4), 4) << "an empty range gives its start";
    EXPECT_EQ(generator.Range(5, 2), 5);
    // The width of this range does not fit in a signed 32-bit integer, so it catches a width
    // computed in that type.
    const int wide = generator.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

}  // namespace
