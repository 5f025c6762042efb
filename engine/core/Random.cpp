#include "engine/core/Random.h"

namespace engine {
namespace {
std::uint32_t SplitMix32(std::uint32_t& state) {
    std::uint32_t z = (state += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}
}  // namespace

void RandomGenerator::Seed(std::uint32_t seed) {
    std::uint32_t state = seed;
    for (auto& word : _s) word = SplitMix32(state);
    if ((_s[0] | _s[1] | _s[2] | _s[3]) == 0) _s[0] = 1;
}

std::int32_t RandomGenerator::Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling: draws below the threshold would bias the low values.
    const std::uint32_t threshold = (0u - span) % span;
    std::uint32_t draw;
    do {
        draw = NextUInt();
    } while (draw < threshold);
    return static_cast<std::int32_t>(static_cast<std::int64_t>(minInclusive) + draw % span);
}

}  // namespace engine
