/*
 * Expands a 32-bit seed into the four state words that NextUInt advances.
 */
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
    // From an all-zero state NextUInt would return 0 forever.
    if ((_s[0] | _s[1] | _s[2] | _s[3]) == 0) _s[0] = 1;
}

}  // namespace engine
